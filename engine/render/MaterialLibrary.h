#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Material.h"

namespace engine {

// Materials by name, loaded on first use from <assetsDir>/materials/<name>.json and kept.
// A missing or malformed file logs an error naming the file (and the field) once and yields the
// default material (or the fields that did read), so a typo shows as a plain white object
// rather than a crash. Works headless.
class MaterialLibrary {
 public:
  explicit MaterialLibrary(std::string assetsDir);

  // Never null. An empty name is the default material, without an error.
  const Material* Get(std::string_view name);
  // Reads every file of the materials folder not read yet, in name order, so a level's first
  // frame does not open the files of its materials (a window does this on the loading screen).
  // Returns how many were read.
  int LoadAll();
  // Parses JSON text into `out` (starting from the defaults); errors name `source`.
  static bool Parse(std::string_view json, std::string_view source, Material& out);
  const Material& defaultMaterial() const { return _default; }

 private:
  std::string _assetsDir;
  Material _default;
  std::map<std::string, std::unique_ptr<Material>, std::less<>> _cache;
};

}  // namespace engine
