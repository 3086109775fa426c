#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "game/screens/panelInGame.h"
#include "tests/game/screens/ShippedGameFixture.h"

namespace kelvora::test {
namespace {

using KickScoreTest = ShippedGameFixture;

// The in-race overlay's score box as the shipped templates build it: it pops in with the
// score and the coins won, and its counter runs from the coins before the kick to the total.
TEST_F(KickScoreTest, TheScoreBoxPopsInAndTheCounterCountsUp) {
  Launch([] { StoreProfile(R"({"coinCollected":1234,"skinUsed":0,"skinCollected":[0]})"); });
  ASSERT_TRUE(Tap("Canvas/PanelHome/BtnStart"));
  panelInGame& overlay = *holder().panelIngame;
  ASSERT_TRUE(active(overlay.gameObject()));
  ASSERT_TRUE(overlay.scoreBox && overlay.txtScore && overlay.txtGain && overlay.txtCoins);
  EXPECT_FALSE(active(overlay.scoreBox.get())) << "hidden until the kick";

  overlay.ShowScore(7, 700, 1234);
  rt->RunFor(0.1);
  EXPECT_TRUE(active(overlay.scoreBox.get()));
  EXPECT_LT(overlay.scoreBox->transform()->localScale().x, 1.0f) << "still popping in";
  EXPECT_EQ(overlay.txtScore->text, "SCORE 7");
  EXPECT_EQ(overlay.txtGain->text, "+700");
  EXPECT_EQ(overlay.txtCoins->text, "1234") << "the counter waits for the pop";

  rt->RunFor(panelInGame::kCountDelay + 0.3);
  const int midway = std::stoi(overlay.txtCoins->text);
  EXPECT_GT(midway, 1234);
  EXPECT_LT(midway, 1934);

  rt->RunFor(panelInGame::kCountSeconds);
  EXPECT_EQ(overlay.txtCoins->text, "1934");
  EXPECT_FLOAT_EQ(overlay.scoreBox->transform()->localScale().x, 1.0f);
}

}  // namespace
}  // namespace kelvora::test

namespace kelvora::test {
namespace {

// On the first island the snow bar compares the player's small ball with the first crossing's
// price: shown, far from full, in the colour for "not enough yet".
TEST_F(KickScoreTest, TheSnowBarComparesTheBallWithTheCrossingAhead) {
  Launch();
  ASSERT_TRUE(Tap("Canvas/PanelHome/BtnStart"));
  rt->RunFor(0.2);
  panelInGame& overlay = *holder().panelIngame;
  ASSERT_TRUE(overlay.snowBar && overlay.snowFill && overlay.snowFillImage);
  EXPECT_TRUE(active(overlay.snowBar.get()));
  const float share = overlay.snowFill->anchorMax.x;
  EXPECT_GE(share, 0.0f);
  EXPECT_LT(share, 0.5f) << "a fresh ball does not pay for the first deck";
  EXPECT_EQ(overlay.snowFillImage->color, overlay.shortColor);
}

}  // namespace
}  // namespace kelvora::test
