/*
 * Plays through the settings panel, the rating popup and the ad notice with simulated presses,
 * then checks the effects outside the panels as well: stored values, analytics events, opened
 * store pages, trace lines and the game clock. The helpers build on one another: Launch comes
 * first, OpenRating goes through OpenSettings, and Overlay needs the rating popup to exist. A
 * second Launch within a test stands for a restart, since it replaces the runtime but keeps the
 * data folder.
 */
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/platform/Browser.h"

#include "game/popups/PopupManager.h"
#include "game/screens/PanelSetting.h"
#include "game/screens/Panel_Rate.h"
#include "game/screens/panel_AdsPopup.h"

#include "tests/support/ShippedGameFixture.h"

namespace kelvora::test {
namespace {

// Path prefixes ending in a slash, so that a control's name can be appended. The rating popup
// lives under the popup manager's own root, not under Canvas.
const std::string kSetting = "Canvas/PanelSetting/Box/";
const std::string kRate = "[PopupManager]/Container/PanelRate/Box/";

class SettingsAndRatingTest : public ShippedGameFixture {
 protected:
  // Looked up on each call instead of being kept, because Launch destroys the runtime and a
  // reference from before it would dangle.
  PanelSetting& setting() { return *holder().panelSetting->GetComponent<PanelSetting>(); }
  // A switch's state is read from what the player sees, the colour of its image, and not from the
  // stored value.
  bool SoundShownOn() { return setting().imgSound->color == setting().c_On; }
  bool VibraShownOn() { return setting().imgVibra->color == setting().c_On; }
  void OpenSettings() {
    ASSERT_TRUE(Tap("Canvas/PanelHome/BtnSetting"));
    ASSERT_TRUE(active(holder().panelSetting.get()));
  }
  void OpenRating() {
    OpenSettings();
    ASSERT_TRUE(Tap(kSetting + "BtnRate"));
    rt->RunFor(0.4);  // the show clip
    ASSERT_TRUE(Panel_Rate::Instance() && Panel_Rate::Instance()->IsShowed());
  }
  // The first child of a star is the overlay that marks it as not chosen. Stars count from 0.
  bool Overlay(int star) {
    return Panel_Rate::Instance()->listStar[size_t(star)]->transform()->GetChild(0)->gameObject()->activeSelf();
  }
  int EventCount(const std::string& name) const {
    int n = 0;
    for (const auto& e : game->fakes.analytics->events) n += e.name == name ? 1 : 0;
    return n;
  }
};

TEST_F(SettingsAndRatingTest, SwitchesActAtOnceAndOutliveARestart) {
  Launch();
  OpenSettings();
  EXPECT_TRUE(SoundShownOn());
  EXPECT_TRUE(VibraShownOn());
  ASSERT_TRUE(Tap(kSetting + "Sound/BtnSound"));
  EXPECT_FALSE(SoundShownOn());
  EXPECT_TRUE(VibraShownOn());
  // The default of -1 tells a key that was never written from a stored 0, so this proves that the
  // tap itself saved the "off" state.
  EXPECT_EQ(rt->settings().GetInt("SOUND", -1), 0);
  ASSERT_TRUE(Tap(kSetting + "Vibration/BtnVibra"));
  EXPECT_FALSE(VibraShownOn());
  EXPECT_EQ(rt->settings().GetInt("VIBRATION", -1), 0);
  ASSERT_TRUE(Tap(kSetting + "BtnClose"));
  EXPECT_FALSE(active(holder().panelSetting.get()));

  // A new process on the same data folder shows them as they were left.
  Launch();
  OpenSettings();
  EXPECT_FALSE(SoundShownOn());
  EXPECT_FALSE(VibraShownOn());
  ASSERT_TRUE(Tap(kSetting + "Sound/BtnSound"));
  EXPECT_TRUE(SoundShownOn());
  EXPECT_EQ(rt->settings().GetInt("SOUND", -1), 1);
  EXPECT_EQ(rt->settings().GetInt("MUSIC", -1), -1);  // untouched
}

TEST_F(SettingsAndRatingTest, StoredValuesOtherThanOneShowAsOff) {
  // Written before the scene loads, so the panel meets these values as if an earlier run had left
  // them.
  Launch([] {
    StoredKeys::SetInt(StoredKeys::SOUND, 2);
    StoredKeys::SetInt(StoredKeys::VIBRATION, 1);
  });
  OpenSettings();
  EXPECT_FALSE(SoundShownOn());
  EXPECT_TRUE(VibraShownOn());
}

TEST_F(SettingsAndRatingTest, StarsMarkEverythingBeyondTheChosenOne) {
  Launch();
  OpenRating();
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(Overlay(i)) << i;  // five stars to start with
  ASSERT_TRUE(Tap(kRate + "Stars/Star2"));
  EXPECT_EQ(Panel_Rate::Instance()->star, 2);
  // With index 2 chosen, three stars stay clear (0, 1, 2) and the overlays cover 3 and 4.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Overlay(i), i > 2) << i;
}

// The star is an index from 0, so 3 means four stars, the lowest rating that opens the store.
struct RateCase {
  int star;
  bool opensStore;
};

class RateButtonTest : public SettingsAndRatingTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(RateButtonTest, StoresLogsAndOpensTheStoreOnlyForFourOrFive) {
  const RateCase c = GetParam();
  Launch();
  OpenRating();
  ASSERT_TRUE(Tap(kRate + "Stars/Star" + std::to_string(c.star)));
  ASSERT_TRUE(Tap(kRate + "BtnRate"));
  EXPECT_EQ(StoredKeys::GetInt(StoredKeys::RATE), c.star);
  EXPECT_EQ(EventCount("Rate"), 1);
  const std::vector<std::string>& opened = engine::Browser::Current()->opened();
  if (c.opensStore) {
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://play.google.com/store/apps/details?id=com.kelvora.snowrace");
    // The two waits bracket the delay: still showing after 0.45 s, hidden after 0.55 s. Without
    // the store page, the popup is expected to be hiding right after the tap.
    EXPECT_TRUE(Panel_Rate::Instance()->IsShowed());  // closes 0.5 s later
    rt->RunFor(0.45);
    EXPECT_TRUE(Panel_Rate::Instance()->IsShowed());
    rt->RunFor(0.1);
  } else {
    EXPECT_TRUE(opened.empty());
  }
  // Accepts either state, popup already removed or still there but no longer showing; its removal
  // is checked after the hide clip.
  EXPECT_FALSE(holder().panelRate && holder().panelRate->GetComponent<Panel_Rate>()->IsShowed());
  rt->RunFor(0.3);                   // the hide clip
  EXPECT_FALSE(holder().panelRate);  // gone, and the backdrop with it
  EXPECT_FALSE(PopupSystem::PopupManager::Preload()->transparent->gameObject()->activeSelf());
  EXPECT_TRUE(active(holder().panelSetting.get()));  // the settings panel stays under it
}

// Indexes 2 and 3 lie on either side of the store limit, 0 and 4 are the ends of the range.
INSTANTIATE_TEST_SUITE_P(Stars, RateButtonTest,
                         ::testing::Values(RateCase{0, false}, RateCase{2, false}, RateCase{3, true},
                                           RateCase{4, true}),
                         [](const auto& info) { return "Star" + std::to_string(info.param.star); });

// A double tap on RATE US: the second tap lands on the rating popup while its show clip still
// plays, with its RATE button under the finger and five stars chosen. An opening popup takes
// no press: nothing is rated and no store opens; once it has opened, its buttons answer.
TEST_F(SettingsAndRatingTest, TheRatingPopupTakesNoPressUntilItHasOpened) {
  Launch();
  OpenSettings();
  engine::UiPlacement at;
  // The position is taken once, while the settings button is uncovered, and used for both taps, as
  // a finger that does not move would.
  ASSERT_TRUE(engine::UiSystem::Current()->Locate(*rt->world().Find(kSetting + "BtnRate"), at));
  const glm::vec2 finger = at.screenCenter();
  auto tap = [&] {
    engine::Input::InjectPointer(0, engine::PointerAction::Down, finger);
    rt->Frame();
    engine::Input::InjectPointer(0, engine::PointerAction::Up, finger);
    rt->Frame();
  };
  tap();
  ASSERT_TRUE(Panel_Rate::Instance() && Panel_Rate::Instance()->IsShowed());
  // Set explicitly to a rating that opens the store, so that a press getting through would show up
  // in the checks below.
  Panel_Rate::Instance()->star = 4;
  // Shows that the second tap really is aimed at the popup's button; otherwise the test could pass
  // merely because the tap missed.
  const engine::UiSystem::Hit under = engine::UiSystem::Current()->Raycast(finger);
  ASSERT_TRUE(under.selectable && under.selectable->gameObject() == rt->world().Find(kRate + "BtnRate"))
      << "the second tap of a double tap lands on the popup's RATE";
  tap();
  EXPECT_TRUE(engine::Browser::Current()->opened().empty()) << "the opening popup sent the player to the store";
  EXPECT_EQ(EventCount("Rate"), 0);
  EXPECT_TRUE(Panel_Rate::Instance()->IsShowed());

  rt->RunFor(0.4);  // the show clip has played
  ASSERT_TRUE(Tap(kRate + "BtnRate"));
  EXPECT_EQ(EventCount("Rate"), 1) << "open, it answers";
  EXPECT_EQ(engine::Browser::Current()->opened().size(), 1u);
}

TEST_F(SettingsAndRatingTest, PanelsAndPopupsAreTraced) {
  Launch();
  // Opened after Launch, so the panels shown while the game starts are not in the trace.
  ASSERT_TRUE(engine::Trace::Open(data.path("trace.jsonl")));
  OpenRating();
  ASSERT_TRUE(Tap(kRate + "BtnClose"));
  rt->RunFor(0.3);
  ASSERT_TRUE(Tap(kSetting + "BtnClose"));
  rt->Frame();
  engine::Trace::Close();
  std::ifstream in(data.path("trace.jsonl"));
  std::vector<std::string> seen;
  for (std::string line; std::getline(in, line);) {
    // Cuts the timing out of a line so that the rest can be compared exactly. The part before the
    // first comma is kept, such as {"ev":"panel", and joined to what follows the value of "gt",
    // such as ,"name":"panelRate","shown":true}.
    const size_t body = line.find(",\"gt\":");
    if (line.find("\"ev\":\"panel\"") != std::string::npos || line.find("\"ev\":\"popup\"") != std::string::npos)
      seen.push_back(line.substr(0, line.find(',')) + line.substr(line.find(',', body + 1)));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{
                      R"({"ev":"panel","name":"panelSetting","shown":true})",
                      R"({"ev":"popup","action":"show","name":"PanelRate"})",
                      R"({"ev":"panel","name":"panelRate","shown":true})",
                      R"({"ev":"popup","action":"hide","name":"PanelRate"})",
                      R"({"ev":"panel","name":"panelRate","shown":false})",
                      R"({"ev":"panel","name":"panelSetting","shown":false})",
                  }));
}

TEST_F(SettingsAndRatingTest, AdNoticeCountsThreeRealSecondsWithGameTimeStopped) {
  Launch();
  auto& notice = *holder().panelAdsPopup->GetComponent<panel_AdsPopup>();
  holder().panelAdsPopup->SetActive(true);  // as the end-of-level screen raises it
  const double gameStart = rt->time().time, realStart = rt->time().unscaledTime;
  std::vector<std::string> seen{notice.txtTime->text};
  std::vector<double> at{0};
  // The limit of 5 real seconds ends the loop if the notice never closes; the checks after it then
  // fail instead of the test hanging.
  while (active(holder().panelAdsPopup.get()) && rt->time().unscaledTime - realStart < 5) {
    rt->Frame();
    // Time must stand still only while the notice is open, as the frame that closes it may already
    // have set the scale back.
    EXPECT_TRUE(!active(holder().panelAdsPopup.get()) || engine::Time::timeScale() == 0);
    if (notice.txtTime->text != seen.back()) {
      seen.push_back(notice.txtTime->text);
      at.push_back(rt->time().unscaledTime - realStart);
    }
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"2", "1", "0"}));
  // The tolerance is one and a half frames at 60 per second, 0.025 s, since a change is only
  // noticed at the end of a frame.
  EXPECT_NEAR(at[1], 1.0, 1.5 / 60);
  EXPECT_NEAR(at[2], 2.0, 1.5 / 60);
  EXPECT_NEAR(rt->time().unscaledTime - realStart, 3.0, 1.5 / 60);
  EXPECT_NEAR(rt->time().time, gameStart, 1e-6);  // game time stood still
  EXPECT_FALSE(active(holder().panelAdsPopup.get()));
  EXPECT_EQ(engine::Time::timeScale(), 1);
  rt->RunFor(0.5);
  EXPECT_NEAR(rt->time().time - gameStart, 0.5, 1.5 / 60);  // and runs again
}

}  // namespace
}  // namespace kelvora::test
