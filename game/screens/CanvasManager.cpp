/*
 * Shows and hides panels for the ad, network and level-end flows, and traces which of them are
 * open. The two ad panels share one pattern: show now, then hide and call back from a timer.
 * LateUpdate compares each traced panel with its state at the last look, kept by position in
 * _panelShown. OpenHomeOverNewLevel is static and finds the holder through ins, which Awake sets.
 */
#include "game/screens/CanvasManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/scene/World.h"

#include "game/ads/AOAManager.h"
#include "game/ads/AdsManager.h"
#include "game/ads/MediationManager.h"
#include "game/foundation/Timer.h"
#include "game/level/GameManager.h"
#include "game/network/NetworkState.h"
#include "game/screens/ConnectivityWatch.h"
#include "game/support/Const.h"
#include "game/ui/PanelMotion.h"

namespace kelvora {

ENGINE_COMPONENT(CanvasManager);

void CanvasManager::Awake() { ins = this; }

void CanvasManager::Start() { StartRoutine(ConnectivityWatch::Run(this)); }

// A panel's place in this order is its index in _panelShown. The 13 visits match the 13 slots of
// kTracedPanels, so a panel added here needs that constant raised too, or LateUpdate writes past
// the array.
template <class Visit>
void CanvasManager::TracePanels(Visit&& visit) {
  // Some panels are held as objects and others as components; this brings both to an object
  // pointer, null for an unset component.
  auto object = [](const auto& ref) -> engine::GameObject* {
    if constexpr (std::is_same_v<std::decay_t<decltype(ref)>, engine::Ref<engine::GameObject>>)
      return ref.get();
    else
      return ref ? ref->gameObject() : nullptr;
  };
  visit("panelLoading", object(panelLoading));
  visit("panelHome", object(panelHome));
  visit("panelSetting", object(panelSetting));
  visit("panelEndGame", object(panelEndGame));
  visit("panelIngame", object(panelIngame));
  visit("panelNetwork", object(panelNetwork));
  visit("panelUnlockSkin", object(panelUnlockSkin));
  visit("panelShop", object(panelShop));
  visit("objAdsSplash", object(objAdsSplash));
  visit("objAdsWarning", object(objAdsWarning));
  visit("panelRate", object(panelRate));
  visit("panelAdsPopup", object(panelAdsPopup));
  visit("panelAdsPopup_2", object(panelAdsPopup_2));
}

void CanvasManager::LateUpdate() {
  // Followed with or without a trace, so a trace opened later records changes, not the state.
  size_t i = 0;
  TracePanels([this, &i](const char* field, engine::GameObject* panel) {
    const bool shown = PanelMotion::IsOpen(panel);
    if (shown != _panelShown[i])
      if (auto r = engine::Trace::Begin("panel")) r.Str("name", field).Bool("shown", shown);
    // Stored only after the comparison. The slots start false, so a panel already open at the
    // first look counts as a change.
    _panelShown[i++] = shown;
  });
}

void CanvasManager::ShowAdsSplash(Action c, float waitTime) {
  if (objAdsSplash) objAdsSplash->gameObject()->SetActive(true);
  // The task keeps its own reference and tests it when it fires, as the panel may be gone by then.
  // c runs even without a panel, so the caller's flow goes on.
  engine::Ref<Panel_AdsBlock> splash = objAdsSplash;
  Timer::Schedule(this, waitTime, [splash, c = std::move(c)] {
    if (splash) splash->gameObject()->SetActive(false);
    if (c) c();
  });
}

void CanvasManager::ShowAdsWarning(Action c, float waitTime) {
  if (objAdsWarning) {
    objAdsWarning->gameObject()->SetActive(true);
    objAdsWarning->Cooldown();
  }
  engine::Ref<Panel_AdsBlock> warning = objAdsWarning;
  Timer::Schedule(this, waitTime, [warning, c = std::move(c)] {
    if (warning) warning->gameObject()->SetActive(false);
    if (c) c();
  });
}

void CanvasManager::ClosePanelNetwork() {
  if (!NetworkState::IsReachable()) return;
  engine::Time::setTimeScale(1);
  PanelMotion::Close(panelNetwork.get());
  if (MediationManager* mediation = MediationManager::ins.get()) {
    mediation->LoadBanner();
    mediation->LoadInterstitial();
    mediation->LoadRewardedAd();
  }
  if (AOAManager* aoa = AOAManager::ins.get()) aoa->LoadAd();
}

void CanvasManager::ShowRate() {
  const int rateInLevel = AdsManager::Instance ? AdsManager::Instance->RateInLevel : 0;
  const int level = GameManager::ins ? GameManager::ins->level : 0;
  engine::Log::Warning(std::to_string(rateInLevel) + " " + std::to_string(level));
}

void CanvasManager::OpenHomeOverNewLevel() {
  engine::World::Current()->LoadScene(Const::SCENE_MAIN);
  CanvasManager* holder = ins.get();
  if (!holder) return;
  if (holder->panelHome) holder->panelHome->SetActive(true);
  if (holder->panelEndGame) {
    // The banner is a separate object of the holder, so hiding the controller's object alone would
    // leave it on screen.
    holder->panelEndGame->HideLossBanner();
    holder->panelEndGame->gameObject()->SetActive(false);
  }
}

void CanvasManager::ShowPanelNetwork() { PanelMotion::Open(panelNetwork.get()); }

}  // namespace kelvora
