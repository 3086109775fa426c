#pragma once
#include <string>
#include <string_view>

namespace kelvora {

// Every text the screens show, keyed by label id ("home.level", "loading.1"), from one table:
// assets/lang/labels.json, {"labels": {"id": "text", ...}}. Screens never spell a text in code
// or in their templates, so a translation replaces this one table.
//
// The table is read once per assets folder, on first use. An unreadable or malformed file, or an
// id the table lacks, is reported once (naming the file and the id) and the id itself is shown in
// place of the text, so a missing label is visible on screen rather than blank.
class Labels {
 public:
  // The text of a label; the reference stays valid until the table is read again.
  static const std::string& Get(std::string_view id);
  // The table's path under an assets folder.
  static std::string PathIn(const std::string& assetsDir);
};

}  // namespace kelvora
