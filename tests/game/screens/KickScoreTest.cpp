#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"

#include "game/autoplay/AutoPilot.h"
#include "game/profile/DataManager.h"
#include "game/racers/ScoreWin.h"
#include "game/screens/panelInGame.h"
#include "game/ui/CoinFlight.h"

#include "tests/support/ShippedGameFixture.h"

namespace kelvora::test {
namespace {

using KickScoreTest = ShippedGameFixture;

// The end of a won level as a player sees it: the pilot plays the first level of the shipped
// game. Once the ball stops, the score box pops in with the score and the coins won, and coin
// pictures fly into its counter, which steps up once per landing from the coins before the kick
// to the new balance; all of it before the level's end takes the overlay away, and the coins
// are paid as ever.
TEST_F(KickScoreTest, CoinsFlyIntoTheCounterWhichStepsUpToTheBalanceBeforeTheOverlayGoes) {
  Launch([] { StoreProfile(R"({"coinCollected":1234,"skinUsed":0,"skinCollected":[0]})"); });
  AutoPilot::Install(*rt, {}, [](const LevelResult&) {});
  panelInGame& overlay = *holder().panelIngame;
  ASSERT_TRUE(overlay.scoreBox && overlay.txtScore && overlay.txtGain && overlay.txtCoins && overlay.coinFlight);
  const CoinFlight& flight = *overlay.coinFlight;
  bool raced = false;
  for (int f = 0; f < 60 * 120 && !active(overlay.scoreBox.get()); ++f) {
    rt->Frame();
    raced = raced || active(overlay.gameObject());
  }
  ASSERT_TRUE(raced);
  ASSERT_TRUE(active(overlay.scoreBox.get())) << "no kick within two minutes";
  EXPECT_LT(overlay.scoreBox->transform()->localScale().x, 1.0f) << "popping in";
  const int zone = ScoreWin::score;
  const int won = zone * 100;
  const int before = DataManager::ins->playerData.coinCollected;  // with the coins picked up on the way
  EXPECT_GE(before, 1234);
  EXPECT_EQ(overlay.txtScore->text, "SCORE " + std::to_string(zone));
  EXPECT_EQ(overlay.txtGain->text, "+" + std::to_string(won));

  std::vector<int> counted{std::stoi(overlay.txtCoins->text)};
  size_t mostInFlight = 0;
  int framesAtTotal = 0;
  while (active(overlay.gameObject())) {
    size_t inFlight = 0;
    for (const auto& coin : flight.coins) inFlight += coin && coin->gameObject()->activeInHierarchy() ? 1 : 0;
    mostInFlight = std::max(mostInFlight, inFlight);
    const int shown = std::stoi(overlay.txtCoins->text);
    if (shown != counted.back()) counted.push_back(shown);
    framesAtTotal += shown == before + won ? 1 : 0;
    rt->Frame();
  }
  EXPECT_EQ(counted.front(), before);
  EXPECT_EQ(counted.back(), before + won);
  EXPECT_TRUE(std::is_sorted(counted.begin(), counted.end()));
  EXPECT_EQ(int(counted.size()) - 1, std::clamp(zone, flight.minPictures, int(flight.coins.size())))
      << "one step a landing coin, one coin a hundred won";
  EXPECT_GE(mostInFlight, 2u) << "the coins fly one after another, several at once";
  EXPECT_GE(framesAtTotal, 6) << "the balance shows a moment before the overlay goes";
  EXPECT_EQ(DataManager::ins->playerData.coinCollected, before + won);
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
