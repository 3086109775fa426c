#pragma once
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"

namespace kelvora {

// A panel's motion as it opens and closes. Opening, its group fades in and its box grows from a
// little smaller to full size with a slight overshoot; closing, the two run back and the panel
// is switched off at the end. Real time, so panels shown while the game is paused (the network
// panel, the ad notice) still move.
//
// Presses are taken at once on opening. A closing panel is gone for the player from its first
// frame: it takes no presses and lets them through to the screen below, and IsOpen() says false;
// only its picture lingers. Open and close such a panel through Open() and Close(): a plain
// SetActive(true) on a panel that is still on its way out would be undone when its motion ends.
class PanelMotion : public engine::Component {
 public:
  // Faded from 0 to 1 and back; none: no fade.
  engine::Ref<engine::CanvasGroup> group;
  // Scaled up and back down; none: no scale.
  engine::Ref<engine::Transform> box;
  float seconds = 0.22f;  // opening, > 0
  float fromScale = 0.82f;
  // Closing is quicker than opening: a player who closed a panel has moved on. 0: at once.
  float closeSeconds = 0.16f;
  float toScale = 0.88f;

  static void reflect(engine::Reflector& r) {
    r.field("group", &PanelMotion::group)
        .field("box", &PanelMotion::box)
        .field("seconds", &PanelMotion::seconds)
        .field("fromScale", &PanelMotion::fromScale)
        .field("closeSeconds", &PanelMotion::closeSeconds)
        .field("toScale", &PanelMotion::toScale);
  }

  void OnEnable() override;
  void OnDisable() override;

  // Shows the panel. One on its way out turns back and ends open, from where its closing motion
  // had got to, its components opening afresh as from closed.
  static void Open(engine::GameObject* panel);
  // Hides the panel: with a PanelMotion, through its closing motion; otherwise at once.
  static void Close(engine::GameObject* panel);
  // Whether the player has the panel open: active and not on its way out (a popup of the popup
  // framework: showing, not playing its hide clip).
  static bool IsOpen(const engine::GameObject* panel);

  bool closing() const { return _closing; }

 private:
  void BeginClose();
  void EndClose();
  void StopMotion();

  engine::Tween _fade;
  engine::Tween _scale;
  bool _closing = false;
  // A turn back mid-close opens from these instead of from nothing.
  bool _resume = false;
  float _resumeAlpha = 0;
  float _resumeScale = 1;
  // The group's pointer setting, taken while closing and given back when it opens again.
  bool _blocksRaycasts = true;
};

}  // namespace kelvora
