#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace kelvora {

// An island's anchor points: its exit, the waypoints from which bots and animals draw their
// walking paths, the booster pickup, and on the end island the kick lane and the fireworks.
// Paths are lists of world points made on each call (or written into a caller's list, which
// then costs no heap once it has grown); waypoints are read at call time.
class IsLandManager : public engine::Component {
 public:
  // Waypoints on the walkable surface. On the end island listPos[0] is also the kick point.
  std::vector<engine::Ref<engine::GameObject>> listPos;
  // End island: entries 0 and 1 start and end the kick's first leg, the rest the second leg.
  std::vector<engine::Ref<engine::GameObject>> listPathEndgame;
  // End island: fireworks for a top score, inactive in the template.
  engine::Ref<engine::GameObject> FireworkEnd;
  // The exit; the next map element starts at its world position.
  engine::Ref<engine::GameObject> posEnd;
  // The booster pickup (its trigger child is tagged "Booster"), or none.
  engine::Ref<engine::GameObject> objBooster;

  static void reflect(engine::Reflector& r) {
    r.field("listPos", &IsLandManager::listPos);
    r.field("listPathEndgame", &IsLandManager::listPathEndgame);
    r.field("FireworkEnd", &IsLandManager::FireworkEnd);
    r.field("posEnd", &IsLandManager::posEnd);
    r.field("objBooster", &IsLandManager::objBooster);
  }

  // startPos, numNode distinct waypoints in random order, then endPos.
  std::vector<glm::vec3> GetPath(const glm::vec3& startPos, const glm::vec3& endPos, int numNode) const;
  // The same path written into `out`, which is cleared first; a caller that keeps `out` between
  // routes plans them without allocating.
  void GetPath(const glm::vec3& startPos, const glm::vec3& endPos, int numNode, std::vector<glm::vec3>& out) const;
  // [startPos, endBrigde].
  std::vector<glm::vec3> GetPathEnd(const glm::vec3& startPos, const glm::vec3& endBrigde) const;
  // startPos, then numNode distinct waypoints in random order.
  std::vector<glm::vec3> GetPathAnimal(const glm::vec3& startPos, int numNode) const;
  // The same walk written into `out`, which is cleared first.
  void GetPathAnimal(const glm::vec3& startPos, int numNode, std::vector<glm::vec3>& out) const;
  // Shows or hides the booster pickup; nothing when the island has none.
  void ShowBooster(bool b);

  // Distinct live waypoints: the most that one path can visit.
  int DistinctWaypointCount() const;
  // The end island's finish: the first active object below the island tagged "EndGame", or
  // null (every other island).
  engine::GameObject* FindFinish() const;

 private:
  // Appends numNode distinct waypoints drawn uniformly at random. More than the island holds
  // (or fewer than none) is an authoring error: it is logged and clamped, since the draw
  // could otherwise never end.
  void DrawWaypoints(int numNode, std::vector<glm::vec3>& out) const;
};

}  // namespace kelvora
