#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include "game/ads/HouseAdOverlay.h"
#include "game/popups/PopupManager.h"
#include "game/screens/CanvasManager.h"
#include "game/support/CanvasAutoScale.h"

#include "tests/support/ShippedGame.h"

namespace kelvora::test {
namespace {

struct ScreenCase {
  int width, height;
  float match;  // what the screens' canvas matches: 1 height, 0 width
};

// The shipped screens on phones of several shapes: up to 2 : 1 they match the reference height;
// taller, the width, so the home screen's controls stay whole on the screen.
class TallScreens : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(TallScreens, KeepTheHomeScreenWhole) {
  const ScreenCase c = GetParam();
  ShippedGame game;
  engine::Input::SetScreenSize(c.width, c.height);
  game.BootToHome();
  ASSERT_TRUE(CanvasManager::ins);
  EXPECT_FLOAT_EQ(CanvasManager::ins->GetComponent<engine::Canvas>()->matchWidthOrHeight, c.match);
  for (const char* path : {"Canvas/PanelHome/BtnStart", "Canvas/PanelHome/BtnSetting", "Canvas/PanelHome/BtnShop",
                           "Canvas/PanelHome/BtnAddSize"}) {
    engine::GameObject* go = game.rt.world().Find(path);
    ASSERT_TRUE(go) << path;
    engine::UiPlacement at;
    ASSERT_TRUE(engine::UiSystem::Current()->Locate(*go, at));
    glm::vec2 lo, hi;
    at.ScreenBounds(lo, hi);
    EXPECT_GE(lo.x, -0.5f) << path << " is cut at the left";
    EXPECT_LE(hi.x, float(c.width) + 0.5f) << path << " is cut at the right";
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, TallScreens,
                         ::testing::Values(ScreenCase{540, 960, 1}, ScreenCase{1080, 2160, 1}, ScreenCase{540, 1200, 0},
                                           ScreenCase{1080, 2400, 0}));

// A desktop window that is made taller than 2 : 1 switches over on the next frame, and back.
TEST(TallScreens, AResizedWindowSwitchesOver) {
  ShippedGame game;
  game.BootToHome();
  engine::Canvas* canvas = CanvasManager::ins->GetComponent<engine::Canvas>();
  EXPECT_FLOAT_EQ(canvas->matchWidthOrHeight, 1);
  engine::Input::SetScreenSize(540, 1300);
  game.rt.Frame();
  EXPECT_FLOAT_EQ(canvas->matchWidthOrHeight, 0);
  engine::Input::SetScreenSize(540, 960);
  game.rt.Frame();
  EXPECT_FLOAT_EQ(canvas->matchWidthOrHeight, 1);
}

// The canvases over the screens scale as the screens do: on a 540 x 1200 phone the house ads
// (the full-screen ad and the banner, opened tall) and the popup canvas match the width, and no
// text or button of theirs runs off either side.
TEST(TallScreens, KeepTheHouseAdsAndPopupsWhole) {
  constexpr int kWidth = 540, kHeight = 1200;
  ShippedGame game;
  engine::Input::SetScreenSize(kWidth, kHeight);
  game.BootToHome();
  HouseAdOverlay* ads = game.rt.world().FindObjectOfType<HouseAdOverlay>();
  PopupSystem::PopupManager* popups = PopupSystem::PopupManager::Instance();
  ASSERT_TRUE(ads && popups);
  for (engine::GameObject* root : {ads->gameObject(), popups->gameObject()}) {
    auto* canvas = root->GetComponent<engine::Canvas>();
    ASSERT_TRUE(canvas) << root->name();
    EXPECT_FLOAT_EQ(canvas->matchWidthOrHeight, 0) << root->name();
  }
  // Everything the ads show, laid out at once (the overlay, which follows the service, would hide
  // it again at the next frame).
  ads->objFullScreen->SetActive(true);
  ads->objBanner->SetActive(true);
  ads->objBannerExpanded->SetActive(true);
  std::vector<engine::Text*> texts;
  std::vector<engine::Button*> buttons;
  game.rt.world().FindObjectsOfType<engine::Text>(texts);
  game.rt.world().FindObjectsOfType<engine::Button>(buttons);
  std::vector<engine::GameObject*> shown;
  for (engine::Text* t : texts) shown.push_back(t->gameObject());
  for (engine::Button* b : buttons) shown.push_back(b->gameObject());
  int checked = 0;
  for (engine::GameObject* go : shown) {
    bool underAds = false;
    for (engine::Transform* t = go->transform(); t; t = t->parent()) underAds |= t == ads->transform();
    if (!underAds || !go->activeInHierarchy()) continue;
    engine::UiPlacement at;
    ASSERT_TRUE(engine::UiSystem::Current()->Locate(*go, at)) << go->name();
    glm::vec2 lo, hi;
    at.ScreenBounds(lo, hi);
    EXPECT_GE(lo.x, -0.5f) << go->name() << " runs off the left";
    EXPECT_LE(hi.x, float(kWidth) + 0.5f) << go->name() << " runs off the right";
    ++checked;
  }
  EXPECT_GE(checked, 4);
}

}  // namespace
}  // namespace kelvora::test
