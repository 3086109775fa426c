#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include "game/foundation/SceneSingleton.h"

namespace kelvora {

// The loading screen: brings the game up once per process and hands over to the home screen
// over a freshly loaded "Main". Lives in the Loading scene, kept across scene loads.
//
// Its routine, in order: wait for the screen holder; wait behind the network panel while
// offline; start the consent step (not waiting for it); start the step clock; fill the bar in
// 190 steps of 0.005; load the profile; the network check again; give remote configuration at
// most kRemoteWait seconds; wait until kAppOpenWait seconds have passed since the consent step
// or an app-open ad is ready; load "Main" in the background and show the app-open ad if
// permitted; fill the bar from 0.95 to 1 in six steps; wait for "Main"; hand over under the scene
// switch. A step lasts _timeScale seconds of game time: 0.01 while an app-open ad is ready,
// 0.035 otherwise, and at least one frame.
class Panel_Loading : public SceneSingleton<Panel_Loading> {
 public:
  static constexpr float kSlowStep = 0.035f;    // seconds per bar step without an app-open ad
  static constexpr float kFastStep = 0.01f;     // with one ready
  static constexpr int kFirstPhaseSteps = 190;  // 0 .. 0.945 by 0.005
  static constexpr float kFirstPhaseStep = 0.005f;
  static constexpr int kSecondPhaseFrom = 95;  // 0.95 .. 1 by 0.01
  static constexpr int kSecondPhaseTo = 100;
  static constexpr float kSecondPhaseStep = 0.01f;
  static constexpr float kRemoteWait = 5.0f;   // most game seconds given to remote configuration
  static constexpr float kAppOpenWait = 8.0f;  // game seconds since the consent step, unless an ad is ready

  engine::Ref<engine::Text> txtLoading;
  // The progress bar's fill; its fillAmount runs 0..1.
  engine::Ref<engine::Image> imgFill;
  // What a window rasterizes ahead while the bar fills (see PrepareTexts): the registry of the
  // bots' names, and the fonts the screens and the racers' name labels are drawn in.
  engine::TemplateRef botNames;
  std::vector<std::string> textFonts;
  // True once the hand-over to the home screen has happened (the banner waits for it).
  bool isLoadingDone = false;
  // The step clock runs (from the consent step on).
  bool _startCount = false;
  // Seconds of game time since the consent step was started.
  float _countTime = 0;
  // Length of one bar step in seconds of game time.
  float _timeScale = kSlowStep;

  static void reflect(engine::Reflector& r) {
    SceneSingleton::reflect(r);
    r.field("txtLoading", &Panel_Loading::txtLoading)
        .field("imgFill", &Panel_Loading::imgFill)
        .field("botNames", &Panel_Loading::botNames)
        .field("textFonts", &Panel_Loading::textFonts)
        .field("isLoadingDone", &Panel_Loading::isLoadingDone)
        .field("_timeScale", &Panel_Loading::_timeScale);
  }

  void OnEnable() override;
  // Runs the step clock.
  void Update() override;

  // The bar's fill, 0 when it has none.
  float fillAmount() const { return imgFill ? imgFill->fillAmount : 0; }

 private:
  engine::Routine ie_Loading();
  engine::Routine ie_LoadingText();
  engine::Routine ie_WaitForNetwork();
  void StartConsent();
  // Queues the glyphs of what the level and its screens show first (every text of the current
  // language, the bots' and the player's names, digits) in every font they may be drawn in, so
  // a window rasterizes them on the loading screen's frames (Font::Prepare) rather than all on
  // the level's first frame. Headless runs only queue them.
  void PrepareTexts();
  void HandOver();
  void SetFill(float amount);

  // Set by the remote-configuration time-out task.
  bool _remoteWaitOver = false;
  std::shared_ptr<engine::SceneLoadOperation> _loadMain;
};

}  // namespace kelvora
