#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace kelvora {

// The home screen, over the level waiting to start: the level and coin counters, the player's
// name, the start button, settings, shop, a bigger ball for a rewarded ad, and the level test
// buttons. The buttons are bound to the Btn handlers when the screen is first shown. The test
// buttons are a developer's: hidden until the level badge is tapped kRevealTaps times in quick
// succession (again to hide them), so a player never meets them.
class Panel_Home : public engine::Component {
 public:
  // The rewarded bigger ball starts with the ball ten seconds of rolling give.
  static constexpr int kAdSnowSize = 10;
  static constexpr int kRevealTaps = 5;
  static constexpr double kRevealSeconds = 2.0;  // real time from the first tap to the last

  engine::Ref<engine::InputField> txtPlayerName;
  engine::Ref<engine::Text> txtLevel;
  engine::Ref<engine::Text> txtGold;

  engine::Ref<engine::Button> btnStart;
  engine::Ref<engine::Button> btnSetting;
  engine::Ref<engine::Button> btnShop;
  engine::Ref<engine::Button> btnAddSize;
  engine::Ref<engine::Button> btnNextLv;
  engine::Ref<engine::Button> btnPreLv;
  engine::Ref<engine::Button> btnResetLv;
  engine::Ref<engine::Button> btnLevel;           // the level badge
  engine::Ref<engine::GameObject> objTestLevels;  // the row of test buttons
  // "Progress cannot be saved": shown while something this run set is not in the store's file.
  engine::Ref<engine::GameObject> objNotSaved;

  static void reflect(engine::Reflector& r) {
    r.field("txtPlayerName", &Panel_Home::txtPlayerName)
        .field("txtLevel", &Panel_Home::txtLevel)
        .field("txtGold", &Panel_Home::txtGold)
        .field("btnStart", &Panel_Home::btnStart)
        .field("btnSetting", &Panel_Home::btnSetting)
        .field("btnShop", &Panel_Home::btnShop)
        .field("btnAddSize", &Panel_Home::btnAddSize)
        .field("btnNextLv", &Panel_Home::btnNextLv)
        .field("btnPreLv", &Panel_Home::btnPreLv)
        .field("btnResetLv", &Panel_Home::btnResetLv)
        .field("btnLevel", &Panel_Home::btnLevel)
        .field("objTestLevels", &Panel_Home::objTestLevels)
        .field("objNotSaved", &Panel_Home::objNotSaved);
  }

  void Awake() override;
  // Shown: hides the in-race overlay, fills the counters and the name, asks for the banner.
  void OnEnable() override;

  // Enter (or a game controller's A) starts the race as the start button does, while the button
  // could be pressed and no text is being typed.
  void Update() override;

  void BtnStart();
  void BtnSetting();
  void BtnShop();
  void BtnAddSize();
  void OnChangeText(const std::string& text);
  // Level test buttons: store the next, previous or first level index and load the main scene
  // at once, without the scene switch.
  void NextLv();
  void PreLv();
  void ResetLv();
  // A tap on the level badge: the last of kRevealTaps within kRevealSeconds shows or hides the
  // test buttons.
  void LevelBadgeTap();

 private:
  int _storedProgressSeen = 0;  // StoredKeys::StoredProgressTakenUp when the counters were last drawn
  static void Tap();
  void ReloadLevel(int level);
  void RefreshCounters();

  int _badgeTaps = 0;
  double _firstBadgeTapAt = 0;
};

}  // namespace kelvora
