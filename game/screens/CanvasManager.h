#pragma once
#include <array>
#include <functional>

#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include "game/screens/PanelEndGame.h"
#include "game/screens/PanelShop.h"
#include "game/screens/Panel_AdsBlock.h"
#include "game/screens/Panel_UnlockSkin.h"
#include "game/screens/panelInGame.h"

namespace kelvora {

// The screen holder: owns the references to every panel, reached as CanvasManager::ins. Lives in
// the Loading scene and is kept across scene loads (its object carries DontDestroy). On its
// first frame it starts the connectivity watch (ConnectivityWatch). It also hosts the two short
// panels the ad layer shows before an interstitial.
class CanvasManager : public engine::Component {
 public:
  using Action = std::function<void()>;

  // The live screen holder; set at creation.
  static inline engine::Ref<CanvasManager> ins;

  // The loading screen; active in the Loading scene from the start, hidden at its hand-over.
  engine::Ref<engine::GameObject> panelLoading;
  // Home screen (Panel_Home).
  engine::Ref<engine::GameObject> panelHome;
  // Settings, shown by the home screen's setting button.
  engine::Ref<engine::GameObject> panelSetting;
  // End-of-level controller; its Setup is called, its object is not activated by code.
  engine::Ref<PanelEndGame> panelEndGame;
  // In-race overlay.
  engine::Ref<panelInGame> panelIngame;
  // "No network": raised by the connectivity watch and the loading screen; closed only by
  // ClosePanelNetwork once the network is back.
  engine::Ref<engine::GameObject> panelNetwork;
  // End-of-level skin offer.
  engine::Ref<Panel_UnlockSkin> panelUnlockSkin;
  engine::Ref<PanelShop> panelShop;
  // Shown before an interstitial: the splash (ShowAdsSplash) and the countdown (ShowAdsWarning).
  engine::Ref<Panel_AdsBlock> objAdsSplash;
  engine::Ref<Panel_AdsBlock> objAdsWarning;
  // Rating panel; not opened by code.
  engine::Ref<engine::GameObject> panelRate;
  // The ad notice raised at the end of a level; a second slot no code uses.
  engine::Ref<engine::GameObject> panelAdsPopup;
  engine::Ref<engine::GameObject> panelAdsPopup_2;
  // "You lost": shown by the end of a lost level over the winner's pose, hidden with it. Kept
  // here because the end-of-level controller's own object stays hidden.
  engine::Ref<engine::GameObject> lossBanner;
  // Seconds counted by the connectivity watch; read by nothing.
  int _countTime = 0;

  static void reflect(engine::Reflector& r) {
    r.field("panelLoading", &CanvasManager::panelLoading);
    r.field("panelHome", &CanvasManager::panelHome);
    r.field("panelSetting", &CanvasManager::panelSetting);
    r.field("panelEndGame", &CanvasManager::panelEndGame);
    r.field("panelIngame", &CanvasManager::panelIngame);
    r.field("panelNetwork", &CanvasManager::panelNetwork);
    r.field("panelUnlockSkin", &CanvasManager::panelUnlockSkin);
    r.field("panelShop", &CanvasManager::panelShop);
    r.field("objAdsSplash", &CanvasManager::objAdsSplash);
    r.field("objAdsWarning", &CanvasManager::objAdsWarning);
    r.field("panelRate", &CanvasManager::panelRate);
    r.field("panelAdsPopup", &CanvasManager::panelAdsPopup);
    r.field("panelAdsPopup_2", &CanvasManager::panelAdsPopup_2);
    r.field("lossBanner", &CanvasManager::lossBanner);
    r.field("_countTime", &CanvasManager::_countTime);
  }

  void Awake() override;
  // Starts the connectivity watch.
  void Start() override;
  // Writes the trace's `panel` record for every panel shown or hidden since the last frame.
  void LateUpdate() override;

  // Shows the splash; waitTime seconds of game time later (a task of this holder) hides it and
  // runs c.
  void ShowAdsSplash(Action c, float waitTime);
  // Shows the countdown panel and starts its countdown; waitTime seconds of game time later
  // hides it and runs c.
  void ShowAdsWarning(Action c, float waitTime);
  // The network panel's button. Does nothing while the network is unreachable; otherwise game
  // time runs at 1 again, the panel hides, and every ad format is asked to load again.
  void ClosePanelNetwork();
  // Called by the level controller when the main scene is ready; logs the rating level and the
  // level index as a warning, and opens nothing.
  void ShowRate();

  // Shows the network panel (the loading screen's network checks).
  void ShowPanelNetwork();

  // What the scene switch does after a level or on leaving a race: loads "Main" anew (at the end
  // of the frame), opens the home screen and hides the end-of-level controller's object.
  static void OpenHomeOverNewLevel();

 private:
  // Whether each panel was shown at the last look, in the order of TracePanels.
  static constexpr size_t kTracedPanels = 13;
  std::array<bool, kTracedPanels> _panelShown{};
  template <class Visit>
  void TracePanels(Visit&& visit);
};

}  // namespace kelvora
