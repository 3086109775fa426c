#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Trace.h"
#include "engine/ui/Text.h"
#include "game/level/GameManager.h"
#include "game/profile/DataManager.h"
#include "game/racers/PlayerController.h"
#include "game/screens/Cinemacine.h"
#include "game/screens/PanelShop.h"
#include "tests/game/screens/ShippedGameFixture.h"

namespace kelvora::test {
namespace {

const std::string kShop = "Canvas/PanelShop/";
const std::string kCoinButton = kShop + "BtnUnlockCoin";
const std::string kAdButton = kShop + "BtnUnlockAds";
const std::string kClose = kShop + "BtnClose";
std::string Cell(int i) { return kShop + "Grid/Cells/Item" + std::to_string(i); }

class ShopTest : public ShippedGameFixture {
 protected:
  ~ShopTest() override { engine::Trace::Close(); }

  // Starts the game with this profile stored, records the trace and opens the shop from home.
  void OpenShopWith(const std::string& profile) {
    Launch([&] { StoreProfile(profile); });
    ASSERT_TRUE(engine::Trace::Open(data.path("trace.jsonl")));
    ASSERT_TRUE(Tap("Canvas/PanelHome/BtnShop"));
    ASSERT_TRUE(active(holder().panelShop->gameObject()));
  }

  PanelShop& shop() { return *holder().panelShop; }
  // The profile as the store holds it, not as memory does.
  PlayerData Stored() {
    PlayerData p;
    EXPECT_TRUE(PlayerData::FromJson(StoredKeys::GetText(StoredKeys::PLAYER_DATA), p).ok);
    return p;
  }
  // The trace's `shop` records as "action skin".
  std::vector<std::string> ShopRecords() {
    engine::Trace::Close();
    std::ifstream in(data.path("trace.jsonl"));
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) {
      if (line.find("\"ev\":\"shop\"") == std::string::npos) continue;
      auto field = [&](const std::string& key) {
        const size_t at = line.find("\"" + key + "\":\"") + key.size() + 4;
        return line.substr(at, line.find('"', at) - at);
      };
      out.push_back(field("action") + " " + field("skin"));
    }
    return out;
  }
  // Cells whose frame is the chosen one.
  std::vector<int> ChosenCells() {
    std::vector<int> out;
    for (size_t i = 0; i < shop().listItem.size(); ++i)
      if (shop().listItem[i]->chosen()) out.push_back(int(i));
    return out;
  }
  // Runs the reel to its end, checking every frame that the highlight sits on one locked cell.
  void RunReel(const std::set<int>& lockedBefore) {
    ASSERT_TRUE(shop().reelRunning());
    int frames = 0;
    while (shop().reelRunning() && frames++ < 600) {
      EXPECT_FALSE(Reachable(kClose)) << "the close button is pressable during the reel";
      const std::vector<int> chosen = ChosenCells();
      if (!chosen.empty()) {
        ASSERT_EQ(chosen.size(), 1u);
        EXPECT_TRUE(lockedBefore.count(chosen[0])) << "highlight on owned cell " << chosen[0];
      }
      rt->Frame();
    }
    EXPECT_FALSE(shop().reelRunning());
    EXPECT_NEAR(frames / 60.0, PanelShop::kReelSteps * PanelShop::kReelStepSeconds, 3.0 / 60.0);
  }
};

struct BuyCase {
  const char* name;
  int coins;
  bool canBuy;
};

class ShopBuyTest : public ShopTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(ShopBuyTest, CoinButtonPaysTheBalanceDownAndUnlocksOneSkin) {
  const BuyCase c = GetParam();
  OpenShopWith(R"({"coinCollected":)" + std::to_string(c.coins) + R"(,"skinUsed":0,"skinCollected":[0,3]})");
  EXPECT_EQ(shop().txtGold->text, std::to_string(c.coins));
  EXPECT_EQ(Reachable(kCoinButton), c.canBuy);
  ASSERT_TRUE(Tap(kCoinButton));
  if (!c.canBuy) {
    EXPECT_FALSE(shop().reelRunning());
    EXPECT_EQ(Stored().coinCollected, c.coins);
    EXPECT_EQ(DataManager::ins->playerData.skinCollected.size(), 2u);
    return;
  }
  // Paid at once and saved, before the reel lands.
  EXPECT_EQ(Stored().coinCollected, c.coins - 5000);
  EXPECT_EQ(shop().txtGold->text, std::to_string(c.coins - 5000));
  RunReel({1, 2, 4, 5, 6, 7});

  const PlayerData stored = Stored();
  ASSERT_EQ(stored.skinCollected.size(), 3u);
  const PlayerSkin won = stored.skinCollected.back();
  EXPECT_NE(won, PlayerSkin::Skin_0);
  EXPECT_NE(won, PlayerSkin::Skin_3);
  EXPECT_EQ(stored.skinUsed, won);
  EXPECT_EQ(DataManager::ins->playerData, stored);
  // Worn by the racer and shown on the stage; the chosen frame moved to it.
  auto* player = dynamic_cast<PlayerController*>(GameManager::ins->player.get());
  ASSERT_TRUE(player && player->anim);
  EXPECT_EQ(player->anim->gameObject()->sourceTemplate()->name(), "skins/Skin_" + std::to_string(int(won)));
  EXPECT_EQ(Cinemacine::ins->shownSkin(), won);
  EXPECT_EQ(ChosenCells(), std::vector<int>{int(won)});
  EXPECT_EQ(Reachable(kCoinButton), c.coins - 5000 >= 5000);
  EXPECT_TRUE(Reachable(kClose));

  const std::vector<std::string> records = ShopRecords();
  ASSERT_EQ(records.size(), 1u + 15u + 1u);
  EXPECT_EQ(records.front(), "open Skin_0");
  const std::string wonName = "Skin_" + std::to_string(int(won));
  EXPECT_EQ(records[15], "reel_step " + wonName);  // the last step is the one won
  EXPECT_EQ(records.back(), "unlock " + wonName);
}

INSTANTIATE_TEST_SUITE_P(Balances, ShopBuyTest,
                         ::testing::Values(BuyCase{"Exactly5000", 5000, true}, BuyCase{"Only4999", 4999, false},
                                           BuyCase{"Enough for two", 10000, true}),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (ch == ' ') ch = '_';
                           return n;
                         });

TEST_F(ShopTest, WithOneSkinLeftEveryReelStepHighlightsItAndBothButtonsEndOff) {
  OpenShopWith(R"({"coinCollected":6000,"skinUsed":2,"skinCollected":[0,1,2,3,4,5,6]})");
  ASSERT_TRUE(Tap(kCoinButton));
  RunReel({7});
  const std::vector<std::string> records = ShopRecords();
  int steps = 0;
  for (const std::string& r : records)
    if (r.rfind("reel_step", 0) == 0) {
      ++steps;
      EXPECT_EQ(r, "reel_step Skin_7");
    }
  EXPECT_EQ(steps, 15);
  EXPECT_EQ(Stored().skinCollected.size(), 8u);
  EXPECT_EQ(Stored().skinUsed, PlayerSkin::Skin_7);
  EXPECT_FALSE(Reachable(kCoinButton));  // everything owned, even with coins left
  EXPECT_FALSE(Reachable(kAdButton));
  // And the shop says why: the note stands where the buttons were.
  rt->Frame();  // its label reads its text as it starts
  engine::GameObject* note = rt->world().Find(kShop + "AllOwned/Text");
  ASSERT_TRUE(note) << "no word that every skin is owned";
  EXPECT_EQ(note->GetComponent<engine::Text>()->text, "You own every skin!");
}

TEST_F(ShopTest, SaysNothingOfAllOwnedWhileASkinIsLocked) {
  OpenShopWith(R"({"coinCollected":6000,"skinUsed":2,"skinCollected":[0,1,2]})");
  EXPECT_FALSE(rt->world().Find(kShop + "AllOwned"));
  EXPECT_TRUE(Reachable(kCoinButton));
}

TEST_F(ShopTest, TappingCellsWearsOwnedSkinsOnlyAndClosingReturnsHome) {
  OpenShopWith(R"({"coinCollected":0,"skinUsed":0,"skinCollected":[0,5]})");
  EXPECT_EQ(ChosenCells(), std::vector<int>{0});
  EXPECT_EQ(shop().listItem[6]->imgIcon->color, (engine::Color{0, 0, 0, 0.3f}));
  EXPECT_EQ(shop().listItem[5]->imgIcon->color, (engine::Color{1, 1, 1, 1}));

  ASSERT_TRUE(Tap(Cell(6)));  // locked: nothing happens
  EXPECT_EQ(Stored().skinUsed, PlayerSkin::Skin_0);
  EXPECT_EQ(ChosenCells(), std::vector<int>{0});

  ASSERT_TRUE(Tap(Cell(5)));
  EXPECT_EQ(Stored().skinUsed, PlayerSkin::Skin_5);
  EXPECT_EQ(ChosenCells(), std::vector<int>{5});
  EXPECT_EQ(Cinemacine::ins->shownSkin(), PlayerSkin::Skin_5);
  EXPECT_TRUE(active(Cinemacine::ins->objLayout.get()));

  ASSERT_TRUE(Tap(kClose));
  EXPECT_FALSE(active(holder().panelShop->gameObject()));
  EXPECT_TRUE(active(holder().panelHome.get()));
  EXPECT_FALSE(active(Cinemacine::ins->objLayout.get()));
  EXPECT_EQ(ShopRecords(), (std::vector<std::string>{"open Skin_0", "wear Skin_5", "close Skin_5"}));
}

}  // namespace
}  // namespace kelvora::test
