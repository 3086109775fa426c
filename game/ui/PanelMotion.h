#pragma once
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"

namespace kelvora {

// A panel's opening motion: each time the panel is shown its group fades in and its box grows
// from a little smaller to full size with a slight overshoot. Real time, so panels shown while
// the game is paused (the network panel, the ad notice) still move. Presses are taken at once;
// the motion only draws.
class PanelMotion : public engine::Component {
 public:
  // Faded from 0 to 1; none: no fade.
  engine::Ref<engine::CanvasGroup> group;
  // Scaled up; none: no scale.
  engine::Ref<engine::Transform> box;
  float seconds = 0.22f;
  float fromScale = 0.82f;

  static void reflect(engine::Reflector& r) {
    r.field("group", &PanelMotion::group)
        .field("box", &PanelMotion::box)
        .field("seconds", &PanelMotion::seconds)
        .field("fromScale", &PanelMotion::fromScale);
  }

  void OnEnable() override;
};

}  // namespace kelvora
