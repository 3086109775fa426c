#pragma once
#include <functional>

#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/profile/PlayerSkin.h"

namespace kelvora {

// The end-of-level skin offer, as far as the end-of-level screen needs it: shown with the skin
// on offer and the action to run when it closes; the decline button (objNoThanks, a Button)
// appears after kDeclineDelay seconds of game time and closes it. Taking the skin for a
// rewarded ad, with its preview, comes with the skin shop.
class Panel_UnlockSkin : public engine::Component {
 public:
  static constexpr float kDeclineDelay = 2.0f;

  engine::Ref<engine::GameObject> objNoThanks;
  // Shows which skin is on offer ("Skin 3").
  engine::Ref<engine::Text> txtSkin;
  PlayerSkin skinId = PlayerSkin::Skin_0;
  std::function<void()> _action;

  static void reflect(engine::Reflector& r) {
    r.field("objNoThanks", &Panel_UnlockSkin::objNoThanks)
        .field("txtSkin", &Panel_UnlockSkin::txtSkin)
        .field("skinId", &Panel_UnlockSkin::skinId);
  }

  void OnShow(std::function<void()> c, PlayerSkin skin);
  // The decline button: hides the offer and runs its action.
  void BtnNoThanks();

 private:
  void Bind();
  bool _bound = false;
};

}  // namespace kelvora
