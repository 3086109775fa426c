#pragma once
#include <functional>

#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"

namespace kelvora {

// The booster pad's question: "watch an ad: 15 s of speed", with a yes (the ad) and a no (free:
// nothing is shown and nothing taken). A pad that started its ad the moment it was touched took
// the player out of the race without asking and never said what the ad was for. While the
// question is up the race stands still, as it does under an ad, so an answer costs no time; the
// time scale it found is given back when it closes (unless another writer changed it meanwhile).
// Lives on the in-race overlay.
class BoosterOffer : public engine::Component {
 public:
  using Action = std::function<void()>;

  engine::Ref<engine::Button> btnYes;
  engine::Ref<engine::Button> btnNo;

  static void reflect(engine::Reflector& r) {
    r.field("btnYes", &BoosterOffer::btnYes).field("btnNo", &BoosterOffer::btnNo);
  }

  void Awake() override;
  // The overlay went away with the question open (the race was left): answered no, so the race's
  // time is not left standing.
  void OnDisable() override;

  // Opens the question; `onYes` runs once if the player says yes (after the question closed).
  // A question already open is answered no first.
  void Ask(Action onYes);
  void BtnYes();
  void BtnNo();
  bool asking() const { return _asking; }

 private:
  void Close();
  Action _onYes;
  bool _asking = false;
  float _timeScaleBefore = 1;
};

}  // namespace kelvora
