#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Named layers (up to 32) and masks over them. Names come from assets/config/layers.json.
class Layers {
 public:
  static int NameToLayer(std::string_view name);  // -1 when unknown
  static const std::string& LayerToName(int layer);
  static uint32_t GetMask(std::initializer_list<std::string_view> names);
  static void SetNames(std::vector<std::string> names);
  static constexpr uint32_t Everything = 0xffffffffu;
};

}  // namespace engine
