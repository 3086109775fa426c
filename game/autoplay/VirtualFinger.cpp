/*
 * Turns stick pushes and taps into injected touches of one finger, while _down and _at remember
 * whether it is held and where. Hold presses on its first call and moves on later ones; Release
 * lifts at the last point.
 */
#include "game/autoplay/VirtualFinger.h"

#include <algorithm>

#include "engine/input/Input.h"

namespace kelvora {

using engine::Input;
using engine::PointerAction;

glm::vec2 VirtualFinger::StickOrigin() {
  return {0.5f * float(Input::screenWidth()), 0.72f * float(Input::screenHeight())};
}

// The smaller side sets the reach: 1080 by 1920 gives 0.22 * 1080, about 238 pixels.
float VirtualFinger::StickPush() { return 0.22f * float(std::min(Input::screenWidth(), Input::screenHeight())); }

bool VirtualFinger::Tap(glm::vec2 screen) {
  if (_down) {
    Release();
    return false;
  }
  Input::InjectTap(kFingerId, screen);
  return true;
}

void VirtualFinger::Hold(glm::vec2 direction) {
  const glm::vec2 origin = StickOrigin();
  if (!_down) {
    Input::InjectPointer(kFingerId, PointerAction::Down, origin);
    _down = true;
    _at = origin;
    return;
  }
  // Screen y runs down; the stick's vertical axis is up.
  const glm::vec2 to = origin + glm::vec2(direction.x, -direction.y) * StickPush();
  if (to != _at) Input::InjectPointer(kFingerId, PointerAction::Move, to);
  _at = to;
}

void VirtualFinger::Release() {
  if (!_down) return;
  Input::InjectPointer(kFingerId, PointerAction::Up, _at);
  _down = false;
}

}  // namespace kelvora
