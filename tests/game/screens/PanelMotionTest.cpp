#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/PanelMotion.h"
#include "tests/game/screens/ShippedGameFixture.h"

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

}  // namespace
}  // namespace kelvora::test
