/*
 * Builds a table from font names to files, faces and fallback names. Parse lays the entries of a
 * JSON list over the BuiltIn ones; a bad field or entry is logged and passed over, while text that
 * does not parse leaves the built-in table. Shared runs this once on the list in the assets
 * folder, and Find and Register then work on the resulting table.
 */
#include "engine/text/FontCatalog.h"

#include <nlohmann/json.hpp>

#include "engine/core/CappedFile.h"
#include "engine/core/Log.h"
#include "engine/core/SafeJson.h"
#include "engine/runtime/Runtime.h"

namespace engine {

using json = nlohmann::json;

namespace {
// The font list is a page of names and paths.
constexpr size_t kMaxListBytes = size_t(1) << 20;
}  // namespace

FontCatalog FontCatalog::BuiltIn() {
  FontCatalog c;
  c._fonts["DejaVuSans"] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, {"NotoSansCJK"}};
  c._fonts["DejaVuSans-Bold"] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 0, {"NotoSansCJK"}};
  // Face 2 of the collection is the Simplified Chinese cut; its kana and hangul cover the other
  // languages well enough for labels.
  c._fonts["NotoSansCJK"] = {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 2, {}};
  return c;
}

FontCatalog FontCatalog::Parse(std::string_view text, const std::string& source, const std::string& assetsDir) {
  FontCatalog c = BuiltIn();
  c._source = source;
  json root;
  SafeJson::Limits limits;
  limits.maxBytes = kMaxListBytes;
  const SafeJson::Result parsed = SafeJson::Parse(text, root, limits);
  for (const std::string& w : parsed.warnings) Log::Error(source + ": " + w);
  ENGINE_CHECK_DATA_OR_RETURN(parsed.ok, source + ": " + parsed.error + "; using the built-in fonts", c);
  ENGINE_CHECK_DATA_OR_RETURN(root.is_object(),
                              source + ": expected an object with \"fonts\"; using the built-in fonts", c);
  // Read before "fonts", so a valid default name holds even when "fonts" is missing or malformed.
  if (auto it = root.find("default"); it != root.end()) {
    if (it->is_string())
      c._default = it->get<std::string>();
    else
      Log::Error(source + ": \"default\" must be a font name; using " + c._default);
  }
  auto fonts = root.find("fonts");
  ENGINE_CHECK_DATA_OR_RETURN(fonts != root.end() && fonts->is_object(),
                              source + ": \"fonts\" must be an object of name -> {path, face, fallbacks}", c);
  for (auto& [name, entry] : fonts->items()) {
    const std::string where = source + ": fonts." + name;
    // The object test comes first because indexing a number or string by key is an error in
    // nlohmann::json; contains() then keeps operator[] from adding a null "path".
    if (!entry.is_object() || !entry.contains("path") || !entry["path"].is_string()) {
      Log::Error(where + ": needs a \"path\" string; entry skipped");
      continue;
    }
    FontSource s;
    s.path = entry["path"].get<std::string>();
    // front() on an empty string is undefined, hence the order of the tests. With assetsDir
    // "assets", "fonts/A.ttf" becomes "assets/fonts/A.ttf".
    if (!s.path.empty() && s.path.front() != '/') {
      s.path = assetsDir + "/" + s.path;
      s.inAssets = true;
    }
    if (auto f = entry.find("face"); f != entry.end()) {
      // A collection holds a handful of faces; anything beyond is a typing slip, not a face.
      if (f->is_number_integer() && f->get<int64_t>() >= 0 && f->get<int64_t>() < 1024)
        s.face = int(f->get<int64_t>());
      else
        Log::Error(where + ".face: expected a face index 0..1023; using 0");
    }
    if (auto f = entry.find("fallbacks"); f != entry.end()) {
      if (f->is_array()) {
        for (auto& n : *f) {
          if (n.is_string())
            s.fallbacks.push_back(n.get<std::string>());
          else
            Log::Error(where + ".fallbacks: expected font names, got " + SafeJson::Describe(n));
        }
      } else {
        Log::Error(where + ".fallbacks: expected a list of font names");
      }
    }
    // Replaces a built-in entry whole, without merging: listing DejaVuSans with only a path drops
    // its NotoSansCJK fallback.
    c._fonts[name] = std::move(s);
  }
  return c;
}

// The static is initialized once, even with concurrent first callers, so the assets folder is
// fixed by the first call and a runtime made current later has no effect.
FontCatalog& FontCatalog::Shared() {
  static FontCatalog catalog = [] {
    Runtime* rt = Runtime::Current();
    const std::string assets = rt && !rt->assetsDir().empty() ? rt->assetsDir() : DefaultAssetsDir();
    const std::string path = assets + "/fonts/fonts.json";
    std::string text, error;
    if (CappedFile::Read(path, kMaxListBytes, text, error) != CappedFile::Status::Read) {
      Log::Error(error + "; cannot read the font list; using the built-in fonts");
      FontCatalog c = BuiltIn();
      c._source = path;
      return c;
    }
    return Parse(text, path, assets);
  }();
  return catalog;
}

// The pointer leads into a std::map node, so adding other names leaves it valid, while registering
// the same name again changes the entry behind it.
const FontSource* FontCatalog::Find(std::string_view name) const {
  auto it = _fonts.find(name);
  return it == _fonts.end() ? nullptr : &it->second;
}

void FontCatalog::Register(std::string name, FontSource source) { _fonts[std::move(name)] = std::move(source); }

}  // namespace engine
