/*
 * Draws random walking routes over an island's waypoints and searches its objects for the finish.
 * The path functions add only the fixed points; the random part comes from DrawWaypoints, which
 * first asks DistinctWaypointCount for its limit. Null entries in listPos are tolerated and
 * repeats count once, so no route visits a waypoint twice. Positions are copied, so a finished
 * route doesn't follow a waypoint that moves later.
 */
#include "game/maps/IsLandManager.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Transform.h"

namespace kelvora {

ENGINE_COMPONENT(IsLandManager);

// Counts an entry only when no earlier slot holds the same object: [A, B, A, null] gives 2. The
// pairwise scan needs no heap.
int IsLandManager::DistinctWaypointCount() const {
  int count = 0;
  for (size_t i = 0; i < listPos.size(); ++i) {
    const engine::GameObject* p = listPos[i].get();
    if (!p) continue;
    bool seen = false;
    for (size_t j = 0; j < i && !seen; ++j) seen = listPos[j].get() == p;
    if (!seen) ++count;
  }
  return count;
}

namespace {
// Depth-first, parent before children; `node` itself isn't tested. An inactive object is skipped
// with its whole subtree, so a tagged object below it isn't found.
engine::GameObject* FindTagged(const engine::Transform& node, std::string_view tag) {
  for (engine::Transform* child : node.children()) {
    engine::GameObject* go = child->gameObject();
    if (!go->activeSelf()) continue;
    if (go->CompareTag(tag)) return go;
    if (engine::GameObject* found = FindTagged(*child, tag)) return found;
  }
  return nullptr;
}
}  // namespace

engine::GameObject* IsLandManager::FindFinish() const { return FindTagged(*transform(), "EndGame"); }

void IsLandManager::DrawWaypoints(int numNode, std::vector<glm::vec3>& out) const {
  const int available = DistinctWaypointCount();
  if (numNode < 0 || numNode > available) {
    const int clamped = std::clamp(numNode, 0, available);
    engine::Log::Warning("IsLandManager on '" + gameObject()->name() + "': " + std::to_string(numNode) +
                         " waypoints asked for, the island has " + std::to_string(available) +
                         " distinct ones in listPos; drawing " + std::to_string(clamped));
    numNode = clamped;
  }
  engine::Random& random = engine::Random::Global();
  // Range includes both ends, hence the minus one. An empty list gives -1, but numNode is then 0
  // and nothing is drawn.
  const int last = int(listPos.size()) - 1;
  // The picks so far: on the stack for the few waypoints a route draws, so planning a route
  // costs no heap; on the heap only for a longer draw.
  constexpr int kOnStack = 16;
  std::array<const engine::GameObject*, kOnStack> onStack{};
  std::vector<const engine::GameObject*> onHeap(numNode > kOnStack ? size_t(numNode) : 0);
  const engine::GameObject** used = numNode > kOnStack ? onHeap.data() : onStack.data();
  size_t usedCount = 0;
  while (numNode != 0) {
    const engine::GameObject* pick = nullptr;
    // Rejection sampling: every waypoint occurs at most once in a path.
    do {
      // Null slots and used waypoints are drawn again. The loop ends because numNode is at most
      // the number of distinct live waypoints, so an unused one is left at each pass.
      pick = listPos[size_t(random.Range(0, last))].get();
    } while (!pick || std::find(used, used + usedCount, pick) != used + usedCount);
    used[usedCount++] = pick;
    out.push_back(pick->transform()->position());
    --numNode;
  }
}

std::vector<glm::vec3> IsLandManager::GetPath(const glm::vec3& startPos, const glm::vec3& endPos, int numNode) const {
  std::vector<glm::vec3> path;
  GetPath(startPos, endPos, numNode, path);
  return path;
}

void IsLandManager::GetPath(const glm::vec3& startPos, const glm::vec3& endPos, int numNode,
                            std::vector<glm::vec3>& out) const {
  out.clear();
  out.reserve(size_t(std::max(numNode, 0)) + 2);
  out.push_back(startPos);
  DrawWaypoints(numNode, out);
  out.push_back(endPos);
}

std::vector<glm::vec3> IsLandManager::GetPathEnd(const glm::vec3& startPos, const glm::vec3& endBrigde) const {
  return {startPos, endBrigde};
}

std::vector<glm::vec3> IsLandManager::GetPathAnimal(const glm::vec3& startPos, int numNode) const {
  std::vector<glm::vec3> path;
  // Reserved here because the overload that fills the list doesn't do it.
  path.reserve(size_t(std::max(numNode, 0)) + 1);
  GetPathAnimal(startPos, numNode, path);
  return path;
}

void IsLandManager::GetPathAnimal(const glm::vec3& startPos, int numNode, std::vector<glm::vec3>& out) const {
  out.clear();
  out.push_back(startPos);
  DrawWaypoints(numNode, out);
}

void IsLandManager::ShowBooster(bool b) {
  if (objBooster) objBooster->SetActive(b);
}

}  // namespace kelvora
