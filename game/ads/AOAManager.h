#pragma once
#include <cstdint>
#include <string>

#include "game/ads/AdConfig.h"
#include "game/foundation/SceneSingleton.h"

namespace kelvora {

// Keeps one app-open ad loaded, shows it during the loading screen, and notes when the
// application goes to the background, for the resume decision.
class AOAManager : public SceneSingleton<AOAManager> {
 public:
  std::string AD_UNIT_ID;      // the app-open unit (configuration)
  bool ad = false;             // an app-open ad is loaded
  bool isShowingAd = false;    // on screen, or closed less than 3 s ago
  int64_t switchAppsTime = 0;  // local clock seconds when the application last went to the background
  bool dropAOA = false;        // read by nothing
  bool _isGameStared = false;  // never set

  // True exactly when an app-open ad is loaded.
  static bool IsAdAvailable();

  void Awake() override;
  // Initializes the ad service, then loads.
  void Setup();
  // Drops a loaded ad and loads the next; a failed load is tried again every second.
  void LoadAd();
  // Shows the loaded ad when none is showing and AdsManager permits app-open ads; sends "af_AOA".
  void ShowAdIfAvailable();

  // Background: remember when. Return: no resume ad when remote configuration did not allow it,
  // after a trip of 2 s or less, or when coming back from one of the game's own full-screen ads.
  void OnApplicationPause(bool paused) override;

 private:
  void RegisterCallbacks();
  AdConfig _config;
};

}  // namespace kelvora
