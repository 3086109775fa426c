/*
 * Runs the home screen as a thin layer over the stored keys, the player's profile and the level
 * controller. Counters are redrawn from the store and the profile when the screen is enabled, when
 * a level is reloaded, and when the per-frame check sees that stored progress was taken up late.
 * Starting a race has one path, BtnStart, reached by the button, by the Enter key and by the
 * reward of the bigger ball. Managers are looked up at each use, so a missing one makes the action
 * do less instead of failing.
 */
#include "game/screens/Panel_Home.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"

#include "game/ads/AdsManager.h"
#include "game/ads/BannerAdManager.h"
#include "game/audio/SoundController.h"
#include "game/audio/VibrationsManager.h"
#include "game/foundation/StoredKeys.h"
#include "game/lang/GameLanguage.h"
#include "game/level/GameManager.h"
#include "game/network/NetworkState.h"
#include "game/profile/DataManager.h"
#include "game/racers/CharacterBase.h"
#include "game/screens/CanvasManager.h"
#include "game/ui/PanelMotion.h"

namespace kelvora {

ENGINE_COMPONENT(Panel_Home);

namespace {
void Bind(const engine::Ref<engine::Button>& button, std::function<void()> handler) {
  if (button) button->onClick.AddListener(std::move(handler));
}
}  // namespace

void Panel_Home::Awake() {
  Bind(btnStart, [this] { BtnStart(); });
  Bind(btnSetting, [this] { BtnSetting(); });
  Bind(btnShop, [this] { BtnShop(); });
  Bind(btnAddSize, [this] { BtnAddSize(); });
  Bind(btnNextLv, [this] { NextLv(); });
  Bind(btnPreLv, [this] { PreLv(); });
  Bind(btnResetLv, [this] { ResetLv(); });
  Bind(btnLevel, [this] { LevelBadgeTap(); });
  if (txtPlayerName) txtPlayerName->onValueChanged.AddListener([this](const std::string& text) { OnChangeText(text); });
  if (!btnStart) engine::Log::Error("Panel_Home '" + name() + "': btnStart is not set; the race cannot be started");
}

void Panel_Home::OnEnable() {
  CanvasManager* holder = CanvasManager::ins.get();
  if (holder && holder->panelIngame) holder->panelIngame->gameObject()->SetActive(false);
  RefreshCounters();
  // Remembered right after the counters are drawn, so Update redraws them only for progress taken
  // up later.
  _storedProgressSeen = StoredKeys::StoredProgressTakenUp();
  if (objNotSaved) objNotSaved->SetActive(StoredKeys::CannotSave());
  if (txtPlayerName) txtPlayerName->SetText(StoredKeys::GetText(StoredKeys::PLAYER_NAME), false);
  if (BannerAdManager* banner = BannerAdManager::ins.get()) banner->LoadBannerAd();
}

void Panel_Home::RefreshCounters() {
  // The stored level, not the level controller's: the home screen may open before it reads it.
  if (txtLevel)
    txtLevel->setText(GameLanguage::Get("home.level") + std::to_string(StoredKeys::GetInt(StoredKeys::LEVEL) + 1));
  if (txtGold) txtGold->setText(DataManager::ins ? std::to_string(DataManager::ins->playerData.coinCollected) : "0");
}

void Panel_Home::Tap() {
  if (SoundController* sound = SoundController::ins.get()) sound->UI_Click();
  if (VibrationsManager* vibration = VibrationsManager::instance.get()) vibration->TriggerLightImpact();
}

// Runs at each change of the field, so the name is stored as it is typed and needs no confirming
// step. The label over the racer follows only when the level already has a player.
void Panel_Home::OnChangeText(const std::string& text) {
  StoredKeys::SetText(StoredKeys::PLAYER_NAME, text);
  if (GameManager* game = GameManager::ins.get(); game && game->player && game->player->txtName)
    game->player->txtName->text = text;
}

void Panel_Home::Update() {
  // The store can fail or come back during play: the notice and the counters follow it.
  if (objNotSaved && objNotSaved->activeSelf() != StoredKeys::CannotSave())
    objNotSaved->SetActive(StoredKeys::CannotSave());
  // The count is compared, not a flag, so each further take-up brings one more redraw. Without
  // this the counters would keep the values drawn before the progress arrived.
  if (const int taken = StoredKeys::StoredProgressTakenUp(); taken != _storedProgressSeen) {
    _storedProgressSeen = taken;
    RefreshCounters();
  }
  if (!engine::Input::GetKeyDown(engine::Key::Enter) || !btnStart) return;
  engine::UiSystem* ui = engine::UiSystem::Current();
  // An Enter that belongs to typing, such as ending the name, must not start the race; nor may one
  // pressed while the start button itself could not be tapped.
  if (!ui || ui->keysTyped() || !engine::UiSystem::IsTappable(*btnStart->gameObject())) return;
  BtnStart();
}

void Panel_Home::BtnStart() {
  Tap();
  if (GameManager* game = GameManager::ins.get())
    game->StartGame();
  else
    engine::Log::Warning("Panel_Home: no level controller yet; the race does not start");
  StoredKeys::SetInt(StoredKeys::PLAYED, 1);
}

void Panel_Home::BtnSetting() {
  Tap();
  if (CanvasManager* holder = CanvasManager::ins.get(); holder && holder->panelSetting)
    PanelMotion::Open(holder->panelSetting.get());
}

void Panel_Home::BtnShop() {
  Tap();
  if (CanvasManager* holder = CanvasManager::ins.get(); holder && holder->panelShop) holder->panelShop->OnShow();
}

// There is no tap feedback here: BtnStart gives it once the reward has come. The conditions are
// tested at the tap, and if one fails the tap does nothing.
void Panel_Home::BtnAddSize() {
  AdsManager* ads = AdsManager::Instance.get();
  if (!ads || !NetworkState::IsReachable() || !ads->IsRewardReady()) return;
  engine::Ref<Panel_Home> self(this);
  ads->ShowReward([self] {
    // The size is set before BtnStart, so the race begins with the bigger ball. It is set even
    // when this screen is gone by the time the reward arrives; only the start depends on the
    // screen.
    if (GameManager* game = GameManager::ins.get(); game && game->player) game->player->SetDefaultSnowSize(kAdSnowSize);
    if (self) self->BtnStart();
  });
}

void Panel_Home::ReloadLevel(int level) {
  // Stored before the scene is loaded and before the counters are redrawn, since RefreshCounters
  // reads the level back from the store.
  StoredKeys::SetInt(StoredKeys::LEVEL, level);
  engine::World::Current()->LoadScene(1);
  // The screen stays up over the new level; its counters follow the stored level.
  RefreshCounters();
}

void Panel_Home::NextLv() {
  if (GameManager* game = GameManager::ins.get()) ReloadLevel(game->level + 1);
}

void Panel_Home::PreLv() {
  GameManager* game = GameManager::ins.get();
  // At level 0 nothing happens, which keeps a negative index out of the store.
  if (game && game->level != 0) ReloadLevel(game->level - 1);
}

void Panel_Home::ResetLv() { ReloadLevel(0); }

// The window is measured from the first tap of a series, not between taps. Taps at 0, 0.4, 0.8,
// 1.2 and 1.6 s toggle the row on the fifth. If the fifth comes at 2.5 s instead, it starts a new
// series and counts as its first tap. Unscaled time keeps the window right while game time is
// stopped.
void Panel_Home::LevelBadgeTap() {
  const double now = engine::Time::unscaledTime();
  if (_badgeTaps == 0 || now - _firstBadgeTapAt > kRevealSeconds) {
    _badgeTaps = 0;
    _firstBadgeTapAt = now;
  }
  if (++_badgeTaps < kRevealTaps) return;
  // Reset after a toggle, so hiding the row again takes a full new series.
  _badgeTaps = 0;
  if (objTestLevels) objTestLevels->SetActive(!objTestLevels->activeSelf());
}

}  // namespace kelvora
