#include "game/support/CanvasAutoScale.h"

#include <gtest/gtest.h>

#include "game/screens/CanvasManager.h"
#include "tests/support/RealGame.h"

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
  RealGame game;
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
  RealGame game;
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

}  // namespace
}  // namespace kelvora::test
