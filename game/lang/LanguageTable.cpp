/*
 * Turns the semicolon-separated language text into one key-to-text map per language code. Parse
 * first binds each header column to its map, then sends every row's fields to the maps by
 * position. Problems are collected without stopping the read, except for a missing header, which
 * ends it with nothing added.
 */
#include "game/lang/LanguageTable.h"

#include "game/foundation/GameHelper.h"

namespace kelvora {

namespace {
// Empty parts are kept so that positions still match the header: "a;;b" gives "a", "" and "b", and
// an empty line gives one empty part. The parts are views into the line and copy nothing.
std::vector<std::string_view> Split(std::string_view line, char separator) {
  std::vector<std::string_view> parts;
  size_t from = 0;
  while (true) {
    const size_t at = line.find(separator, from);
    if (at == std::string_view::npos) {
      parts.push_back(line.substr(from));
      return parts;
    }
    parts.push_back(line.substr(from, at - from));
    from = at + 1;
  }
}
}  // namespace

void LanguageTable::Parse(std::string_view text, const std::string& source, Languages& out,
                          std::vector<std::string>* problems) {
  auto problem = [&](const std::string& what) {
    if (problems) problems->push_back(source + ": " + what);
  };
  const std::vector<std::string_view> lines = Split(text, '\n');
  if (lines.empty() || lines[0].empty()) {
    problem("no header line (title;CODE;CODE...)");
    return;
  }
  const std::vector<std::string_view> header = Split(lines[0], ';');
  // The table of each column; null for a column whose code came earlier.
  std::vector<Texts*> columns(header.size(), nullptr);
  for (size_t j = 1; j < header.size(); ++j) {
    const std::string code(header[j]);
    bool earlier = false;
    for (size_t k = 1; k < j; ++k) earlier = earlier || header[k] == header[j];
    if (earlier) {
      problem("line 1: language code '" + code + "' is named twice; column " + std::to_string(j + 1) + " is ignored");
      continue;
    }
    // Also creates the map for a new code. Its address stays valid while further codes are
    // inserted, so it can be kept for the rows.
    columns[j] = &out[code];
  }
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string_view> fields = Split(lines[i], ';');
    if (fields.size() < 2) continue;
    if (fields.size() > header.size())
      problem("line " + std::to_string(i + 1) + ": " + std::to_string(fields.size()) + " fields for " +
              std::to_string(header.size()) + " header fields; the extra ones are ignored");
    const std::string key(fields[0]);
    for (size_t j = 1; j < fields.size() && j < header.size(); ++j) {
      Texts* texts = columns[j];
      // The lookup comes first so that a repeated key neither replaces the earlier text nor costs
      // a conversion.
      if (texts && texts->find(key) == texts->end()) texts->emplace(key, GameHelper::UTF8TOUnicode(fields[j]));
    }
  }
}

}  // namespace kelvora
