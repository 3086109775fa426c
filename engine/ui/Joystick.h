#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Color.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

namespace engine {

class UiDrawBuilder;

// The floating on-screen stick. It lives on a UI object whose rectangle is its touch area (an
// object without a RectTransform covers its parent, often the whole canvas). A press that lands
// on that area, with no control or other raycast target on top, puts the stick's base there;
// dragging moves the knob and sets the axes, each in [-1, 1] (the knob's offset over `radius`,
// clamped to the circle; up and right positive). Releasing hides it and zeroes the axes.
// Without a drag, the arrow keys and W, A, S, D, then a game controller's left stick, drive the
// same axes (desktop play). All of it is read from Input, the one way events come in.
class Joystick : public Component {
 public:
  float radius = 150;      // reference pixels of knob travel for a full deflection
  float knobRadius = 60;   // reference pixels
  float deadZone = 0;      // fraction of the radius below which the axes read 0
  bool keyboard = true;    // arrow keys and WASD feed the axes
  bool controller = true;  // a game controller's left stick feeds the axes
  Color baseColor{1, 1, 1, 0.35f};
  Color knobColor{1, 1, 1, 0.9f};
  std::string basePicture;  // picture asset names; empty draws plain discs
  std::string knobPicture;

  static void reflect(Reflector& r) {
    r.field("radius", &Joystick::radius)
        .field("knobRadius", &Joystick::knobRadius)
        .field("deadZone", &Joystick::deadZone)
        .field("keyboard", &Joystick::keyboard)
        .field("controller", &Joystick::controller)
        .field("baseColor", &Joystick::baseColor)
        .field("knobColor", &Joystick::knobColor)
        .field("basePicture", &Joystick::basePicture)
        .field("knobPicture", &Joystick::knobPicture);
  }

  float Horizontal() const { return Direction().x; }
  float Vertical() const { return Direction().y; }
  // Both axes; zero while the stick is inactive or disabled.
  glm::vec2 Direction() const;
  // A drag is on, a direction key is held, or the controller's stick is pushed.
  bool isHeld() const;
  bool isDragging() const { return _dragging; }
  glm::vec2 dragOrigin() const { return _origin; }  // screen pixels, where the drag began

  // Called by the UI system with screen positions; `pixelsPerUnit` is the canvas scale.
  void BeginDrag(glm::vec2 screen, float pixelsPerUnit);
  void Drag(glm::vec2 screen);
  void EndDrag();
  void Populate(UiDrawBuilder& out, float alpha) const;

  void OnDisable() override { EndDrag(); }

 private:
  glm::vec2 KeyAxes() const;
  glm::vec2 DeviceAxes() const;  // keys first, then the controller
  bool _dragging = false;
  glm::vec2 _origin{0};
  glm::vec2 _axes{0};
  float _pixelsPerUnit = 1;
};

}  // namespace engine
