#pragma once
#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"

#include "game/crossings/Bridge.h"
#include "game/maps/ConnectorManager.h"
#include "game/maps/IsLandManager.h"
#include "game/maps/MapManager.h"

namespace kelvora::test {

inline bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
  return glm::all(glm::epsilonEqual(a, b, eps));
}

// What a builder laid out, read back from its children in creation order: the islands, and the
// crossings grouped by plan entry (one group of numPlayer lanes per Bridge entry).
struct LaidMap {
  std::vector<engine::GameObject*> islands;
  std::vector<std::vector<Bridge*>> crossings;
  // Child order of islands and crossing groups: 'I' or 'B' per element.
  std::string order;
};

// A headless engine on the game's real assets, with a scene holding a connector registry, and
// map builders made from the shared builder template (the real islands and crossings).
class MapFixture : public ::testing::Test {
 protected:
  engine::Runtime rt{{.headless = true, .seed = 1, .assetsDir = engine::DefaultAssetsDir()}};
  engine::World& world() { return rt.world(); }

  void SetUp() override {
    ASSERT_TRUE(world().LoadSceneFromJson(
        "Main",
        R"({"name": "Main", "objects": [{"name": "ConnectorManager", "components": [{"type": "ConnectorManager"}]}]})"));
  }

  // A fresh builder, as each level run has one.
  MapManager* NewBuilder(const std::string& templateName = "maps/MapBuilder") {
    const engine::Template* t = world().LoadTemplate(templateName);
    if (!t) return nullptr;
    return world().Instantiate(*t)->GetComponent<MapManager>();
  }

  static LaidMap Read(const MapManager& builder) {
    LaidMap map;
    const int lanes = builder.numPlayer;
    for (engine::Transform* child : builder.transform()->children()) {
      engine::GameObject* go = child->gameObject();
      if (go->GetComponent<IsLandManager>()) {
        map.islands.push_back(go);
        map.order += 'I';
      } else if (Bridge* b = go->GetComponent<Bridge>()) {
        if (map.crossings.empty() || int(map.crossings.back().size()) == lanes) {
          map.crossings.emplace_back();
          map.order += 'B';
        }
        map.crossings.back().push_back(b);
      }
    }
    return map;
  }

  static std::vector<MapInfo> Plan(std::initializer_list<const char*> entries) {
    std::vector<MapInfo> plan;
    for (std::string e : entries) {
      if (e == "I")
        plan.push_back({MapElementType::Island, BridgeType::Normal});
      else if (e == "E")
        plan.push_back({MapElementType::EndGame, BridgeType::Normal});
      else {
        const auto& names = engine::EnumNames<BridgeType>::names;
        int v = 0;
        while (v < int(names.size()) && e != names[size_t(v)]) ++v;
        plan.push_back({MapElementType::Bridge, BridgeType(v)});
      }
    }
    return plan;
  }
};

}  // namespace kelvora::test
