/*
 * Works the test panel of the running game as a person would, with taps and typed text, then
 * compares the log, the stored keys and the panel's own flags with what is expected. SetUp has to
 * reveal the level test buttons before it can tap the one that opens the panel, and each test
 * starts with the panel open. The amount tests go through Type and then the matching button; the
 * last test compares two StoredValues snapshots.
 */
#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <map>
#include <string>

#include "engine/input/Input.h"

#include "game/profile/DataManager.h"
#include "game/testing/TestManager.h"

#include "tests/support/ShippedGameFixture.h"
#include "tests/support/TapControl.h"

namespace kelvora::test {
namespace {

const std::string kPanel = "Canvas/TestManager/TestPanel/Box/";

class TestManagerTest : public ShippedGameFixture {
 protected:
  void SetUp() override {
    Launch([] { StoreProfile(R"({"coinCollected":40,"skinUsed":0,"skinCollected":[0]})"); });
    ASSERT_TRUE(RevealLevelTestButtons());
    ASSERT_TRUE(Tap("Canvas/PanelHome/TestLevels/BtnTest"));
    ASSERT_TRUE(active(TestManager::ins->objPanel.get()));
  }
  // Types into a field as a person would: a tap to focus it, then the keys.
  void Type(const std::string& field, const std::string& text) {
    ASSERT_TRUE(Tap(kPanel + field));
    engine::Input::InjectText(text);
    rt->Frame();
  }
  // Every key of the store with its value as text, to see that nothing changed.
  std::map<std::string, std::string> StoredValues() {
    // Keys that are absent are left out of the map, so a key that gets created or removed shows up
    // as a difference just as a changed value does.
    std::map<std::string, std::string> out;
    for (const StoredKey* key : StoredKeys::all)
      if (StoredKeys::Has(*key))
        out[std::string(key->name)] =
            key->type == StoredType::Text ? StoredKeys::GetText(*key) : std::to_string(StoredKeys::GetInt(*key));
    return out;
  }
};

struct AmountCase {
  const char* field;
  const char* button;
  const char* typed;
  bool error;
};

class TestAmountTest : public TestManagerTest, public ::testing::WithParamInterface<AmountCase> {};

TEST_P(TestAmountTest, AmountsAreOnlyCheckedAndAnUnreadableOneIsLogged) {
  const AmountCase c = GetParam();
  Type(c.field, c.typed);
  // Capturing starts after the typing, so the line count below covers the button's tap alone: one
  // line for an unreadable amount, none for a good one.
  engine::Log::Capture log;
  ASSERT_TRUE(Tap(kPanel + c.button));
  std::string field = c.field;  // the object is named after its field, capitalised
  // TxtGem becomes txtGem, so the line looked for is: TestManager: txtGem '12x' is not a whole
  // number.
  field[0] = char(std::tolower(field[0]));
  const std::string line = "TestManager: " + field + " '" + c.typed + "' is not a whole number";
  EXPECT_EQ(log.contains(line), c.error) << log.text();
  EXPECT_EQ(std::count(log.text().begin(), log.text().end(), '\n'), c.error ? 1 : 0);
  // Holds for the readable 250 too: the stored 40 coins must not become 290.
  EXPECT_EQ(DataManager::ins->playerData.coinCollected, 40);
}

INSTANTIATE_TEST_SUITE_P(Fields, TestAmountTest,
                         ::testing::Values(AmountCase{"TxtGold", "BtnAddGold", "abc", true},
                                           AmountCase{"TxtGold", "BtnAddGold", "250", false},
                                           AmountCase{"TxtGem", "BtnAddGem", "12x", true},
                                           AmountCase{"TxtEnergy", "BtnAddEnergy", "99999999999", true},
                                           AmountCase{"TxtLevelOpen", "BtnOpenLevel", "-3", false}),
                         [](const auto& info) {
                           // Test names must be unique within the suite, and TxtGold appears
                           // twice, so the suffix tells its two cases apart.
                           return std::string(info.param.field) + (info.param.error ? "Unreadable" : "Number");
                         });

TEST_F(TestManagerTest, ClearingGameDataAndTheSwitchesChangeNoStoredKey) {
  const auto before = StoredValues();
  ASSERT_TRUE(Tap(kPanel + "BtnClearGameData"));
  ASSERT_TRUE(Tap(kPanel + "ToggleBlueBg"));
  ASSERT_TRUE(Tap(kPanel + "ToggleNerverDie"));
  EXPECT_EQ(StoredValues(), before);
  EXPECT_FALSE(TestManager::ins->isBlueBg);
  EXPECT_TRUE(TestManager::ins->isTest);  // the enable switch is an enabled control
  ASSERT_TRUE(Tap(kPanel + "BtnClose"));
  EXPECT_FALSE(active(TestManager::ins->objPanel.get()));
}

}  // namespace
}  // namespace kelvora::test
