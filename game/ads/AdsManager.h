#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

namespace kelvora {

// The ad layer's front that every screen calls: the pacing flags (remote configuration
// overwrites those marked "remote"), the interval timer and the rewarded-ad entry points. Lives
// in the Loading scene and is kept across scene loads; the first instance is the one reached.
class AdsManager : public engine::Component {
 public:
  // The first instance created (a second one stays unregistered).
  static inline engine::Ref<AdsManager> Instance;

  bool ENABLE_DEBUG = false;  // editor; no decision reads it
  // Test hook: when true the level controller builds no map and uses the one laid out in the
  // scene as it stands.
  bool IS_TEST_MAP = false;
  bool IS_SHOW_ADS_EDITOR = false;     // editor; no decision reads it
  bool IS_SHOW_IN_PLAY_HIT = true;     // only written to a log line when the player is hit
  int RateInLevel = 2;                 // remote "LEVEL_SHOW_RATE"; only written to a log line
  bool isSpamAds = true;               // remote "IS_SPAM"; while true no end-of-level interstitial popup
  bool splash_show_ads = false;        // remote; an interstitial is preceded by the 1 s ad splash
  bool popup_show_ads = true;          // remote; no decision reads it
  bool show_collap_ad = true;          // remote; read only by MediationManager::ShowBanner
  int64_t time_reload_collap_ad = 30;  // seconds between collapsible banner reloads
  float _timeInter = 0;                // scaled seconds since the last finished interstitial
  float _timeCollectGc = 0;            // returns to 0 each time it reaches 10 s; read by nothing
  // Name of the stored key that SetAdResume writes.
  std::string ad_resume_config = "ad_resume_config";
  bool AOA_IsShow = true;     // remote "show_open_ads"; permits the app-open ad
  bool isShowingAds = false;  // while true the player's control ignores touches

  static void reflect(engine::Reflector& r) {
    r.field("ENABLE_DEBUG", &AdsManager::ENABLE_DEBUG);
    r.field("IS_TEST_MAP", &AdsManager::IS_TEST_MAP);
    r.field("IS_SHOW_ADS_EDITOR", &AdsManager::IS_SHOW_ADS_EDITOR);
    r.field("IS_SHOW_IN_PLAY_HIT", &AdsManager::IS_SHOW_IN_PLAY_HIT);
    r.field("RateInLevel", &AdsManager::RateInLevel);
    r.field("isSpamAds", &AdsManager::isSpamAds);
    r.field("splash_show_ads", &AdsManager::splash_show_ads);
    r.field("popup_show_ads", &AdsManager::popup_show_ads);
    r.field("show_collap_ad", &AdsManager::show_collap_ad);
    r.field("time_reload_collap_ad", &AdsManager::time_reload_collap_ad);
    r.field("ad_resume_config", &AdsManager::ad_resume_config);
    r.field("AOA_IsShow", &AdsManager::AOA_IsShow);
    r.field("isShowingAds", &AdsManager::isShowingAds);
  }

  // Registers the first instance, keeps it across scene loads, gives the attribution platform
  // its host, and resets the timers and the stored ad keys.
  void Awake() override;
  // _timeInter grows by the frame's scaled time step.
  void Update() override;

  // Stores 1 (allowed) or 0 under ad_resume_config: whether an ad may show when the
  // application resumes. The level controller allows it whenever a level is prepared.
  void SetAdResume(bool isShowAdResume);

  // Asks for an interstitial under the pacing rules. `callback` is never run (no caller waits
  // for the ad). isSpam: the 5 s warning countdown first (and the splash when splash_show_ads),
  // with no reset of the interval. resume (the return from the background): shown only when at
  // least 3 s of game time have passed since the last reset, with no reset. Otherwise (the
  // normal path): "af_inters_ad_eligible" is sent, and the ad (after the 1 s splash when
  // splash_show_ads) is asked for once _timeInter has reached the stored "inter_time"; when it
  // closes, fails or is not loaded, _timeInter and "ads_show_resume" return to 0.
  void ShowInterstitial(std::function<void()> callback, bool resume, bool isSpam);

  // A rewarded ad is loaded. Callers also check the network before offering one.
  bool IsRewardReady() const;
  // Shows a rewarded ad; `callback` runs once, after the ad closed, only if it granted its reward.
  void ShowReward(std::function<void()> callback);

  // Seconds of the warning countdown and of the splash before an interstitial, and the least
  // interval before a resume interstitial.
  static constexpr float kWarningSeconds = 5;
  static constexpr float kSplashSeconds = 1;
  static constexpr float kResumeInterval = 3;

 private:
  // Asks the mediation wrapper for the interstitial (no placement); onFinish may be empty.
  static void RequestInterstitial(std::function<void()> onFinish);
};

}  // namespace kelvora
