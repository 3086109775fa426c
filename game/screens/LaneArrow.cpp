/*
 * Places, turns and colours an arrow on the screen's edge toward a point in the world. Each
 * LateUpdate starts from nothing but the painted lane: it finds the crossing's entrance, projects
 * it to screen pixels, lets EdgePoint decide whether an arrow is needed and where, and converts
 * the result to layout space. Whenever a step has no answer the arrow is hidden for that frame.
 */
#include "game/screens/LaneArrow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/PortableMath.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiSystem.h"

#include "game/crossings/Bridge.h"
#include "game/level/GameManager.h"
#include "game/maps/ConnectorManager.h"
#include "game/racers/CharacterBase.h"
#include "game/racers/LaneColour.h"

namespace kelvora {

ENGINE_COMPONENT(LaneArrow);

// On a 1000 x 2000 screen with inset 100, a target at (1500, 1500) gives d = (1000, 500) from the
// centre (500, 1000). The half extents are (400, 900), so sx = 0.4 and sy = 1.8; the smaller wins,
// at = (900, 1200) on the right edge, and turn is about -117, pointing right and down.
bool LaneArrow::EdgePoint(glm::vec2 target, bool behind, glm::vec2 size, float inset, glm::vec2& at, float& turn) {
  const glm::vec2 lo(inset), hi = size - glm::vec2(inset);
  if (!behind && target.x >= lo.x && target.x <= hi.x && target.y >= lo.y && target.y <= hi.y) return false;
  const glm::vec2 centre = size * 0.5f;
  glm::vec2 d = target - centre;
  // Behind the camera the projection is mirrored through the centre.
  if (behind) d = -d;
  // A target behind the camera can project onto the centre itself, which gives no direction; the
  // arrow then goes to the bottom edge.
  if (glm::length(d) < 1e-3f) d = {0, 1};
  // Along d from the centre until the first inset edge.
  const glm::vec2 half = glm::max(centre - glm::vec2(inset), glm::vec2(1));
  // Each factor stretches d to one pair of edges. An axis with almost no movement gets a huge
  // factor instead of a division by zero, so the other axis decides.
  const float sx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e9f;
  const float sy = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e9f;
  at = centre + d * std::min(sx, sy);
  // Screen y runs down; the turn is counter-clockwise from up on the screen.
  turn = glm::degrees(engine::PortableMath::Atan2(-d.x, -d.y));
  return true;
}

bool LaneArrow::LaneEntrance(glm::vec3& out) {
  GameManager* gm = GameManager::ins.get();
  CharacterBase* player = gm ? gm->player.get() : nullptr;
  ConnectorManager* connectors = ConnectorManager::ins.get();
  if (!player || !connectors) return false;
  const Bridge* crossing = connectors->GetConnector(player->curStage, player->idCharacter);
  if (!crossing) return false;
  out = crossing->transform()->position();
  return true;
}

void LaneArrow::Show(bool on) {
  if (engine::RectTransform* a = arrow.get(); a && a->gameObject()->activeSelf() != on) a->gameObject()->SetActive(on);
}

void LaneArrow::Paint() {
  GameManager* gm = GameManager::ins.get();
  const CharacterBase* player = gm ? gm->player.get() : nullptr;
  engine::Runtime* runtime = engine::Runtime::Current();
  if (!player || !picture || !runtime || player->idCharacter == _paintedLane) return;
  const std::string name = LaneColour::MaterialOf(player->idCharacter);
  if (name.empty()) return;
  // Read once per level run, from the same file that colours the lane's crossings.
  engine::MaterialLibrary materials(runtime->assetsDir());
  picture->color = materials.Get(name)->color;
  picture->color.a = 1;
  // Set only after the colour is applied, so a paint that returned early is tried again on the
  // next frame the arrow is needed.
  _paintedLane = player->idCharacter;
}

void LaneArrow::LateUpdate() {
  GameManager* gm = GameManager::ins.get();
  const CharacterBase* player = gm ? gm->player.get() : nullptr;
  const engine::Camera* camera = engine::Camera::main();
  glm::vec3 entrance;
  engine::UiSystem* ui = engine::UiSystem::Current();
  engine::UiPlacement here;
  const bool racing = gm && gm->isGamePlaying && player && !player->_isEndGame && !player->_isInBridge;
  // The last two calls also fill entrance and here, so nothing below may use either before this
  // test has passed.
  if (!racing || !camera || !arrow || !ui || !LaneEntrance(entrance) || !ui->Locate(*gameObject(), here)) {
    Show(false);
    return;
  }
  const glm::vec3 s = camera->WorldToScreenPoint(entrance);
  const glm::vec2 size{float(engine::Input::screenWidth()), float(engine::Input::screenHeight())};
  // margin is in reference pixels and EdgePoint works in screen pixels: at a scale of 0.5, a
  // margin of 90 becomes 45.
  const float inset = margin * here.scale().x;
  glm::vec2 at;
  float turn = 0;
  if (!EdgePoint({s.x, s.y}, s.z <= 0, size, inset, at, turn)) {
    Show(false);
    return;
  }
  Paint();
  Show(true);
  // From screen pixels into this object's layout space, where the arrow is pinned at (0, 0).
  engine::RectTransform* a = arrow.get();
  a->anchorMin = a->anchorMax = {0, 0};
  a->anchoredPosition = here.FromScreen(at) - here.rect.min;
  a->transform()->setLocalEulerAngles({0, 0, turn});
}

}  // namespace kelvora
