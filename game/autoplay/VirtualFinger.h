#pragma once
#include <glm/vec2.hpp>

namespace kelvora {

// The pilot's hand: everything it does to the game is a touch put into the engine's input
// queue, in screen pixels, exactly as the window's events are. A tap is a press and a release
// on one point; holding the stick is a press on the play area and moves of the same finger.
class VirtualFinger {
 public:
  // Touch screens number fingers from 1; the mouse is 0 and stays the desktop's.
  static constexpr int kFingerId = 1;

  // A press and a release at `screen`, applied together at the next input moment. While the
  // stick is held the finger is lifted instead and false returned: tap again next frame.
  bool Tap(glm::vec2 screen);
  // Holds the stick pushed along `direction` (x right, y up; length 0 to 1). A finger that is
  // not down yet goes down on the play area this frame and pushes from the next one, as a
  // thumb does: the stick centres where it lands.
  void Hold(glm::vec2 direction);
  void Release();
  bool down() const { return _down; }

  // Where the finger goes down to take the stick: low in the middle of the screen, clear of the
  // overlay's buttons along the top.
  static glm::vec2 StickOrigin();
  // How far the finger pushes for a full deflection: well past the stick's reach on any screen.
  static float StickPush();

 private:
  bool _down = false;
  glm::vec2 _at{0};
};

}  // namespace kelvora
