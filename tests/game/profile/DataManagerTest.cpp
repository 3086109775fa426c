// The profile owner: how the stored profile is read (absent, well-formed, unusable), the exact
// stored form, the save points, and the coin balance with its trace record.
#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/store/SettingsStore.h"

#include "game/foundation/StoredKeys.h"
#include "game/profile/DataManager.h"

#include "tests/services/ServiceRun.h"

namespace kelvora {
namespace {

// Tests that need a stored profile write it first, then spawn the owner and call LoadData
// themselves, because spawning alone reads nothing. Restart keeps settings.db and the data folder,
// so what one launch leaves is there for the next.
class DataManagerTest : public services::test::ServiceRun {
 protected:
  // The profile owner as the loading scene has it: from its template, with the skin registry.
  DataManager* Spawn() {
    const engine::Template* t = world().LoadTemplate("DataManager");
    EXPECT_NE(t, nullptr);
    engine::GameObject* go = world().Instantiate(*t);
    return go->GetComponent<DataManager>();
  }
  engine::SettingsStore& store() { return rt->settings(); }
  // The default tells a missing key apart from a stored empty text.
  std::string stored() { return store().GetString("PlayerData", "<absent>"); }
  // A fresh launch with no kept copies from an earlier case.
  void RestartClean() {
    // The data folder outlives Restart, so copies from earlier cases would add up and break the
    // checks for exactly one.
    for (const std::string& f : FilesStartingWith("PlayerData.unreadable-")) std::filesystem::remove(f);
    Restart();
  }
};

using Skins = std::vector<PlayerSkin>;

// Absence is not an error: the template's profile stays in use, Skin_0 is owned, and loading does
// not create the key.
TEST_F(DataManagerTest, FirstStartKeepsTheSceneProfileOwnsSkin0AndWritesNothing) {
  DataManager* dm = Spawn();
  ASSERT_TRUE(DataManager::ins);
  EXPECT_EQ(DataManager::ins.get(), dm);
  dm->LoadData();
  EXPECT_EQ(dm->playerData.coinCollected, 0);
  EXPECT_EQ(dm->playerData.skinUsed, PlayerSkin::Skin_0);
  EXPECT_EQ(dm->playerData.skinCollected, Skins{PlayerSkin::Skin_0});
  EXPECT_FALSE(store().HasKey("PlayerData"));
}

TEST_F(DataManagerTest, WellFormedProfileIsLoaded) {
  struct Case {
    const char* text;
    int coins;
    PlayerSkin used;
    Skins owned;
  } cases[] = {
      {R"({"coinCollected":120,"skinUsed":2,"skinCollected":[0,2]})",
       120,
       PlayerSkin::Skin_2,
       {PlayerSkin::Skin_0, PlayerSkin::Skin_2}},
      // An empty owned list gets Skin_0, in memory only.
      {R"({"coinCollected":5,"skinUsed":0,"skinCollected":[]})", 5, PlayerSkin::Skin_0, {PlayerSkin::Skin_0}},
      // Negative balances are allowed; acquisition order is kept; white space does not matter.
      {R"( { "coinCollected" : -40, "skinUsed" : 7, "skinCollected" : [7, 3, 0] } )",
       -40,
       PlayerSkin::Skin_7,
       {PlayerSkin::Skin_7, PlayerSkin::Skin_3, PlayerSkin::Skin_0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    RestartClean();
    store().SetString("PlayerData", c.text);
    engine::Log::Capture log;
    DataManager* dm = Spawn();
    dm->LoadData();
    EXPECT_EQ(dm->playerData.coinCollected, c.coins);
    EXPECT_EQ(dm->playerData.skinUsed, c.used);
    EXPECT_EQ(dm->playerData.skinCollected, c.owned);
    EXPECT_EQ(stored(), c.text) << "loading saves nothing";
    // Adding Skin_0 to an empty list does not count as damage, so no copy is kept and no message
    // names the profile.
    EXPECT_TRUE(FilesStartingWith("PlayerData.unreadable").empty());
    EXPECT_FALSE(log.contains("PlayerData")) << log.text();
  }
}

// When nothing in the text can be used, the owner keeps its starting profile, reports the reason
// and copies the text to a file. The copy matters because the store holds the old text only until
// the next save.
TEST_F(DataManagerTest, UnusableTextGivesAFreshProfileAnErrorAndKeepsTheTextInTheDataFolder) {
  struct Case {
    // Null marks the oversized case, whose text is built below and filled in by the loop.
    const char* text;
    const char* named;  // what the message must name
  } cases[] = {
      {"{\"coinCollected\":120,", "not valid JSON"},
      {"player data", "not valid JSON"},
      {"[0,2]", "not a JSON object"},
      {"\"PlayerData\"", "not a JSON object"},
      // Beyond any profile the game writes (and once 25 million skins long).
      {nullptr, "more than the 1048576 allowed"},
  };
  std::string huge = "{\"coinCollected\":1,\"skinCollected\":[0";
  while (huge.size() <= PlayerData::kMaxStoredBytes) huge += ",0";
  huge += "]}";
  for (Case& c : cases) {
    if (!c.text) c.text = huge.c_str();
    SCOPED_TRACE(c.text);
    RestartClean();
    store().SetString("PlayerData", c.text);
    engine::Log::Capture log;
    DataManager* dm = Spawn();
    // A value other than 0 shows whether the starting profile was kept or replaced by a blank one.
    dm->playerData.coinCollected = 77;  // the scene's starting profile
    dm->LoadData();
    EXPECT_EQ(dm->playerData.coinCollected, 77);
    EXPECT_EQ(dm->playerData.skinUsed, PlayerSkin::Skin_0);
    EXPECT_EQ(dm->playerData.skinCollected, Skins{PlayerSkin::Skin_0});
    EXPECT_TRUE(log.contains("error: DataManager")) << log.text();
    EXPECT_TRUE(log.contains("\"PlayerData\"")) << log.text();
    EXPECT_TRUE(log.contains(c.named)) << log.text();

    const auto backups = FilesStartingWith("PlayerData.unreadable-");
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(dm->lastBackupPath(), backups[0]);
    EXPECT_TRUE(log.contains(backups[0])) << "the message says where the text went";
    EXPECT_EQ(ReadFile(backups[0]), c.text) << "the exact unreadable text";
    EXPECT_EQ(stored(), c.text) << "nothing is saved until a save point";

    // From here the kept file is the only copy of the old text, as the save replaces the stored
    // one.
    dm->SaveData();
    EXPECT_EQ(stored(), R"({"coinCollected":77,"skinUsed":0,"skinCollected":[0]})");
  }
}

// Each member is judged by itself, and unusable coins leave the starting value, 0 here, while the
// rest is taken over. The whole text is still copied to a file, because the next save writes just
// the three known members and would lose what was passed over.
TEST_F(DataManagerTest, TextReadOnlyInPartIsLoadedWithWarningsAndKeptToo) {
  struct Case {
    const char* text;
    // Must be a whole number that fits 32 bits. 3000000000 is above 2147483647, 1e12 is whole but
    // far too large, 1.5 is not whole and "120" is text, so all four give 0. When the member is
    // repeated the later value counts: 4 and then 9 give 9.
    int coins;
    // Bad entries drop out singly and the others keep their order: [0,2,99] gives 0 and 2, and
    // [0,"2",3] gives 0 and 3, since text is not converted. A repeated skin keeps its first place,
    // so [4,0,4] becomes 4, 0. A value that is not a list leaves just Skin_0.
    Skins owned;
    // The log has to name the member and, for a list entry, its index from 0: in [0,2,99] the 99
    // is at [2]. A skinUsed of 9 is refused because the skins end at Skin_7.
    const char* named;
  } cases[] = {
      {R"({"coinCollected":9,"skinCollected":[0,4]})",
       9,
       {PlayerSkin::Skin_0, PlayerSkin::Skin_4},
       "\"skinUsed\" is missing"},
      {R"({"coinCollected":9,"skinUsed":4,"skinCollected":[4,0,4]})",
       9,
       {PlayerSkin::Skin_4, PlayerSkin::Skin_0},
       "more than once"},
      {R"({"coinCollected":9,"skinUsed":0,"skinCollected":[0],"gems":3})", 9, {PlayerSkin::Skin_0}, "\"gems\""},
      // One bad member costs that member only: the others, coins and skins, are kept.
      {R"({"coinCollected":9,"skinUsed":2,"skinCollected":[0,2,99]})",
       9,
       {PlayerSkin::Skin_0, PlayerSkin::Skin_2},
       "\"skinCollected\"[2] is 99"},
      {R"({"coinCollected":9,"skinUsed":0,"skinCollected":[0,"2",3]})",
       9,
       {PlayerSkin::Skin_0, PlayerSkin::Skin_3},
       "\"skinCollected\"[1]"},
      {R"({"coinCollected":9,"skinUsed":9,"skinCollected":[0,3]})",
       9,
       {PlayerSkin::Skin_0, PlayerSkin::Skin_3},
       "\"skinUsed\" is 9"},
      {R"({"coinCollected":9,"skinUsed":"Skin_2","skinCollected":[0,3]})",
       9,
       {PlayerSkin::Skin_0, PlayerSkin::Skin_3},
       "\"skinUsed\""},
      {R"({"coinCollected":9,"skinUsed":0,"skinCollected":0})", 9, {PlayerSkin::Skin_0}, "\"skinCollected\" is 0"},
      {R"({"coinCollected":1e12,"skinUsed":0,"skinCollected":[0,5]})",
       0,
       {PlayerSkin::Skin_0, PlayerSkin::Skin_5},
       "\"coinCollected\" is 1000000000000.0"},
      {R"({"coinCollected":1e400,"skinUsed":0,"skinCollected":[0,5]})",
       0,
       {PlayerSkin::Skin_0, PlayerSkin::Skin_5},
       "\"coinCollected\" is \"out-of-range number 1e400\""},
      {R"({"coinCollected":3000000000,"skinUsed":0,"skinCollected":[0,5]})",
       0,
       {PlayerSkin::Skin_0, PlayerSkin::Skin_5},
       "\"coinCollected\" is 3000000000"},
      {R"({"coinCollected":"120","skinUsed":0,"skinCollected":[0,5]})",
       0,
       {PlayerSkin::Skin_0, PlayerSkin::Skin_5},
       "\"coinCollected\""},
      {R"({"coinCollected":1.5,"skinUsed":0,"skinCollected":[0,5]})",
       0,
       {PlayerSkin::Skin_0, PlayerSkin::Skin_5},
       "\"coinCollected\""},
      {R"({"coinCollected":4,"skinUsed":0,"skinCollected":[0,5],"coinCollected":9})",
       9,
       {PlayerSkin::Skin_0, PlayerSkin::Skin_5},
       "\"coinCollected\" is repeated"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    RestartClean();
    store().SetString("PlayerData", c.text);
    engine::Log::Capture log;
    DataManager* dm = Spawn();
    dm->LoadData();
    EXPECT_EQ(dm->playerData.coinCollected, c.coins);
    EXPECT_EQ(dm->playerData.skinCollected, c.owned);
    EXPECT_TRUE(log.contains(c.named)) << log.text();
    const auto backups = FilesStartingWith("PlayerData.unreadable-");
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(ReadFile(backups[0]), c.text);
  }
}

// 80,000 levels of nesting once overflowed the stack on every start while the message about
// them was being written.
TEST_F(DataManagerTest, ADeeplyNestedMemberIsDroppedAndTheRestKept) {
  const std::string deep = std::string(80000, '[') + std::string(80000, ']');
  struct Case {
    std::string text;
    int coins;
    const char* named;
  } cases[] = {
      {R"({"coinCollected":42,"skinUsed":1,"skinCollected":[0,1],"extra":)" + deep + "}", 42, "\"extra[...]\""},
      {R"({"coinCollected":)" + deep + R"(,"skinUsed":1,"skinCollected":[0,1]})", 0, "\"coinCollected[...]\""},
  };
  for (const Case& c : cases) {
    RestartClean();
    store().SetString("PlayerData", c.text);
    engine::Log::Capture log;
    DataManager* dm = Spawn();
    dm->LoadData();
    EXPECT_EQ(dm->playerData.coinCollected, c.coins);
    EXPECT_EQ(dm->playerData.skinUsed, PlayerSkin::Skin_1);
    EXPECT_EQ(dm->playerData.skinCollected, (Skins{PlayerSkin::Skin_0, PlayerSkin::Skin_1}));
    // The message shortens the path to [...] instead of writing out the nesting; the cut to 2000
    // characters keeps a failure readable.
    EXPECT_TRUE(log.contains(std::string(c.named) + " nests deeper than 64 levels")) << log.text().substr(0, 2000);
    const auto backups = FilesStartingWith("PlayerData.unreadable-");
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(ReadFile(backups[0]), c.text);
  }
}

// A number under the profile's key is not read as a profile; its decimal form goes into the kept
// file.
TEST_F(DataManagerTest, ProfileStoredAsANumberIsReportedAndKept) {
  store().SetInt("PlayerData", 7);
  engine::Log::Capture log;
  DataManager* dm = Spawn();
  dm->LoadData();
  EXPECT_EQ(dm->playerData.skinCollected, Skins{PlayerSkin::Skin_0});
  EXPECT_TRUE(log.contains("not as text")) << log.text();
  const auto backups = FilesStartingWith("PlayerData.unreadable-");
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(ReadFile(backups[0]), "7");
}

TEST_F(DataManagerTest, TwoUnreadableStartsKeepTwoCopies) {
  for (const char* text : {"first {", "second {"}) {
    // Restart, not RestartClean: the first copy has to survive, so that a clash of file names on
    // the second start would show as a missing copy.
    Restart();
    store().SetString("PlayerData", text);
    Spawn()->LoadData();
  }
  const auto backups = FilesStartingWith("PlayerData.unreadable-");
  ASSERT_EQ(backups.size(), 2u);
  std::vector<std::string> texts{ReadFile(backups[0]), ReadFile(backups[1])};
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"first {", "second {"}));
}

TEST_F(DataManagerTest, SavedFormIsExactAndReadsBack) {
  DataManager* dm = Spawn();
  dm->LoadData();
  dm->playerData = {120, PlayerSkin::Skin_2, {PlayerSkin::Skin_0, PlayerSkin::Skin_2}};
  dm->SaveData();
  EXPECT_EQ(stored(), R"({"coinCollected":120,"skinUsed":2,"skinCollected":[0,2]})");

  // Copied before Restart, which ends the runtime that owns dm.
  const PlayerData saved = dm->playerData;
  Restart();  // a new launch on the same settings.db
  DataManager* again = Spawn();
  again->LoadData();
  EXPECT_EQ(again->playerData, saved);
}

TEST_F(DataManagerTest, BackgroundAndQuitSaveReturnDoesNot) {
  DataManager* dm = Spawn();
  dm->LoadData();
  dm->playerData.coinCollected = 10;
  rt->SendApplicationPause(false);
  EXPECT_FALSE(store().HasKey("PlayerData")) << "returning from the background saves nothing";
  rt->SendApplicationPause(true);
  EXPECT_EQ(stored(), R"({"coinCollected":10,"skinUsed":0,"skinCollected":[0]})");
  // A different balance, so the quit has to save by itself and cannot pass on what the pause
  // stored.
  dm->playerData.coinCollected = 11;
  rt->SendApplicationQuit();
  EXPECT_EQ(stored(), R"({"coinCollected":11,"skinUsed":0,"skinCollected":[0]})");
}

// Until LoadData has run, the owner holds just the starting profile. Saving that on pause or quit
// would replace 900 coins with 0, so both save points must do nothing before then.
TEST_F(DataManagerTest, LeavingBeforeTheProfileIsLoadedDoesNotOverwriteIt) {
  const char* players = R"({"coinCollected":900,"skinUsed":3,"skinCollected":[0,3]})";
  store().SetString("PlayerData", players);
  Spawn();  // the loading screen has not read the profile yet
  rt->SendApplicationPause(true);
  rt->SendApplicationQuit();
  EXPECT_EQ(stored(), players);
}

TEST_F(DataManagerTest, AddGemChangesTheBalanceSavesAtOnceAndTracesIt) {
  const std::string tracePath = folder.path("trace.jsonl");
  ASSERT_TRUE(engine::Trace::Open(tracePath));
  DataManager* dm = Spawn();
  dm->LoadData();
  // Set directly, past AddGem, so it leaves no record; the first one is the -5000 with total 0.
  dm->playerData.coinCollected = 5000;
  dm->playerData.AddGem(-5000);
  EXPECT_EQ(dm->playerData.coinCollected, 0);
  EXPECT_EQ(stored(), R"({"coinCollected":0,"skinUsed":0,"skinCollected":[0]})");
  dm->playerData.AddGem(0);  // no change, no record
  dm->playerData.AddGem(-30);
  EXPECT_EQ(dm->playerData.coinCollected, -30) << "no lower bound";
  EXPECT_EQ(stored(), R"({"coinCollected":-30,"skinUsed":0,"skinCollected":[0]})");
  engine::Trace::Close();

  std::vector<std::pair<int64_t, int64_t>> records;
  for (const std::string& line : ReadLines(tracePath)) {
    auto j = nlohmann::json::parse(line);
    if (j["ev"] == "coins") records.emplace_back(j["delta"].get<int64_t>(), j["total"].get<int64_t>());
  }
  EXPECT_EQ(records, (std::vector<std::pair<int64_t, int64_t>>{{-5000, 0}, {-30, -30}}));
}

TEST_F(DataManagerTest, AddGemHoldsTheBalanceWithin32Bits) {
  DataManager* dm = Spawn();
  dm->LoadData();
  dm->playerData.coinCollected = std::numeric_limits<int32_t>::max() - 5;
  // 2147483642 + 100 would pass the largest 32-bit value, so the balance stops at 2147483647
  // instead of overflowing.
  dm->playerData.AddGem(100);
  EXPECT_EQ(dm->playerData.coinCollected, std::numeric_limits<int32_t>::max());
}

TEST_F(DataManagerTest, NotOwnedSkinsFollowTheRegistryOrder) {
  DataManager* dm = Spawn();
  dm->LoadData();
  PlayerData& p = dm->playerData;
  p.skinCollected = {PlayerSkin::Skin_5, PlayerSkin::Skin_0, PlayerSkin::Skin_2};
  // Owning 5, 0 and 2 leaves 1, 3, 4, 6, 7: the registry sets the order, not the order in which
  // skins were gained.
  EXPECT_EQ(p.GetListSkinNotCollected(), (Skins{PlayerSkin::Skin_1, PlayerSkin::Skin_3, PlayerSkin::Skin_4,
                                                PlayerSkin::Skin_6, PlayerSkin::Skin_7}));
  EXPECT_TRUE(p.CheckSkinCollected(PlayerSkin::Skin_5));
  EXPECT_FALSE(p.CheckSkinCollected(PlayerSkin::Skin_1));
  EXPECT_FALSE(p.CheckCollectAllSkin());
  EXPECT_EQ(&p.GetListSkinCollected(), &p.skinCollected) << "the list itself, not a copy";

  // Draws come from the engine's generator and cover exactly the skins not owned.
  std::set<PlayerSkin> drawn;
  // With five skins to draw from, 300 even draws make missing one of them next to impossible.
  for (int i = 0; i < 300; ++i) drawn.insert(p.GetSkinNotCollected());
  EXPECT_EQ(drawn, (std::set<PlayerSkin>{PlayerSkin::Skin_1, PlayerSkin::Skin_3, PlayerSkin::Skin_4, PlayerSkin::Skin_6,
                                         PlayerSkin::Skin_7}));
}

TEST_F(DataManagerTest, AllOwnedLeavesNothingToOfferButSkin0) {
  DataManager* dm = Spawn();
  dm->LoadData();
  PlayerData& p = dm->playerData;
  p.skinCollected.clear();
  // Filled from last to first, so the all-owned check cannot rest on order.
  for (int i = kPlayerSkinCount - 1; i >= 0; --i) p.skinCollected.push_back(PlayerSkin(i));
  EXPECT_TRUE(p.CheckCollectAllSkin());
  EXPECT_TRUE(p.GetListSkinNotCollected().empty());
  // Skin_0 here means that nothing is left, so a caller needs CheckCollectAllSkin to tell it from
  // a real offer.
  EXPECT_EQ(p.GetSkinNotCollected(), PlayerSkin::Skin_0);
}

TEST_F(DataManagerTest, TheSkinRegistryListsEverySkinOnceInOrder) {
  DataManager* dm = Spawn();
  ASSERT_TRUE(dm->skinRegister) << "the template places the registry under the profile owner";
  const auto& rows = dm->skinRegister->listSkin;
  // Equal size and row i holding skin i together rule out gaps and repeats; the size is checked
  // first because the loop indexes by it.
  ASSERT_EQ(int(rows.size()), kPlayerSkinCount);
  for (int i = 0; i < kPlayerSkinCount; ++i) {
    EXPECT_EQ(rows[size_t(i)].id, PlayerSkin(i));
    EXPECT_EQ(dm->skinRegister->Find(PlayerSkin(i)), &rows[size_t(i)]);
  }
  EXPECT_EQ(dm->skinRegister->unlockPrice, 5000);
}

TEST_F(DataManagerTest, ARegistryWithARepeatedSkinIsReported) {
  world().AddTemplate("TwoOfAKind", R"({"name": "TwoOfAKind", "components": [{"type": "SkinRegister",
      "listSkin": [{"id": "Skin_0"}, {"id": "Skin_3"}, {"id": "Skin_3"}]}]})",
                      "test");
  engine::Log::Capture log;
  engine::GameObject* go = world().Instantiate(*world().LoadTemplate("TwoOfAKind"));
  auto* reg = go->GetComponent<SkinRegister>();
  EXPECT_TRUE(log.contains("more than one row for Skin_3")) << log.text();
  // With rows 0, 3, 3 the first match is returned, index 1, and a skin without a row gives null.
  EXPECT_EQ(reg->Find(PlayerSkin::Skin_3), &reg->listSkin[1]);
  EXPECT_EQ(reg->Find(PlayerSkin::Skin_5), nullptr);
}

}  // namespace
}  // namespace kelvora
