/*
 * Boots the game to its home screen on a small test level with fake services, then checks what the
 * panel shows and what its controls lead to. Stored values and fake ad or consent settings go in
 * before BootToHome, because the start reads them. Taps mostly go through scene paths, so a
 * control that is hidden or covered fails the tap. Where Main should be loaded again, a test keeps
 * the GameManager's object id and compares it later, since a reload brings a new object.
 */
#include <gtest/gtest.h>
#include <vector>

#include "engine/text/TextMesh.h"

#include "game/ads/ADSShowManager.h"
#include "game/ads/AdsManager.h"
#include "game/foundation/StoredKeys.h"
#include "game/level/GameManager.h"
#include "game/profile/DataManager.h"
#include "game/racers/CharacterBase.h"
#include "game/screens/Panel_Home.h"
#include "game/screens/SwitchScene.h"

#include "tests/support/SmallLevelScreensFixture.h"
#include "tests/support/TapControl.h"

namespace kelvora::test {
namespace {

using services::AdFormat;

class HomeScreenTest : public SmallLevelScreensFixture {
 protected:
  // Looks the component up on each call instead of keeping a reference, so tests can go on using
  // it after Main has been reloaded. The result is dereferenced unchecked: call it only after
  // BootToHome.
  Panel_Home& home() { return *holder().panelHome->GetComponent<Panel_Home>(); }
  std::string Shown(const engine::Ref<engine::Text>& t) { return t ? t->text : "<none>"; }
  int EventCount(const std::string& name) const {
    int n = 0;
    for (const auto& e : fakes.analytics->events) n += e.name == name ? 1 : 0;
    return n;
  }
};

TEST_F(HomeScreenTest, ShowsStoredLevelPlusOneCoinsAndName) {
  // The stored level counts from zero: 4 is shown as "Level 5".
  StoredKeys::SetInt(StoredKeys::LEVEL, 4);
  StoredKeys::SetText(StoredKeys::PLAYER_DATA, R"({"coinCollected":1234,"skinUsed":0,"skinCollected":[0]})");
  StoredKeys::SetText(StoredKeys::PLAYER_NAME, "Mia");
  BootToHome();
  EXPECT_EQ(Shown(home().txtLevel), "Level 5");
  EXPECT_EQ(Shown(home().txtGold), "1234");
  EXPECT_EQ(home().txtPlayerName->text, "Mia");

  // The stored level decides, whatever the level controller holds.
  GameManager::ins->level = 7;
  // Hiding and showing the panel makes it refresh its texts; without this the label would still
  // hold the text from the boot and the check would prove nothing.
  holder().panelHome->SetActive(false);
  holder().panelHome->SetActive(true);
  EXPECT_EQ(Shown(home().txtLevel), "Level 5");
}

TEST_F(HomeScreenTest, FirstStartShowsLevelOneAndTheDefaultName) {
  BootToHome();
  EXPECT_EQ(Shown(home().txtLevel), "Level 1");
  EXPECT_EQ(home().txtPlayerName->text, "Player");
}

TEST_F(HomeScreenTest, StartButtonPressedByPathStartsTheRace) {
  // Index 2 is the third level, hence "Level 3" on the overlay and the three-digit event name
  // start_level_003 below.
  StoredKeys::SetInt(StoredKeys::LEVEL, 2);
  BootToHome();
  ASSERT_TRUE(GameManager::ins);
  EXPECT_FALSE(GameManager::ins->isGamePlaying);

  ASSERT_TRUE(TapControl("Canvas/PanelHome/BtnStart"));
  EXPECT_TRUE(GameManager::ins->isGamePlaying);
  EXPECT_FALSE(active(holder().panelHome));
  EXPECT_TRUE(active(holder().panelIngame));
  EXPECT_EQ(Shown(holder().panelIngame->txtLevel), "Level 3");
  EXPECT_EQ(StoredKeys::GetInt(StoredKeys::PLAYED), 1);
  EXPECT_EQ(EventCount("start_level_003"), 1);
}

TEST_F(HomeScreenTest, NameFieldStoresTheNameAndRenamesThePlayer) {
  BootToHome();
  home().txtPlayerName->SetText("Zed");
  EXPECT_EQ(StoredKeys::GetText(StoredKeys::PLAYER_NAME), "Zed");
  // Both references are asserted first, because the next line dereferences them.
  ASSERT_TRUE(GameManager::ins->player && GameManager::ins->player->txtName);
  EXPECT_EQ(GameManager::ins->player->txtName->text, "Zed");
}

// The level test buttons store an index and load the main scene at once, without the switch.
struct LevelButtonCase {
  // Last part of the control's path under TestLevels; the case name is built from it without its
  // first three letters, "Btn".
  const char* button;
  int stored;
  // Zero-based like the stored value, so the label is expected to show one more.
  int expected;
  // Whether a new GameManager must exist after the tap; false means the old one must still be
  // there.
  bool reloads;
};

class LevelButtonTest : public HomeScreenTest, public ::testing::WithParamInterface<LevelButtonCase> {};

TEST_P(LevelButtonTest, StoresTheLevelAndReloadsMain) {
  const LevelButtonCase c = GetParam();
  StoredKeys::SetInt(StoredKeys::LEVEL, c.stored);
  BootToHome();
  const engine::ObjectId before = GameManager::ins.id();
  // The row starts hidden, so a tap on one of its buttons would fail without this.
  ASSERT_TRUE(RevealLevelTestButtons());
  ASSERT_TRUE(TapControl(std::string("Canvas/PanelHome/TestLevels/") + c.button));
  EXPECT_EQ(StoredKeys::GetInt(StoredKeys::LEVEL), c.expected);
  EXPECT_FALSE(SwitchScene::ins->canvas->blocksRaycasts);  // no cover
  // The index is stored during the tap itself, but the scene is replaced only while the next frame
  // runs.
  rt.Frame();
  EXPECT_EQ(GameManager::ins.id() != before, c.reloads);
  EXPECT_EQ(GameManager::ins->level, c.expected);
  EXPECT_EQ(Shown(home().txtLevel), "Level " + std::to_string(c.expected + 1));
}

// Stepping back from 0 stays at 0 and loads nothing, while a reset at 0 still reloads. The stored
// value is part of the case name because two buttons appear twice, as in PreLvFrom2 and
// PreLvFrom0.
INSTANTIATE_TEST_SUITE_P(
    Buttons, LevelButtonTest,
    ::testing::Values(LevelButtonCase{"BtnNextLv", 2, 3, true}, LevelButtonCase{"BtnPreLv", 2, 1, true},
                      LevelButtonCase{"BtnPreLv", 0, 0, false}, LevelButtonCase{"BtnResetLv", 4, 0, true},
                      LevelButtonCase{"BtnResetLv", 0, 0, true}),
    [](const auto& info) { return std::string(info.param.button + 3) + "From" + std::to_string(info.param.stored); });

// The test buttons are hidden until the level badge is tapped five times within two seconds of
// real time; five more taps hide them again.
struct RevealCase {
  const char* name;
  std::vector<double> gapsBeforeTaps;  // real seconds before each tap on the badge
  bool shown;
};

class TestButtonRevealTest : public HomeScreenTest, public ::testing::WithParamInterface<RevealCase> {};

TEST_P(TestButtonRevealTest, FiveQuickTapsOnTheLevelBadgeToggleTheRow) {
  const RevealCase c = GetParam();
  BootToHome();
  ASSERT_TRUE(home().objTestLevels);
  EXPECT_FALSE(home().objTestLevels->activeSelf());
  for (double gap : c.gapsBeforeTaps) {
    rt.RunFor(gap);
    ASSERT_TRUE(TapControl("Canvas/PanelHome/Level"));
  }
  EXPECT_EQ(home().objTestLevels->activeSelf(), c.shown);
  glm::vec2 at;
  // The row being active is not enough: the button must also be reachable by a tap exactly when
  // the row is shown. The point itself is not used.
  EXPECT_EQ(engine::UiSystem::TapPoint("Canvas/PanelHome/TestLevels/BtnNextLv", at), c.shown);
  EXPECT_TRUE(active(holder().panelHome));  // the badge starts nothing
}

// FiveQuick spans 0.4 s, FiveTooSlow 4 x 0.6 = 2.4 s, just over the limit. In SlowThenFiveQuick
// the first tap is too old to count, but the five after it fit within 0.4 s. With ten quick taps
// the fifth shows the row and the tenth hides it.
INSTANTIATE_TEST_SUITE_P(Taps, TestButtonRevealTest,
                         ::testing::Values(RevealCase{"Four", {0, 0.1, 0.1, 0.1}, false},
                                           RevealCase{"FiveQuick", {0, 0.1, 0.1, 0.1, 0.1}, true},
                                           RevealCase{"FiveTooSlow", {0, 0.6, 0.6, 0.6, 0.6}, false},
                                           RevealCase{"SlowThenFiveQuick", {0, 2.5, 0.1, 0.1, 0.1, 0.1}, true},
                                           RevealCase{
                                               "TenQuickHideAgain", {0, .1, .1, .1, .1, .1, .1, .1, .1, .1}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The bigger ball: a rewarded ad, only online and with one loaded, and the button looks so; its
// reward grows the ball and starts the race.
struct BigBallCase {
  const char* name;
  bool online;
  bool rewardLoaded;
  // True only when online and loaded; it decides the button's look, the number of ads shown, the
  // race start and the ball's size.
  bool starts;
};

class BigBallTest : public HomeScreenTest, public ::testing::WithParamInterface<BigBallCase> {};

TEST_P(BigBallTest, RewardedAdGrowsTheBallAndStarts) {
  const BigBallCase c = GetParam();
  fakes.ads->SetFill(AdFormat::Rewarded, c.rewardLoaded);
  BootToHome();
  // The connection drops only after home is reached, because a start without network waits behind
  // the network panel.
  fakes.network->SetReachable(c.online);
  rt.Frame();
  EXPECT_EQ(home().btnAddSize->interactable, c.starts) << "the button can be pressed exactly when its ad can be had";
  // Calls the handler directly, so the offline and unloaded cases also check that it refuses by
  // itself, not just that the button is disabled.
  home().BtnAddSize();
  rt.Frame();
  EXPECT_EQ(fakes.ads->shows(AdFormat::Rewarded), c.starts ? 1 : 0);
  if (c.starts) {
    EXPECT_FALSE(GameManager::ins->isGamePlaying);  // not before the ad is closed
    fakes.ads->WatchToEnd();
    rt.RunFrames(3);
  }
  EXPECT_EQ(GameManager::ins->isGamePlaying, c.starts);
  CharacterBase& player = *GameManager::ins->player;
  EXPECT_FLOAT_EQ(player.BallSize(), c.starts ? player.maxScale : 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, BigBallTest,
                         ::testing::Values(BigBallCase{"Ready", true, true, true},
                                           BigBallCase{"Offline", false, true, false},
                                           BigBallCase{"NotLoaded", true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A player who declined the privacy form has no ads at all: the button says so.
TEST_F(HomeScreenTest, BigBallLooksUnavailableWhenThePrivacyFormWasDeclined) {
  fakes.consent->canRequestAds = false;
  BootToHome();
  rt.RunFor(2);
  EXPECT_FALSE(home().btnAddSize->interactable);
}

TEST_F(HomeScreenTest, RewardedAdClosedEarlyStartsNothing) {
  BootToHome();
  home().BtnAddSize();
  rt.Frame();
  fakes.ads->Close(AdFormat::Rewarded);
  // As many frames as BigBallTest allows for the reward to take effect, so a wrongly granted one
  // would show here.
  rt.RunFrames(3);
  EXPECT_FALSE(GameManager::ins->isGamePlaying);
}

// The shop replaces the home screen until its back button; settings open over it.
TEST_F(HomeScreenTest, ShopAndSettingsOpenFromHomeAndCloseBack) {
  BootToHome();
  ASSERT_TRUE(TapControl("Canvas/PanelHome/BtnShop"));
  EXPECT_TRUE(active(holder().panelShop));
  EXPECT_FALSE(active(holder().panelHome));
  ASSERT_TRUE(TapControl("Canvas/PanelShop/BtnClose"));
  EXPECT_FALSE(active(holder().panelShop));
  EXPECT_TRUE(active(holder().panelHome));

  ASSERT_TRUE(TapControl("Canvas/PanelHome/BtnSetting"));
  EXPECT_TRUE(active(holder().panelSetting));
  EXPECT_TRUE(active(holder().panelHome));
  EXPECT_FALSE(TapControl("Canvas/PanelHome/BtnStart"));  // the panel is on top
  ASSERT_TRUE(TapControl("Canvas/PanelSetting/Box/BtnClose"));
  EXPECT_FALSE(active(holder().panelSetting));
}

TEST_F(HomeScreenTest, OverlayHomeButtonReloadsMainUnderTheCoverAndLandsHome) {
  BootToHome();
  AdsManager::Instance->isSpamAds = false;
  // Any value other than zero would do; it makes the reset checked after the home button visible.
  ADSShowManager::ins->_countTime = 12;
  ASSERT_TRUE(TapControl("Canvas/PanelHome/BtnStart"));
  const engine::ObjectId race = GameManager::ins.id();

  ASSERT_TRUE(TapControl("Canvas/PanelIngame/BtnHome"));
  EXPECT_FALSE(active(holder().panelIngame));  // at once
  EXPECT_FLOAT_EQ(ADSShowManager::ins->_countTime, 0);
  EXPECT_TRUE(SwitchScene::ins->canvas->blocksRaycasts);
  EXPECT_EQ(GameManager::ins.id(), race);  // not yet: under the cover

  // Long enough for the cover to close and Main to load beneath it, after which the id must differ
  // from the race's.
  rt.RunFor(0.5);
  EXPECT_NE(GameManager::ins.id(), race);
  EXPECT_FALSE(GameManager::ins->isGamePlaying);
  EXPECT_TRUE(active(holder().panelHome));
  EXPECT_FALSE(holder().panelEndGame->gameObject()->activeSelf());
}

}  // namespace
}  // namespace kelvora::test
