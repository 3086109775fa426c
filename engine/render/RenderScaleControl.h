#pragma once

namespace engine {

// How the 3D pass's render scale follows the frame time. The scale moves in steps between 1 and
// `floor`; a decision is made once per `window` frames from their mean time and from how many of
// them missed the budget, so a single slow frame (a level loading) moves nothing, but a scale whose
// mean fits while its slow tail does not (what a player sees as stutter) is given up.
struct RenderScaleSettings {
  float budgetMs = 1000.0f / 60.0f;
  float floor = 0.6f;
  float step = 0.1f;
  int window = 30;
  // Smaller when the mean passes this share of the budget.
  float lowerAbove = 0.85f;
  // Larger only when the mean, grown by the larger scale's pixels, stays under this share: the gap
  // to `lowerAbove` is the hysteresis that keeps the picture from pumping.
  float raiseBelow = 0.7f;
  // Smaller, too, when more frames than this in a window went over the budget; larger only when
  // none did.
  int slowAllowed = 1;
  // Windows to wait after going smaller before trying larger again; doubled (up to maxHold) each
  // time a larger scale had to be given up at the next decision.
  int hold = 2;
  int maxHold = 32;
};

// Feeds on the time of each frame shown and answers the scale for the next one. On a graphics
// card, whose frames are far under the budget, it stays at 1.
class RenderScaleControl {
 public:
  explicit RenderScaleControl(RenderScaleSettings settings = {});

  // One frame's time in milliseconds; returns the scale to draw the next frame at.
  float Add(float frameMs);
  // Starts from a measurement instead of from 1: the scene pass alone took `sceneAtOne` ms at
  // scale 1 and `sceneAtFloor` ms at the floor, and the rest of a frame takes `restMs`. The
  // pass is taken as a part that does not follow its pixels plus one that goes with the square
  // of the scale; the largest step whose frame stays under the lowering threshold is chosen
  // (the floor when none does), and held as after a lowering. Returns the scale.
  float StartFrom(float sceneAtOne, float sceneAtFloor, float restMs);
  float scale() const { return _scale; }

 private:
  RenderScaleSettings _s;
  int _level = 0;  // steps below 1
  int _lowest;     // the level of the floor
  float _scale = 1;
  double _sum = 0;
  int _count = 0;
  int _slow = 0;      // frames of this window over the budget
  int _holdLeft = 0;  // windows before a raise is allowed
  int _hold;          // the current wait after a lowering
  bool _justRaised = false;
};

}  // namespace engine
