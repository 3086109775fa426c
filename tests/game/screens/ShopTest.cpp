#include <fstream>
#include <gtest/gtest.h>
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

#include "tests/support/ShippedGameFixture.h"

namespace kelvora::test {
namespace {

// The paths below are built from this string at program start, in the order written, so it has to
// stay above them.
const std::string kShop = "Canvas/PanelShop/";
const std::string kCoinButton = kShop + "BtnUnlockCoin";
const std::string kAdButton = kShop + "BtnUnlockAds";
const std::string kClose = kShop + "BtnClose";
std::string Cell(int i) { return kShop + "Grid/Cells/Item" + std::to_string(i); }

class ShopTest : public ShippedGameFixture {
 protected:
  // Also covers a test that stops before ShopRecords. It runs ahead of the base class's clean-up,
  // so the trace file is closed while its temporary folder still exists.
  ~ShopTest() override { engine::Trace::Close(); }

  // Starts the game with this profile stored, records the trace and opens the shop from home.
  void OpenShopWith(const std::string& profile) {
    // The profile goes in before the first scene loads, so the game starts with it as if an
    // earlier run had saved it.
    Launch([&] { StoreProfile(profile); });
    // Opened before the tap, so that the shop's "open" record is the first one found.
    ASSERT_TRUE(engine::Trace::Open(data.path("trace.jsonl")));
    ASSERT_TRUE(Tap("Canvas/PanelHome/BtnShop"));
    ASSERT_TRUE(active(holder().panelShop->gameObject()));
  }

  PanelShop& shop() { return *holder().panelShop; }
  // The profile as the store holds it, not as memory does.
  PlayerData Stored() {
    // Parsed afresh on each call, so it shows what has been saved up to that moment.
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
        // Skips the key, its quotes, the colon and the value's opening quote, four characters more
        // than the key's length. For "action":"open" that is 10, and the text up to the next quote
        // is "open". It works for quoted values that are present in the line.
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
    // The limit of 600 frames keeps a reel that never stops from hanging the test. The count rises
    // once per frame run, so it doubles as the reel's length below.
    while (shop().reelRunning() && frames++ < 600) {
      EXPECT_FALSE(Reachable(kClose)) << "the close button is pressable during the reel";
      const std::vector<int> chosen = ChosenCells();
      // A frame with no highlight is accepted, but the worn skin's cell is not: its chosen mark
      // must be gone while the reel runs.
      if (!chosen.empty()) {
        ASSERT_EQ(chosen.size(), 1u);
        EXPECT_TRUE(lockedBefore.count(chosen[0])) << "highlight on owned cell " << chosen[0];
      }
      rt->Frame();
    }
    EXPECT_FALSE(shop().reelRunning());
    // Frames become seconds at 60 a second, and the length may be off by three frames, 0.05 s.
    EXPECT_NEAR(frames / 60.0, PanelShop::kReelSteps * PanelShop::kReelStepSeconds, 3.0 / 60.0);
  }
};

struct BuyCase {
  const char* name;
  int coins;
  // Whether the balance covers the price of 5000.
  bool canBuy;
};

class ShopBuyTest : public ShopTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(ShopBuyTest, CoinButtonPaysTheBalanceDownAndUnlocksOneSkin) {
  const BuyCase c = GetParam();
  OpenShopWith(R"({"coinCollected":)" + std::to_string(c.coins) + R"(,"skinUsed":0,"skinCollected":[0,3]})");
  EXPECT_EQ(shop().txtGold->text, std::to_string(c.coins));
  EXPECT_EQ(Reachable(kCoinButton), c.canBuy);
  // The tap is made in both cases. With 4999 coins the button does not count as reachable, and the
  // checks below show that pressing there starts no reel, takes no coins and adds no skin.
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
  // The cells that are not owned: all eight, 0 to 7, without 0 and 3 from the profile.
  RunReel({1, 2, 4, 5, 6, 7});

  const PlayerData stored = Stored();
  ASSERT_EQ(stored.skinCollected.size(), 3u);
  // Relies on a new skin being added at the end of the list. Which one it is depends on the draw,
  // so the checks below are written in terms of it.
  const PlayerSkin won = stored.skinCollected.back();
  EXPECT_NE(won, PlayerSkin::Skin_0);
  EXPECT_NE(won, PlayerSkin::Skin_3);
  EXPECT_EQ(stored.skinUsed, won);
  // Memory and store must agree in full; a skin that is worn but not saved fails here.
  EXPECT_EQ(DataManager::ins->playerData, stored);
  // Worn by the racer and shown on the stage; the chosen frame moved to it.
  auto* player = dynamic_cast<PlayerController*>(GameManager::ins->player.get());
  // The cast gives null if the level's player is of another type, which ends the test before its
  // model is used.
  ASSERT_TRUE(player && player->anim);
  EXPECT_EQ(player->anim->gameObject()->sourceTemplate()->name(), "skins/Skin_" + std::to_string(int(won)));
  EXPECT_EQ(Cinemacine::ins->shownSkin(), won);
  EXPECT_EQ(ChosenCells(), std::vector<int>{int(won)});
  // After paying, 10000 leaves exactly 5000 and the button stays usable, while 5000 leaves 0 and
  // it goes off.
  EXPECT_EQ(Reachable(kCoinButton), c.coins - 5000 >= 5000);
  EXPECT_TRUE(Reachable(kClose));

  const std::vector<std::string> records = ShopRecords();
  // One "open", fifteen reel steps and one "unlock" make 17 records: the steps are entries 1 to 15
  // and the unlock is entry 16.
  ASSERT_EQ(records.size(), 1u + 15u + 1u);
  EXPECT_EQ(records.front(), "open Skin_0");
  const std::string wonName = "Skin_" + std::to_string(int(won));
  EXPECT_EQ(records[15], "reel_step " + wonName);  // the last step is the one won
  EXPECT_EQ(records.back(), "unlock " + wonName);
}

// The balances sit at the price, one coin below it, and at twice the price.
INSTANTIATE_TEST_SUITE_P(Balances, ShopBuyTest,
                         ::testing::Values(BuyCase{"Exactly5000", 5000, true}, BuyCase{"Only4999", 4999, false},
                                           BuyCase{"Enough for two", 10000, true}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so "Enough
                           // for two" becomes "Enough_for_two".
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
  // Locked icons are black at 0.3 opacity, owned ones full white.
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
  // The list is compared whole, so it also shows that the tap on locked cell 6 left no record. The
  // closing record names the skin worn by then, not the one the shop opened with.
  EXPECT_EQ(ShopRecords(), (std::vector<std::string>{"open Skin_0", "wear Skin_5", "close Skin_5"}));
}

// A finger busy during the reel: an owned cell worn, the coin button tried again, the close
// button tried. The reel keeps both unlock buttons and the close button off throughout, so the
// player pays once and gets the skin the reel lands on; only then does the shop close.
TEST_F(ShopTest, TapsDuringTheReelBuyNothingMoreAndCannotCloseIt) {
  OpenShopWith(R"({"coinCollected":10000,"skinUsed":0,"skinCollected":[0,3]})");
  ASSERT_TRUE(Tap(kCoinButton));
  ASSERT_TRUE(shop().reelRunning());
  rt->RunFor(0.4);
  ASSERT_TRUE(Tap(Cell(3)));
  EXPECT_EQ(Stored().skinUsed, PlayerSkin::Skin_3) << "an owned cell is still worn";
  EXPECT_FALSE(Reachable(kCoinButton)) << "wearing a skin turned the coin button back on";
  EXPECT_FALSE(Reachable(kAdButton));
  EXPECT_FALSE(Reachable(kClose));
  ASSERT_TRUE(Tap(kCoinButton));
  shop().UnlockRandom(true);  // even asked directly, a second reel does not start
  ASSERT_TRUE(Tap(kClose));
  EXPECT_TRUE(active(holder().panelShop->gameObject())) << "closed during the reel";
  EXPECT_EQ(Stored().coinCollected, 5000);

  for (int f = 0; f < 600 && shop().reelRunning(); ++f) {
    EXPECT_FALSE(Reachable(kCoinButton));
    EXPECT_FALSE(Reachable(kClose));
    rt->Frame();
  }
  ASSERT_FALSE(shop().reelRunning());
  const PlayerData stored = Stored();
  EXPECT_EQ(stored.coinCollected, 5000) << "paid once";
  ASSERT_EQ(stored.skinCollected.size(), 3u) << "one skin for the one payment";
  EXPECT_EQ(stored.skinUsed, stored.skinCollected.back());
  ASSERT_TRUE(Tap(kClose));
  EXPECT_FALSE(active(holder().panelShop->gameObject()));
  int steps = 0, unlocks = 0;
  for (const std::string& r : ShopRecords()) {
    steps += r.rfind("reel_step", 0) == 0;
    unlocks += r.rfind("unlock", 0) == 0;
  }
  EXPECT_EQ(steps, 15);
  EXPECT_EQ(unlocks, 1);
}

// A rewarded unlock whose reward arrives while a paid reel runs waits for it: the reward is
// not lost and the reels do not run at once.
TEST_F(ShopTest, ARewardEarnedDuringAReelGetsAReelOfItsOwnAfterIt) {
  OpenShopWith(R"({"coinCollected":5000,"skinUsed":0,"skinCollected":[0]})");
  ASSERT_TRUE(Tap(kCoinButton));
  shop().AdsDone();
  for (int f = 0; f < 1200 && shop().reelRunning(); ++f) rt->Frame();
  EXPECT_EQ(Stored().skinCollected.size(), 3u);
  // One reel after the other: fifteen steps, its unlock, fifteen more, the second unlock.
  std::vector<std::string> kinds;
  for (const std::string& r : ShopRecords())
    if (r.rfind("open", 0) != 0) kinds.push_back(r.substr(0, r.find(' ')));
  std::vector<std::string> expected;
  for (int reel = 0; reel < 2; ++reel) {
    expected.insert(expected.end(), 15, "reel_step");
    expected.push_back("unlock");
  }
  EXPECT_EQ(kinds, expected);
  EXPECT_EQ(Stored().coinCollected, 0);
}

// BACK and the home screen's settings gear are in different spots, so the second tap of a
// double tap on BACK lands on the home screen without opening the settings.
TEST_F(ShopTest, ADoubleTapOnBackLeavesTheShopWithoutOpeningTheSettings) {
  OpenShopWith(R"({"coinCollected":0,"skinUsed":0,"skinCollected":[0]})");
  engine::UiSystem* ui = engine::UiSystem::Current();
  engine::UiPlacement back, gear;
  ASSERT_TRUE(ui->Locate(*rt->world().Find(kClose), back));
  const glm::vec2 finger = back.screenCenter();
  for (int i = 0; i < 2; ++i) {
    engine::Input::InjectPointer(0, engine::PointerAction::Down, finger);
    rt->Frame();
    engine::Input::InjectPointer(0, engine::PointerAction::Up, finger);
    rt->Frame();
  }
  EXPECT_FALSE(active(holder().panelShop->gameObject()));
  EXPECT_TRUE(active(holder().panelHome.get()));
  EXPECT_FALSE(active(holder().panelSetting.get())) << "the second tap opened the settings";
  ASSERT_TRUE(ui->Locate(*rt->world().Find("Canvas/PanelHome/BtnSetting"), gear));
  glm::vec2 backLo, backHi, gearLo, gearHi;
  back.ScreenBounds(backLo, backHi);
  gear.ScreenBounds(gearLo, gearHi);
  const bool overlap = backLo.x < gearHi.x && gearLo.x < backHi.x && backLo.y < gearHi.y && gearLo.y < backHi.y;
  EXPECT_FALSE(overlap) << "BACK and the settings gear share a spot";
}

}  // namespace
}  // namespace kelvora::test
