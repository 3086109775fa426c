#pragma once
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace kelvora {

// The ad notice at the end of a level: a full-screen countdown that freezes the game (time
// scale 0, held every frame while shown), shows "2", "1", "0" a real second apart, then hides
// itself, asks for an interstitial and lets game time run again at 1.
class panel_AdsPopup : public engine::Component {
 public:
  static constexpr int kCountFrom = 3;

  engine::Ref<engine::Text> txtTime;
  int _time = 0;

  static void reflect(engine::Reflector& r) {
    r.field("txtTime", &panel_AdsPopup::txtTime).field("_time", &panel_AdsPopup::_time);
  }

  void OnEnable() override;
  void Update() override;
  void ShowAds();

 private:
  engine::Routine ie_Countdown();
  void ShowTime();
};

}  // namespace kelvora
