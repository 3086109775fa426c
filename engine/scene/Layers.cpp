/*
 * Translates between layer names and numbers through one shared table, where a name's position is
 * its layer number and its bit in a mask.
 */
#include "engine/scene/Layers.h"

#include <utility>

namespace engine {

namespace {
std::vector<std::string>& LayerNames() {
  static std::vector<std::string> names = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
  return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
  auto& names = LayerNames();
  for (size_t i = 0; i < names.size(); ++i)
    if (!names[i].empty() && names[i] == name) return int(i);
  return -1;
}

const std::string& Layers::LayerToName(int layer) {
  static const std::string none;
  auto& names = LayerNames();
  return layer >= 0 && size_t(layer) < names.size() ? names[size_t(layer)] : none;
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  // Unknown names add no bit. With the initial table, "Water" and "UI" give 1<<4 | 1<<5 = 48.
  for (auto n : names)
    if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
  return mask;
}

void Layers::SetNames(std::vector<std::string> names) {
  // A 33rd name would need a shift by 32, which a 32-bit mask cannot hold.
  if (names.size() > 32) names.resize(32);
  LayerNames() = std::move(names);
}

}  // namespace engine
