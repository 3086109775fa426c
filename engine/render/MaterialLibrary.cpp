/*
 * Turns material JSON into Material records and hands out pointers to cached ones. Get() resolves
 * a name once: it copies the default material, lets Parse() overwrite the fields that read well,
 * and keeps the result even when the file failed, so asking again neither reads nor logs.
 * LoadAll() fills the same cache ahead of time by calling Get(). The Read helpers log a bad value
 * and leave the target as it was, and Parse() carries on after one, so a single pass can report
 * several bad fields.
 */
#include "engine/render/MaterialLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/CappedFile.h"
#include "engine/core/Log.h"
#include "engine/core/SafeJson.h"

namespace engine {
namespace {
using nlohmann::json;

std::string Where(std::string_view source, std::string_view field) {
  return std::string(source) + ": field '" + std::string(field) + "'";
}

bool ParseColor(const json& j, Color& out) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    unsigned v = 0;
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#' || std::sscanf(s.c_str() + 1, "%x", &v) != 1) return false;
    // Six digits carry no alpha, so they move up a byte and ff fills the gap: "#ff8000" becomes
    // 0xff8000ff, read as about (1, 0.5, 0, 1).
    if (s.size() == 7) v = (v << 8) | 0xffu;
    out = {float((v >> 24) & 0xff) / 255, float((v >> 16) & 0xff) / 255, float((v >> 8) & 0xff) / 255,
           float(v & 0xff) / 255};
    return true;
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
  float c[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < j.size(); ++i) {
    // Channels are held to float range, not to 0..1, so [2, 2, 2] is accepted as it stands.
    if (!j[i].is_number() || !(std::fabs(j[i].get<double>()) <= double(std::numeric_limits<float>::max())))
      return false;
    c[i] = float(j[i].get<double>());
  }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

bool ReadColor(const json& j, std::string_view source, std::string_view field, Color& out) {
  if (ParseColor(j, out)) return true;
  Log::Error(Where(source, field) + " must be [r, g, b], [r, g, b, a] or \"#rrggbb\"; got " + SafeJson::Describe(j));
  return false;
}

bool ReadFloat(const json& j, std::string_view source, std::string_view field, float& out) {
  // Compared as a double before the cast: 1e39 is a valid JSON number but lies beyond what a float
  // can hold.
  if (j.is_number() && std::fabs(j.get<double>()) <= double(std::numeric_limits<float>::max())) {
    out = float(j.get<double>());
    return true;
  }
  Log::Error(Where(source, field) + " must be a number within float range; got " + SafeJson::Describe(j));
  return false;
}

bool ReadBool(const json& j, std::string_view source, std::string_view field, bool& out) {
  if (j.is_boolean()) {
    out = j.get<bool>();
    return true;
  }
  Log::Error(Where(source, field) + " must be true or false; got " + SafeJson::Describe(j));
  return false;
}
}  // namespace

MaterialLibrary::MaterialLibrary(std::string assetsDir) : _assetsDir(std::move(assetsDir)) {
  _default.name = "Default";
  // Loaded materials start as a copy of this one, so a file without "color" gets this off-white,
  // not the pure white of the struct.
  _default.color = {0.92f, 0.92f, 0.94f, 1};
}

// Returns false if a known field was bad or opacity was out of range, yet `out` still holds what
// did read. Unknown keys only warn and leave the result true.
bool MaterialLibrary::Parse(std::string_view text, std::string_view source, Material& out) {
  json j;
  const SafeJson::Result parsed = SafeJson::Parse(text, j);
  for (const std::string& w : parsed.warnings) Log::Error(std::string(source) + ": " + w);
  if (!parsed.ok || !j.is_object()) {
    Log::Error(std::string(source) + ": not a JSON object" + (parsed.ok ? "" : " (" + parsed.error + ")") +
               "; the material keeps its defaults");
    return false;
  }
  // Combined with &= below, which does not short-circuit, so later fields are still read after an
  // earlier one failed.
  bool ok = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const json& v = it.value();
    if (key == "color")
      ok &= ReadColor(v, source, key, out.color);
    else if (key == "emissive")
      ok &= ReadColor(v, source, key, out.emissive);
    else if (key == "glossiness")
      ok &= ReadFloat(v, source, key, out.glossiness);
    else if (key == "opacity")
      ok &= ReadFloat(v, source, key, out.opacity);
    else if (key == "wobble")
      ok &= ReadFloat(v, source, key, out.wobble);
    else if (key == "pulseSpeed")
      ok &= ReadFloat(v, source, key, out.pulseSpeed);
    else if (key == "transparent")
      ok &= ReadBool(v, source, key, out.transparent);
    else if (key == "unlit")
      ok &= ReadBool(v, source, key, out.unlit);
    else if (key == "style") {
      // The match is exact, so "ice" in lower case is reported and the style stays as it was.
      static const std::pair<const char*, MaterialStyle> kStyles[] = {{"Standard", MaterialStyle::Standard},
                                                                      {"Ice", MaterialStyle::Ice},
                                                                      {"Lava", MaterialStyle::Lava},
                                                                      {"Water", MaterialStyle::Water}};
      bool found = false;
      if (v.is_string())
        for (auto& [styleName, style] : kStyles)
          if (v.get<std::string>() == styleName) {
            out.style = style;
            found = true;
          }
      if (!found) {
        Log::Error(Where(source, key) + " must be one of Standard, Ice, Lava, Water; got " + v.dump());
        ok = false;
      }
    } else if (key == "sky") {
      if (!v.is_object()) {
        Log::Error(Where(source, key) + " must be an object with top, horizon and ground colours");
        ok = false;
        continue;
      }
      // Set as soon as the value is an object, so "sky": {} gives a sky in the default colours.
      out.hasSky = true;
      if (v.contains("top")) ok &= ReadColor(v["top"], source, "sky.top", out.skyTop);
      if (v.contains("horizon")) ok &= ReadColor(v["horizon"], source, "sky.horizon", out.skyHorizon);
      if (v.contains("ground")) ok &= ReadColor(v["ground"], source, "sky.ground", out.skyGround);
    } else if (key != "name" && key != "comment") {
      Log::Warning(Where(source, key) + " is not a material field; ignored");
    }
  }
  if (out.opacity < 0 || out.opacity > 1) {
    Log::Error(Where(source, "opacity") + " must lie in [0, 1]; clamped");
    out.opacity = std::clamp(out.opacity, 0.0f, 1.0f);
    ok = false;
  }
  // Unlike opacity, glossiness is clamped without a message: 3 becomes 1 and the result can still
  // be true.
  out.glossiness = std::clamp(out.glossiness, 0.0f, 1.0f);
  return ok;
}

// The pointer stays good for the library's lifetime: each Material has its own heap block, and no
// cache entry is replaced or removed. MeshBatcher relies on this when it keeps the pointers in its
// slots.
const Material* MaterialLibrary::Get(std::string_view name) {
  if (name.empty()) return &_default;
  if (auto it = _cache.find(name); it != _cache.end()) return it->second.get();

  auto material = std::make_unique<Material>(_default);
  material->name = std::string(name);
  const std::string relative = "materials/" + std::string(name) + ".json";
  std::string text, error;
  if (CappedFile::Read(_assetsDir + "/" + relative, SafeJson::Limits{}.maxBytes, text, error) !=
      CappedFile::Status::Read) {
    Log::Error("material '" + std::string(name) + "' not found (" + error + "); drawing it with the default material");
  } else {
    Parse(text, relative, *material);
  }
  // Taken before the move below empties `material`.
  const Material* result = material.get();
  _cache.emplace(std::string(name), std::move(material));
  return result;
}

// A missing folder or a failed directory step ends the listing without throwing. The count covers
// names newly passed to Get(), including those whose file did not parse; a second call returns 0
// unless files were added.
int MaterialLibrary::LoadAll() {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(fs::path(_assetsDir) / "materials", error), end; !error && it != end;
       it.increment(error))
    if (it->path().extension() == ".json") names.push_back(it->path().stem().string());
  std::sort(names.begin(), names.end());  // the same order, and so the same log, every run
  int read = 0;
  for (const std::string& name : names)
    if (!_cache.contains(name)) {
      Get(name);
      ++read;
    }
  return read;
}

}  // namespace engine
