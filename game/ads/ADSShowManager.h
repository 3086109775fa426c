#pragma once
#include <cstdint>

#include "game/foundation/SceneSingleton.h"

namespace kelvora {

// Holder of ad configuration values; no pacing decision reads them.
class ADSShowManager : public SceneSingleton<ADSShowManager> {
 public:
  // Set to 0 by the end-of-level, skin-unlock and in-race home actions while isSpamAds is off.
  float _countTime = 0;
  float TIME_CONFIG_ADS = 25;  // remote "TIME_CONFIG_ADS"
  int64_t CASE_ABTEST = 0;
  int64_t TIME_OVERLOAD_CASE_1 = 3;  // 25 once the remote defaults are set

  static void reflect(engine::Reflector& r) {
    SceneSingleton::reflect(r);
    r.field("TIME_CONFIG_ADS", &ADSShowManager::TIME_CONFIG_ADS);
    r.field("CASE_ABTEST", &ADSShowManager::CASE_ABTEST);
    r.field("TIME_OVERLOAD_CASE_1", &ADSShowManager::TIME_OVERLOAD_CASE_1);
  }
};

}  // namespace kelvora
