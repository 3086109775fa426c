#pragma once
#include <glm/glm.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

#include "game/crossings/Bridge.h"
#include "game/maps/ConnectorManager.h"
#include "game/maps/IsLandManager.h"
#include "game/maps/MapInfo.h"

namespace kelvora {

class BridgeData;

// The map builder: turns a map plan (mapRegister) into a chain of islands along +z joined by
// one crossing per lane, numbers the islands (stage k is listIsland[k], object "step_k"),
// registers the connector crossings by the island they leave, shows or hides each island's
// booster and puts the guide arrow on the player's connectors.
//
// A hand-built map is a template whose root carries a MapManager with its plan filled in; the
// scene's own builder lays out generated plans (AutoGenMap). Every element starts where the
// previous one ends: the first island at (0, 0, -4.5), islands at x = 0, each lane's crossing
// at its lane's x. All lanes of one gap must be the same length, since the next element starts
// at the last lane's end.
//
// Lanes: lane i belongs to the racer whose idCharacter is i (0 the player). The player takes
// slot randomPos and the bot numbered randomPos slot 0 (the leftmost); the slots spread evenly
// over maxSizeX metres centred on x = 0.
class MapManager : public engine::Component {
 public:
  // The live map builder: the one created last.
  static inline engine::Ref<MapManager> ins;

  // Total width over which the lanes are spread, metres.
  static constexpr float maxSizeX = 13.5f;
  // Where the first element of a map starts.
  static constexpr glm::vec3 kStartPosition{0, 0, -4.5f};

  // The islands of the laid-out map, in stage order.
  std::vector<engine::Ref<IsLandManager>> listIsland;
  // Ordinary island templates; one is picked at random per island.
  std::vector<engine::TemplateRef> objIsland;
  // The crossing registry: a template whose root carries a BridgeData.
  engine::TemplateRef bridgeData;
  // The end island template.
  engine::TemplateRef objEndgame;
  // Lanes = racers, the player included; at least 2.
  int numPlayer = 4;
  // Lane colours: material names (assets/materials/<name>.json); entry i paints lane i.
  std::vector<std::string> listMaterial;
  // The registry this builder fills. Left empty (as in map templates, which cannot name a
  // scene object), the live ConnectorManager::ins is used.
  engine::Ref<ConnectorManager> connectorManager;
  // Guide arrow put before each of the player's connector crossings.
  engine::TemplateRef objArrow;
  // The plan: authored for hand-built maps, drawn by AutoGenMap otherwise.
  std::vector<MapInfo> mapRegister;
  // 1 or 2: the lane slot of the player.
  int randomPos = 1;

  static void reflect(engine::Reflector& r) {
    r.field("listIsland", &MapManager::listIsland);
    r.field("objIsland", &MapManager::objIsland);
    r.field("bridgeData", &MapManager::bridgeData);
    r.field("objEndgame", &MapManager::objEndgame);
    r.field("numPlayer", &MapManager::numPlayer);
    r.field("listMaterial", &MapManager::listMaterial);
    r.field("connectorManager", &MapManager::connectorManager);
    r.field("objArrow", &MapManager::objArrow);
    r.field("mapRegister", &MapManager::mapRegister);
    r.field("randomPos", &MapManager::randomPos);
  }

  void Awake() override { ins = this; }

  // Lays out mapRegister, replacing whatever this builder laid out before.
  void GenMap();
  // Draws a random plan into mapRegister (5 to 7 islands, the end island) and lays it out.
  void AutoGenMap();

  // The steps of GenMap.
  void SpawnIsland(bool isEndGame, bool isShowBooster);
  void SpawnBridge(BridgeType type, int step);
  void SpawnArrow(engine::GameObject* trans);
  void ClearMap();

  // Whether an island followed by this entry shows its booster: the next crossing is Normal,
  // Normal_Stair, Ice_Auto, Normal_x2 or Ice_Auto_x2.
  static bool CheckShowBooster(const MapInfo& info);
  // (x of lane id, pos.y, pos.z).
  glm::vec3 GetBridgePos(int id, const glm::vec3& pos) const;
  // randomPos = 1 or 2 at random.
  void RandomIndx();

  // Slot of lane i (0 = leftmost) and the lane's x.
  int LaneSlot(int lane) const;
  float LaneX(int lane) const;

  // Where the next element starts, and the number of islands made so far (never reset).
  glm::vec3 lastPosition() const { return _lastPosition; }
  int step() const { return _step; }
  // True when the map laid out last was drawn by AutoGenMap.
  bool isGenerated() const { return _isGenerated; }

 private:
  const BridgeData* Registry();
  ConnectorManager* Connectors();
  // The island template for a random pick, falling back to another loadable one when the
  // picked file does not load; null when none does.
  const engine::Template* PickIsland();
  void WriteMapRecord() const;

  glm::vec3 _lastPosition = kStartPosition;
  int _step = 0;
  bool _isGenerated = false;
  bool _planDrawn = false;  // set by AutoGenMap for the GenMap it calls
  // Crossings laid out by the last GenMap with the kind they were asked for, for the trace.
  std::vector<std::pair<engine::Ref<Bridge>, BridgeType>> _laidBridges;
};

}  // namespace kelvora
