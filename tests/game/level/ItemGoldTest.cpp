#include <gtest/gtest.h>

#include "engine/runtime/Runtime.h"

#include "game/foundation/SimplePool.h"
#include "game/level/ItemGold.h"
#include "game/profile/DataManager.h"

#include "tests/game/animals/IslandLifeFixture.h"

namespace kelvora::test {
namespace {

class Coins : public IslandLife {
 protected:
  // The coins out in the level (taken from the pool and not yet back).
  std::vector<ItemGold*> LiveCoins() {
    std::vector<ItemGold*> coins;
    rt.world().FindObjectsOfType<ItemGold>(coins);
    return coins;
  }
  static int Balance() { return DataManager::ins->playerData.coinCollected; }
  // Spills coins on the first island, clear of the racers and the animal, and lets them land.
  std::vector<ItemGold*> SpillAndLand(int numCoin, const glm::vec3& at = {0, 0, 7}) {
    GameManager::ins->SpawnCoin(numCoin, at);
    rt.RunFor(2.5);
    return LiveCoins();
  }
};

// Every spilled coin is worth 20 x (75 to 99), jumps up out of the spot, and lands on the island
// with its shadow showing.
TEST_F(Coins, SpillJumpsAndLandsWithValuesInStepsOfTwenty) {
  const glm::vec3 at(0, 0, 7);
  GameManager::ins->SpawnCoin(40, at);
  std::vector<ItemGold*> coins = LiveCoins();
  ASSERT_EQ(coins.size(), 40u);
  for (ItemGold* coin : coins) {
    EXPECT_GE(coin->_value, 1500);
    EXPECT_LE(coin->_value, 1980);
    EXPECT_EQ(coin->_value % 20, 0);
    const float scale = coin->transform()->localScale().x;
    EXPECT_GE(scale, 0.75f);
    EXPECT_LE(scale, 1.0f);
    EXPECT_LE(glm::distance(coin->transform()->position(), at + glm::vec3(0, 0.2f, 0)), 1.0001f);
  }
  // One spawn record per coin, naming its value.
  std::vector<int> traced, values;
  for (const nlohmann::json& r : Records("coin")) {
    EXPECT_EQ(r["event"], "spawn");
    traced.push_back(r["value"]);
  }
  for (ItemGold* coin : coins) values.push_back(coin->_value);
  std::sort(traced.begin(), traced.end());
  std::sort(values.begin(), values.end());
  EXPECT_EQ(traced, values);

  float highest = 0;
  for (int i = 0; i < 30; ++i) {
    rt.Frame();
    for (ItemGold* coin : coins) highest = std::max(highest, coin->transform()->position().y);
  }
  EXPECT_GT(highest, 1.2f) << "the coins jump up";
  rt.RunFor(3);
  int lying = 0;
  for (ItemGold* coin : coins)
    if (coin->transform()->position().y < ItemGold::kShadowBelowY && coin->objShadow->activeSelf()) ++lying;
  EXPECT_GE(lying, 30) << "coins come to rest on the island with their shadows showing";
}

TEST_F(Coins, ASpillOfNoneSpawnsNothing) {
  GameManager::ins->SpawnCoin(0, {0, 0, 7});
  rt.Frame();
  EXPECT_TRUE(LiveCoins().empty());
  EXPECT_TRUE(Records("coin").empty());
}

// Running into a coin takes it: it rises for 0.5 s and goes back to the pool. Only the player's
// pickup adds its value to the profile; a bot's adds nothing.
struct PickupCase {
  const char* name;
  int racer;
  bool counted;
};

class CoinPickup : public Coins, public ::testing::WithParamInterface<PickupCase> {};

TEST_P(CoinPickup, OnlyThePlayersPickupCounts) {
  const PickupCase& c = GetParam();
  std::vector<ItemGold*> coins = SpillAndLand(1);
  ASSERT_EQ(coins.size(), 1u);
  ItemGold* coin = coins[0];
  ASSERT_TRUE(coin->objShadow->activeSelf());
  const int value = coin->_value;
  const int before = Balance();
  CharacterBase& racer = c.racer == 0 ? static_cast<CharacterBase&>(*player) : *bots[size_t(c.racer - 1)];
  Teleport(racer, coin->transform()->position() + glm::vec3(0, 0, -0.3f));  // runs into it
  const float restY = coin->transform()->position().y;
  rt.RunFrames(3);
  EXPECT_FALSE(coin->col->enabled()) << "picked up";
  EXPECT_TRUE(coin->rigid->isKinematic);
  EXPECT_EQ(Balance() - before, c.counted ? value : 0);
  rt.RunFor(0.3);
  EXPECT_GT(coin->transform()->position().y, restY + 0.5f) << "it rises";
  EXPECT_FALSE(coin->objShadow->activeSelf());
  rt.RunFor(0.3);
  EXPECT_FALSE(coin->gameObject()->activeSelf()) << "back in the pool";
  EXPECT_EQ(Balance() - before, c.counted ? value : 0) << "collected once";

  const auto records = Records("coin");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1]["event"], "collect");
  EXPECT_EQ(records[1]["racer"], c.racer);
  EXPECT_EQ(records[1]["counted"], c.counted);
  EXPECT_EQ(records[1]["value"], value);
  const auto balance = Records("coins");
  ASSERT_EQ(balance.size(), c.counted ? 1u : 0u);
  if (c.counted) {
    EXPECT_EQ(balance[0]["delta"], value);
  }

  // The pool hands the same coin out again, armed afresh.
  GameManager::ins->SpawnCoin(1, {0, 0, 7});
  std::vector<ItemGold*> again = LiveCoins();
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0], coin);
  EXPECT_TRUE(coin->col->enabled());
  EXPECT_FALSE(coin->rigid->isKinematic);
}

INSTANTIATE_TEST_SUITE_P(Cases, CoinPickup,
                         ::testing::Values(PickupCase{"Player", 0, true}, PickupCase{"Bot", 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelvora::test
