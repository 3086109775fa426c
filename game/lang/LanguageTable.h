#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kelvora {

// The language table's text form, read into one key -> text table per language code.
//
//   Key;EN;VI            <- header: a title, then the language codes
//   home.play;PLAY;CHƠI  <- a row: a key, then its text in each header language
//
// Lines end at a line feed only: a carriage return before it stays in the last field (and in
// the last code, on the header line). Fields are split at ";" with no quoting. A row may have
// fewer fields than the header (those languages get no entry) and a line of fewer than two
// fields is skipped. Texts are kept exactly as written; for a key in several rows the first row
// wins in every language. Keys and codes are case-sensitive.
//
// Malformed tables go on with a sound reading and say what was wrong in `problems`: fields past
// the header's last code are dropped, and a code named twice keeps its first column.
class LanguageTable {
 public:
  using Texts = std::map<std::string, std::string, std::less<>>;
  using Languages = std::map<std::string, Texts, std::less<>>;

  // Fills `out` with a table per header code (existing tables are added to, keys already there
  // kept). `source` names the table in problems.
  static void Parse(std::string_view text, const std::string& source, Languages& out,
                    std::vector<std::string>* problems = nullptr);
};

}  // namespace kelvora
