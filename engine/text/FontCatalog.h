#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where a font asset's glyphs come from: a font file (a face of it, for collections) and the
// fonts asked, in order, for characters the file does not have.
struct FontSource {
  std::string path;                    // absolute, or relative to the assets folder
  int face = 0;                        // face index inside a .ttc collection
  std::vector<std::string> fallbacks;  // other font asset names
  // A font named by an absolute path is the system's (installed fonts, which some distributions
  // install as links into a shared folder): links are followed there. One in the assets folder
  // is read as every asset is, refusing links.
  bool inAssets = false;
};

// Font asset names mapped to files, read from assets/fonts/fonts.json:
//   {"default": "DejaVuSans",
//    "fonts": {"DejaVuSans": {"path": "/usr/share/.../DejaVuSans.ttf", "fallbacks": ["NotoSansCJK"]},
//              "NotoSansCJK": {"path": ".../NotoSansCJK-Regular.ttc", "face": 2}}}
// A missing or malformed file (or entry) is logged naming the file and the field; the built-in
// entries for DejaVuSans, DejaVuSans-Bold and NotoSansCJK then stand in.
class FontCatalog {
 public:
  static constexpr const char* kDefaultFont = "DejaVuSans";

  // The process-wide catalog, read on first use from the current runtime's assets folder.
  static FontCatalog& Shared();

  // Builds a catalog from JSON text; `source` names it in messages. Starts from the built-in
  // entries, so a bad file still leaves the stock fonts usable.
  static FontCatalog Parse(std::string_view json, const std::string& source, const std::string& assetsDir);
  static FontCatalog BuiltIn();

  const FontSource* Find(std::string_view name) const;
  // Adds or replaces an entry (tools and tests). A font already loaded under that name keeps
  // its file; use a fresh name to load another.
  void Register(std::string name, FontSource source);
  const std::string& defaultFont() const { return _default; }
  const std::string& source() const { return _source; }

 private:
  std::map<std::string, FontSource, std::less<>> _fonts;
  std::string _default = kDefaultFont;
  std::string _source = "(built-in fonts)";
};

}  // namespace engine
