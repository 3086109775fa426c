#pragma once
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace kelvora {

class CanvasManager;

// The connectivity watch: an endless routine of the screen holder, started on its first frame.
// It checks at once and then after every wait; while the network is unreachable it raises the
// network panel and slows game time to kSlowTimeScale. It waits 1 s of game time between checks
// (20 s of real time while slowed) and counts the seconds in the holder's _countTime. It never
// hides the panel or restores the time scale: the panel's button (ClosePanelNetwork) does both.
class ConnectivityWatch {
 public:
  static constexpr float kSlowTimeScale = 0.05f;
  static constexpr float kCheckEvery = 1.0f;  // seconds of game time

  // Start it on the holder: holder->StartRoutine(ConnectivityWatch::Run(holder)).
  static engine::Routine Run(engine::Ref<CanvasManager> holder);
};

}  // namespace kelvora
