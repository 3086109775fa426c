#pragma once
#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace kelvora {

// Points to the player's lane while it is off screen: an arrow at the screen's edge, in the
// lane's colour, turned toward the entrance of the crossing the player has to take next (its
// own lane's crossing off the island it stands on). The lane markers on the ground scroll away
// as the player loops the island; the arrow says which way the lane is. Hidden while the
// entrance is on screen, while the player is on a crossing, past the last one, and outside the
// race. Sits on the in-race overlay; nothing here takes a press.
class LaneArrow : public engine::Component {
 public:
  // The arrow: moved along the edge and turned; its picture points up at rotation 0.
  engine::Ref<engine::RectTransform> arrow;
  // Painted in the lane's colour.
  engine::Ref<engine::Image> picture;
  // Reference pixels the arrow keeps from the screen's edges; an entrance closer than this to
  // an edge counts as off screen.
  float margin = 90;

  static void reflect(engine::Reflector& r) {
    r.field("arrow", &LaneArrow::arrow).field("picture", &LaneArrow::picture).field("margin", &LaneArrow::margin);
  }

  void LateUpdate() override;

  // Where the arrow goes for a target at `target` (screen pixels, top-left origin, y down;
  // `behind` when it is behind the camera) on a screen of `size` pixels keeping `inset` pixels
  // from the edges: false when the target is inside the inset screen (no arrow); else the
  // point on the inset edge toward it and the arrow's turn (degrees, counter-clockwise from up).
  static bool EdgePoint(glm::vec2 target, bool behind, glm::vec2 size, float inset, glm::vec2& at, float& turn);

  // The point the arrow leads to: the entrance of the player's next crossing; false when none.
  static bool LaneEntrance(glm::vec3& out);

 private:
  void Show(bool on);
  void Paint();
  int _paintedLane = -1;
};

}  // namespace kelvora
