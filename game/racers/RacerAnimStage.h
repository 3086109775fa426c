#pragma once

namespace kelvora {

// Values of the racer animation controller's "stage" parameter, one per clip state of
// assets/anim/Racer.json. Racers and crossings set them; the controller moves to the state.
struct RacerAnimStage {
  static constexpr int Idle = 0;
  static constexpr int Run = 1;
  static constexpr int RunFast = 2;
  static constexpr int RunFastest = 3;
  static constexpr int Die = 5;
  static constexpr int Kick = 6;
  static constexpr int IceMove = 7;
  static constexpr int Slide = 8;
  static constexpr int Jump = 9;
  static constexpr int Victory = 11;
  static constexpr int BoosterSlide = 12;
};

}  // namespace kelvora
