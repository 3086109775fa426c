#pragma once
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include "services/ads/AdTypes.h"

namespace kelvora {

// Draws the ads of a service that leaves the drawing to the game (the desktop's house ads): a
// full-screen panel with a countdown and a close button for the interstitial, rewarded and
// app-open ads, and the banner strip at the bottom, opened tall and collapsed by its button.
// With a service that draws its own ads it stays hidden. Lives on its own canvas, above every
// screen, in the Loading scene.
// A phone stops the game while a full-screen ad covers it; so does this overlay, by holding game
// time at 0 until the ad closes (and giving back the time scale it found, unless another writer
// changed it meanwhile).
class HouseAdOverlay : public engine::Component {
 public:
  engine::Ref<engine::GameObject> objFullScreen;
  engine::Ref<engine::Text> txtTitle;
  engine::Ref<engine::Text> txtCountdown;
  engine::Ref<engine::Button> btnClose;
  engine::Ref<engine::GameObject> objBanner;
  engine::Ref<engine::GameObject> objBannerExpanded;  // the tall part, shown until collapsed
  engine::Ref<engine::Button> btnCollapse;

  static void reflect(engine::Reflector& r) {
    r.field("objFullScreen", &HouseAdOverlay::objFullScreen);
    r.field("txtTitle", &HouseAdOverlay::txtTitle);
    r.field("txtCountdown", &HouseAdOverlay::txtCountdown);
    r.field("btnClose", &HouseAdOverlay::btnClose);
    r.field("objBanner", &HouseAdOverlay::objBanner);
    r.field("objBannerExpanded", &HouseAdOverlay::objBannerExpanded);
    r.field("btnCollapse", &HouseAdOverlay::btnCollapse);
  }

  void Awake() override;
  // Follows the service: what is on screen, and the seconds left of it.
  void Update() override;

 private:
  static void SetActive(const engine::Ref<engine::GameObject>& o, bool on);
  services::AdFormat _format = services::AdFormat::Interstitial;
  bool _showing = false;
  int _secondsShown = -1;  // the countdown's last text, so it is set only when it changes
  float _timeScaleBefore = 1;
};

}  // namespace kelvora
