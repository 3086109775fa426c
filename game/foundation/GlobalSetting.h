#pragma once
#include "game/foundation/SceneSingleton.h"

namespace kelvora {

// The application-wide settings object. Exactly one lives for the whole application: it keeps
// itself across scene loads, and any later one (a reloaded first scene brings another) removes
// its own object at creation, so the first keeps its values.
class GlobalSetting : public SceneSingleton<GlobalSetting> {
 public:
  // Stored integer that decides canShowAds; 1 (the default) allows ads.

  // Read from the settings store at creation; true when "show_ads" is 1.
  bool canShowAds = true;
  // Editor value: while true the touch framework ends the current gesture every frame.
  bool isShowPopup = false;

  static void reflect(engine::Reflector& r) {
    SceneSingleton::reflect(r);
    r.field("canShowAds", &GlobalSetting::canShowAds);
    r.field("isShowPopup", &GlobalSetting::isShowPopup);
  }

  // Replaces the base creation step with the one-per-application step.
  void Awake() override;
};

}  // namespace kelvora
