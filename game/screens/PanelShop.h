#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include "game/profile/PlayerSkin.h"
#include "game/screens/ItemShop.h"

namespace kelvora {

// The skin shop, opened from the home screen in its place: every skin in a grid over the
// preview stage; owned skins are worn with a tap; a random locked skin is unlocked for
// kUnlockPrice coins or for a rewarded ad, through a short reel that hops a highlight over the
// locked cells before it lands.
class PanelShop : public engine::Component {
 public:
  // Coins an unlock costs when the skin registry does not say (its unlockPrice); the coin button
  // needs a balance above the price - 1.
  static constexpr int kUnlockPrice = 5000;
  static constexpr int kReelSteps = 15;
  static constexpr float kReelStepSeconds = 0.15f;  // game time

  engine::Ref<engine::Button> btnUnlockCoin;
  engine::Ref<engine::Button> btnUnlockAds;
  engine::Ref<engine::Button> btnClose;
  engine::Ref<engine::Text> txtGold;
  // "You own every skin": shown in place of the two unlock buttons once nothing is left to
  // unlock, so the shop says why there is nothing to press.
  engine::Ref<engine::GameObject> objAllOwned;
  // The grid's cells in skin order: cell i shows skin i.
  std::vector<engine::Ref<ItemShop>> listItem;

  static void reflect(engine::Reflector& r) {
    r.field("btnUnlockCoin", &PanelShop::btnUnlockCoin)
        .field("btnUnlockAds", &PanelShop::btnUnlockAds)
        .field("btnClose", &PanelShop::btnClose)
        .field("txtGold", &PanelShop::txtGold)
        .field("objAllOwned", &PanelShop::objAllOwned)
        .field("listItem", &PanelShop::listItem);
  }

  void Awake() override;

  void OnShow();
  // Every cell, then both unlock buttons by the rules: all owned, too few coins, no ad. While
  // the reel runs, both unlock buttons and the close button stay off whatever asked for the
  // refresh (wearing an owned skin does): the reel must land before anything else is bought.
  void RefreshShop();
  // The coin button (its argument is not used): pays and starts the reel. Nothing while a reel
  // runs: one payment, one reel.
  void UnlockRandom(bool b);
  void BtnUnlockAds();
  // The ad's reward: starts the reel without paying (after the running one, if any: an earned
  // reward is never lost).
  void AdsDone();
  // Nothing while the reel runs: the paid skin is given when it lands.
  void OnClose();

  bool reelRunning() const { return _reelRunning; }

 private:
  engine::Routine ie_UnlockRandom();
  void SetUnlockButtons(bool interactable);
  // Every skin owned: the note in place of the unlock buttons (which are also off); else the
  // buttons.
  void ShowAllOwned(bool allOwned);
  void ShowGold();
  void Bind();
  bool _bound = false;
  bool _reelRunning = false;
  int _rewardedReelsWaiting = 0;  // rewards earned while a reel ran
};

}  // namespace kelvora
