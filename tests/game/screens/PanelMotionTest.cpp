#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"

#include "game/screens/PanelShop.h"
#include "game/screens/Panel_Rate.h"
#include "game/ui/PanelMotion.h"

#include "tests/support/ShippedGameFixture.h"

namespace kelvora::test {
namespace {

using PanelMotionTest = ShippedGameFixture;

// The shipped settings panel opens with motion, in real time: with the game paused it fades in
// and its box grows to full size within the motion's length.
TEST_F(PanelMotionTest, ThePanelFadesAndGrowsInEvenWhileTheGameIsPaused) {
  Launch();
  ASSERT_TRUE(Tap("Canvas/PanelHome/BtnSetting"));
  engine::GameObject* panel = holder().panelSetting.get();
  ASSERT_TRUE(active(panel));
  auto* motion = panel->GetComponent<PanelMotion>();
  ASSERT_TRUE(motion && motion->group && motion->box);
  EXPECT_LT(motion->group->alpha(), 1.0f);
  EXPECT_LT(motion->box->localScale().x, 1.0f);

  engine::Time::setTimeScale(0);
  rt->RunFor(motion->seconds + 0.1);
  engine::Time::setTimeScale(1);
  EXPECT_FLOAT_EQ(motion->group->alpha(), 1.0f);
  EXPECT_FLOAT_EQ(motion->box->localScale().x, 1.0f);
}

struct CloseCase {
  const char* name;
  std::vector<std::string> open;  // taps that open it
  std::string close;              // the tap that closes it
  std::string inside;             // a control of the panel
  std::string below;              // a control under it that a finger reaches once it closes ("": none)
};

class PanelCloseTest : public ShippedGameFixture, public ::testing::WithParamInterface<CloseCase> {
 protected:
  // The panel's object as the holder names it once open.
  engine::GameObject* Panel(const std::string& name) {
    if (name == "settings") return holder().panelSetting.get();
    if (name == "shop") return holder().panelShop ? holder().panelShop->gameObject() : nullptr;
    return holder().panelRate.get();
  }
};

const std::string kRate = "[PopupManager]/Container/PanelRate/Box/";

// Closing, every kind of panel is gone for the player at once (nothing of it takes a press,
// the screen below does where nothing else covers it) while its picture shrinks and fades in
// real time; then it is off (or, a popup, removed).
TEST_P(PanelCloseTest, ClosesAtOnceForTapsThenShrinksAndFadesOutInRealTime) {
  const CloseCase c = GetParam();
  Launch();
  for (const std::string& tap : c.open) {
    ASSERT_TRUE(Tap(tap)) << tap;
    rt->RunFor(0.4);  // past the opening
  }
  engine::Ref<engine::GameObject> panel = Panel(c.name);
  ASSERT_TRUE(panel && active(panel.get()));
  ASSERT_TRUE(Reachable(c.inside));
  auto* group = panel->GetComponent<engine::CanvasGroup>();
  ASSERT_TRUE(group);

  engine::Time::setTimeScale(0);
  ASSERT_TRUE(Tap(c.close));
  EXPECT_FALSE(active(panel.get()));
  EXPECT_FALSE(Reachable(c.inside));
  if (!c.below.empty()) {
    EXPECT_TRUE(Reachable(c.below));
  }
  ASSERT_TRUE(panel && panel->activeInHierarchy()) << "still on screen, on its way out";
  EXPECT_GT(group->alpha(), 0.0f);
  EXPECT_LT(group->alpha(), 1.0f);
  auto* motion = panel->GetComponent<PanelMotion>();
  const engine::Transform* shrinking = motion ? motion->box.get() : panel->transform();
  EXPECT_LT(shrinking->localScale().x, 1.0f);

  rt->RunFor(0.3);
  engine::Time::setTimeScale(1);
  EXPECT_TRUE(!panel || !panel->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Panels, PanelCloseTest,
    ::testing::Values(CloseCase{"settings",
                                {"Canvas/PanelHome/BtnSetting"},
                                "Canvas/PanelSetting/Box/BtnClose",
                                "Canvas/PanelSetting/Box/Sound/BtnSound",
                                "Canvas/PanelHome/BtnStart"},
                      CloseCase{"shop",
                                {"Canvas/PanelHome/BtnShop"},
                                "Canvas/PanelShop/BtnClose",
                                "Canvas/PanelShop/BtnClose",
                                "Canvas/PanelHome/BtnShop"},
                      // The popup framework's own hide clip; its backdrop keeps the settings below covered
                      // until the popup is removed.
                      CloseCase{"rating",
                                {"Canvas/PanelHome/BtnSetting", "Canvas/PanelSetting/Box/BtnRate"},
                                kRate + "BtnClose",
                                kRate + "BtnRate",
                                ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A panel opened again while it is on its way out ends open, whole and taking presses, and its
// motion does not switch it off afterwards.
TEST_F(PanelMotionTest, APanelOpenedAgainWhileClosingEndsOpen) {
  struct Case {
    const char* open;
    const char* close;
    const char* inside;
    bool settings;
  };
  for (const Case& c :
       {Case{"Canvas/PanelHome/BtnSetting", "Canvas/PanelSetting/Box/BtnClose",
             "Canvas/PanelSetting/Box/Sound/BtnSound", true},
        Case{"Canvas/PanelHome/BtnShop", "Canvas/PanelShop/BtnClose", "Canvas/PanelShop/BtnClose", false}}) {
    SCOPED_TRACE(c.open);
    Launch();
    ASSERT_TRUE(Tap(c.open));
    rt->RunFor(0.4);
    engine::GameObject* panel = c.settings ? holder().panelSetting.get() : holder().panelShop->gameObject();
    auto* motion = panel->GetComponent<PanelMotion>();
    ASSERT_TRUE(Tap(c.close));
    ASSERT_TRUE(motion->closing());
    ASSERT_TRUE(Tap(c.open));  // the home screen's button, reachable under the closing panel
    EXPECT_TRUE(active(panel));
    rt->RunFor(0.5);
    EXPECT_TRUE(active(panel));
    EXPECT_FLOAT_EQ(motion->group->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(motion->box->localScale().x, 1.0f);
    EXPECT_TRUE(Reachable(c.inside));
  }
}

}  // namespace
}  // namespace kelvora::test
