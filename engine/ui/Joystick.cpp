/*
 * Turns a drag into a direction of length at most 1, measured from where the press began, and
 * falls back to keys and then the controller stick when no drag is active. BeginDrag sets the
 * origin and scale that Drag and Populate rely on until EndDrag.
 */
#include "engine/ui/Joystick.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/ui/UiDrawBuilder.h"

namespace engine {

ENGINE_COMPONENT(Joystick);

glm::vec2 Joystick::Direction() const {
  if (!isActiveAndEnabled()) return {0, 0};
  // A drag wins even while its axes are zero, so a thumb resting at the centre overrides held
  // keys.
  if (_dragging) return _axes;
  return DeviceAxes();
}

bool Joystick::isHeld() const {
  if (!isActiveAndEnabled()) return false;
  return _dragging || DeviceAxes() != glm::vec2(0);
}

glm::vec2 Joystick::DeviceAxes() const {
  if (keyboard) {
    if (const glm::vec2 keys = KeyAxes(); keys != glm::vec2(0)) return keys;
  }
  return controller ? Input::controllerStick() : glm::vec2(0);
}

glm::vec2 Joystick::KeyAxes() const {
  const auto held = [](Key a, Key b) { return Input::GetKey(a) || Input::GetKey(b); };
  // Opposite keys cancel out to zero.
  glm::vec2 v(float(held(Key::Right, Key::D)) - float(held(Key::Left, Key::A)),
              float(held(Key::Up, Key::W)) - float(held(Key::Down, Key::S)));
  // Diagonals stay on the unit circle like a stick pushed to its rim.
  if (v.x != 0 && v.y != 0) v *= 0.70710678f;
  return v;
}

void Joystick::BeginDrag(glm::vec2 screen, float pixelsPerUnit) {
  _dragging = true;
  _origin = screen;
  _axes = {0, 0};
  _pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 1;
}

void Joystick::Drag(glm::vec2 screen) {
  if (!_dragging) return;
  // With radius 100 and 2 pixels per unit the reach is 200 pixels, so a finger 100 pixels to the
  // right gives (0.5, 0).
  const float reach = std::max(radius, 1.0f) * _pixelsPerUnit;
  glm::vec2 v = (screen - _origin) / reach;
  v.y = -v.y;  // screen y runs down; the stick's vertical axis is up
  const float length = glm::length(v);
  if (length > 1) v /= length;
  // Values past the dead zone are not rescaled, so output starts at deadZone rather than at zero.
  if (length < deadZone) v = {0, 0};
  _axes = v;
}

void Joystick::EndDrag() {
  _dragging = false;
  _axes = {0, 0};
}

void Joystick::Populate(UiDrawBuilder& out, float alpha) const {
  if (!_dragging) return;
  const float a = std::clamp(alpha, 0.0f, 1.0f);
  glm::vec4 base = UiDrawBuilder::ToVec4(baseColor), knob = UiDrawBuilder::ToVec4(knobColor);
  base.a *= a;
  knob.a *= a;
  // Flips y back to screen direction; the clamped axes keep the knob's centre within the radius.
  const glm::vec2 knobAt = _origin + glm::vec2(_axes.x, -_axes.y) * radius * _pixelsPerUnit;
  out.AddDisc(_origin, (radius + knobRadius * 0.5f) * _pixelsPerUnit, base, basePicture);
  out.AddDisc(knobAt, knobRadius * _pixelsPerUnit, knob, knobPicture);
}

}  // namespace engine
