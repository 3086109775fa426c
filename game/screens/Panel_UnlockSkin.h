#pragma once
#include <functional>

#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include "game/profile/PlayerSkin.h"

namespace kelvora {

// The end-of-level skin offer: the offered skin on the preview stage with its effect, a button
// that unlocks it for a rewarded ad, and a decline button (objNoThanks) that appears
// kDeclineDelay seconds of game time after the offer opens. Both ways out hide the offer and
// run the action it was shown with.
class Panel_UnlockSkin : public engine::Component {
 public:
  static constexpr float kDeclineDelay = 2.0f;

  engine::Ref<engine::GameObject> objNoThanks;
  // The unlock-for-an-ad button.
  engine::Ref<engine::Button> btnUnLock;
  // Names the skin on offer ("Skin 3").
  engine::Ref<engine::Text> txtSkin;
  PlayerSkin skinId = PlayerSkin::Skin_0;
  std::function<void()> _action;

  static void reflect(engine::Reflector& r) {
    r.field("objNoThanks", &Panel_UnlockSkin::objNoThanks)
        .field("btnUnLock", &Panel_UnlockSkin::btnUnLock)
        .field("txtSkin", &Panel_UnlockSkin::txtSkin)
        .field("skinId", &Panel_UnlockSkin::skinId);
  }

  void OnShow(std::function<void()> c, PlayerSkin skin);
  // Shows a rewarded ad when online and one is ready; its reward claims the skin.
  void BtnUnLock();
  void ClaimSkin();
  void BtnNoThanks();

 private:
  void Bind();
  void Close();
  bool _bound = false;
};

}  // namespace kelvora
