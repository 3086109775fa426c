#include "game/foundation/GlobalSetting.h"

#include <vector>

#include "engine/runtime/Runtime.h"

#include "game/foundation/StoredKeys.h"

namespace kelvora {

ENGINE_COMPONENT(GlobalSetting);

void GlobalSetting::Awake() {
  engine::World& world = gameObject()->world();
  std::vector<GlobalSetting*> live;
  world.FindObjectsOfType(live);
  if (live.size() > 1) {
    world.Destroy(gameObject());
    return;
  }

  // The phone keeps its screen on during play. Desktop displays do not sleep under a running
  // game and the engine has no screen time-out to set, so there is nothing to do here.

  canShowAds = StoredKeys::GetInt(StoredKeys::SHOW_ADS) == 1;
  world.DontDestroyOnLoad(gameObject());
  // Set here rather than by the base step, so the touch framework finds it from the first frame.
  ins = this;
}

}  // namespace kelvora
