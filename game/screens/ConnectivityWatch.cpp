#include "game/screens/ConnectivityWatch.h"

#include "engine/core/Time.h"

#include "game/foundation/Yielders.h"
#include "game/network/NetworkState.h"
#include "game/screens/CanvasManager.h"
#include "game/ui/PanelMotion.h"

namespace kelvora {

engine::Routine ConnectivityWatch::Run(engine::Ref<CanvasManager> holder) {
  // The routine belongs to the holder, so the holder is alive whenever it resumes.
  for (;;) {
    if (!NetworkState::IsReachable()) {
      if (holder->panelNetwork) PanelMotion::Open(holder->panelNetwork.get());
      engine::Time::setTimeScale(kSlowTimeScale);
    }
    co_await Yielders::Get(kCheckEvery);
    ++holder->_countTime;
  }
}

}  // namespace kelvora
