// The language table, assets/lang/Language.txt (';' fields, one key a line).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/lang/LanguageTable.h"

// Parses the bytes with a problem list attached, so the code that reports problems runs too; the
// table and the list are both dropped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kelvora::LanguageTable::Languages out;
  std::vector<std::string> problems;
  kelvora::LanguageTable::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "Language.txt", out,
                                &problems);
  return 0;
}
