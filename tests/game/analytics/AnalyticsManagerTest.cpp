// The analytics front: events as written to analytics.jsonl and to the trace, the level event
// names, and the remote-configuration cycle with its defaults.
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/store/SettingsStore.h"

#include "services/analytics/AnalyticsLine.h"
#include "services/analytics/LocalAnalyticsService.h"
#include "services/remoteconfig/LocalRemoteConfig.h"

#include "game/ads/ADSShowManager.h"
#include "game/ads/AdsManager.h"
#include "game/ads/ImpressionData.h"
#include "game/analytics/AnalyticsManager.h"

#include "tests/services/ServiceRun.h"

namespace kelvora {
namespace {

// Checks the analytics front from both ends: events going out to the file, the trace and the log,
// and remote values coming in to the settings store and the ad fronts. Spawn builds the three
// fronts in a small world; the services, the remote values and any stored settings have to be in
// place before it. Frames then carry the front through its dependency check, its fetch and the
// reading of the answer. Tests read the outcome from the fakes' counters, the stored integers and
// the public fields of the fronts.
class AnalyticsManagerTest : public services::test::ServiceRun {
 protected:
  // The ad and analytics fronts as the loading scene holds them.
  AnalyticsManager* Spawn() {
    // Both ad fronts are made before the analytics front, which writes configuration values into
    // them.
    world().CreateObject("Ads")->AddComponent<AdsManager>();
    world().CreateObject("AdsShow")->AddComponent<ADSShowManager>();
    return world().CreateObject("Analytics")->AddComponent<AnalyticsManager>();
  }
  // The local analytics file with a fixed clock in place of the fake; the other fakes stay.
  void UseLocalAnalytics(double now) {
    // A complete new set is built because Install takes it over by move. Afterwards the pointers
    // left in `fakes`, such as `remoteConfig`, belong to this set, so values for them must be
    // given after this call.
    fakes = services::MakeFakeServices(rt->mainThread());
    // The clock returns the same captured number each time, which lets whole lines of the file be
    // compared, time included.
    fakes.set.analytics = std::make_unique<services::LocalAnalyticsService>(
        rt->mainThread(), folder.path("analytics.jsonl"), [now] { return now; });
    fakes.analytics = nullptr;
    services::ServiceHub::Install(*rt, std::move(fakes.set));
  }
  // -999 stands for an absent key, so that it can't be mistaken for a stored 0 or 1.
  int storedInt(const char* key) { return rt->settings().GetInt(key, -999); }
};

TEST_F(AnalyticsManagerTest, AnEventIsWrittenToTheFileTheTraceAndTheLog) {
  UseLocalAnalytics(1700000000.5);
  const std::string tracePath = folder.path("trace.jsonl");
  ASSERT_TRUE(engine::Trace::Open(tracePath));
  AnalyticsManager* a = Spawn();
  engine::Log::Capture log;
  // The second argument is put in front of the word `empty` to form the parameter's key: "" gives
  // `empty` and "4" gives `4empty`. The third is the value and keeps its type, so 0 is written as
  // a number and "abc" in quotes.
  a->LogEvent(AnalyticsEventID::StartLevel(0), "", 0);
  a->LogEvent("Rate", "4", 0);
  a->LogEvent("text_event", "", "abc");
  // Closed before it is read back, so that its lines are complete in the file.
  engine::Trace::Close();

  EXPECT_EQ(ReadLines(folder.path("analytics.jsonl")),
            (std::vector<std::string>{R"({"time":1700000000.500,"name":"start_level_001","params":{"empty":0}})",
                                      R"({"time":1700000000.500,"name":"Rate","params":{"4empty":0}})",
                                      R"({"time":1700000000.500,"name":"text_event","params":{"empty":"abc"}})"}));
  EXPECT_TRUE(log.contains("-------------start_level_001---empty---0\n")) << log.text();
  EXPECT_TRUE(log.contains("-------------Rate---4empty---0\n")) << log.text();

  std::vector<std::string> traced;
  for (const std::string& line : ReadLines(tracePath)) {
    auto j = nlohmann::json::parse(line);
    // The trace may hold records of other kinds, so only the analytics ones are kept. dump() sorts
    // an object's keys, which makes no difference with one parameter per event.
    if (j["ev"] == "analytics") traced.push_back(j["name"].get<std::string>() + " " + j["params"].dump());
  }
  EXPECT_EQ(traced, (std::vector<std::string>{R"(start_level_001 {"empty":0})", R"(Rate {"4empty":0})",
                                              R"(text_event {"empty":"abc"})"}));
}

TEST_F(AnalyticsManagerTest, EventsOfTwoRunsOnTheSameFolderAddUp) {
  UseLocalAnalytics(1);
  Spawn()->LogEvent(AnalyticsEventID::FIRST_LOADING_COMPLETE, "", 0);
  // The second run gets a new runtime on the same folder, so the services have to be installed
  // again. Its clock says 2, which tells its line from the first run's; the earlier line must
  // still be there.
  Restart();
  UseLocalAnalytics(2);
  Spawn()->LogEvent(AnalyticsEventID::WinLevel(0), "", 0);
  EXPECT_EQ(ReadLines(folder.path("analytics.jsonl")),
            (std::vector<std::string>{R"({"time":1.000,"name":"first_loading_complete","params":{"empty":0}})",
                                      R"({"time":2.000,"name":"win_level_001","params":{"empty":0}})"}));
}

TEST_F(AnalyticsManagerTest, LevelEventNamesUseTheThreeDigitLevelNumber) {
  // The cases sit where the number changes its width: 9 to 10, 99 to 100, and a four-digit level,
  // which is written in full rather than cut to three digits.
  struct Case {
    int levelIndex;
    const char* start;
    const char* win;
  } cases[] = {{0, "start_level_001", "win_level_001"},  {8, "start_level_009", "win_level_009"},
               {9, "start_level_010", "win_level_010"},  {98, "start_level_099", "win_level_099"},
               {99, "start_level_100", "win_level_100"}, {1233, "start_level_1234", "win_level_1234"}};
  for (const Case& c : cases) {
    EXPECT_EQ(AnalyticsEventID::StartLevel(c.levelIndex), c.start);
    EXPECT_EQ(AnalyticsEventID::WinLevel(c.levelIndex), c.win);
    // "start_level_" has 12 characters, so substr(12) leaves the digits. EventLevel takes the
    // number counted from one, while StartLevel takes the index: index 98 gives EventLevel(99),
    // which is "099".
    EXPECT_EQ(AnalyticsManager::EventLevel(c.levelIndex + 1), std::string(c.start).substr(12));
  }
}

TEST_F(AnalyticsManagerTest, StructuredEventsCarryTheirParametersInOrder) {
  AnalyticsManager* a = Spawn();
  // The same index 4 goes into the four calls. The start and end events and ad_start are expected
  // to carry 4 + 1 = 5, and ad_close the 4 as passed.
  a->LogGame_StartEvent(4, 1, 2);
  a->LogGame_EndEvent(4, 1, 2, 63, "win");
  a->LogAd_StartEvent(4, "end", "inter");
  a->LogAd_Closeevent(4, "end", "inter", "done");
  // The fields in order are country, network, ad unit, placement, revenue and format, as the
  // ad_impression line below shows. Platform and currency are not part of the data and are added
  // by the front.
  ImpressionData d{"VN", "NetX", "unit-1", "shop", 0.0042, "interstitial"};
  a->ADS_RevenuePain(d);
  std::vector<std::string> lines;
  for (const auto& e : fakes.analytics->events)
    lines.push_back(e.name + " " + services::AnalyticsLine::ParamsJson(e.params));
  EXPECT_EQ(
      lines,
      (std::vector<std::string>{
          R"(game_start {"current_level":5,"lose_count":1,"try_count":2})",
          R"(game_end {"current_level":5,"lose_count":1,"try_count":2,"run_time":63,"result":"win"})",
          R"(ad_start {"current_level":5,"ad_location":"end","ad_type":"inter"})",
          R"(ad_close {"current_level":4,"ad_location":"end","ad_type":"inter","ad_result":"done"})",
          R"(ad_impression {"ad_platform":"local","ad_source":"NetX","ad_unit_name":"unit-1","currency":"USD","value":0.0042,"placement":"shop","country_code":"VN","ad_format":"interstitial"})"}));
  // Parameter 4, counted from zero, is `value`. It must be held as a floating-point number, which
  // the text compared above can't prove.
  EXPECT_TRUE(std::holds_alternative<double>(fakes.analytics->events.back().params[4].value));
}

TEST_F(AnalyticsManagerTest, TheFirstInstanceStaysTheOneReachedAndSurvivesSceneLoads) {
  AnalyticsManager* first = Spawn();
  // The second front is added while the first is alive, and must not take over Instance.
  AnalyticsManager* second = world().CreateObject("Analytics2")->AddComponent<AnalyticsManager>();
  EXPECT_EQ(AnalyticsManager::Instance.get(), first);
  EXPECT_NE(second, first);
  // The new scene is empty, so a front found after the switch can only be the one carried over.
  ASSERT_TRUE(world().LoadSceneFromJson("Main", R"({"name": "Main", "objects": []})"));
  rt->Frame();
  EXPECT_EQ(AnalyticsManager::Instance.get(), first);
}

TEST_F(AnalyticsManagerTest, StartValuesAreStoredOnlyWhereAbsent) {
  // Stored before Spawn, since the start values are written as the front is added: the checks
  // below run without a single frame.
  rt->settings().SetInt("inter_time", 40);
  Spawn();
  EXPECT_EQ(storedInt("inter_time"), 40);
  EXPECT_EQ(storedInt("inter_resume"), 1);
  EXPECT_EQ(storedInt("rate_config"), 3);
}

TEST_F(AnalyticsManagerTest, WithoutNetworkTheDefaultsHoldAndFetchesRepeatEverySecond) {
  fakes.remoteConfig->fail = true;
  engine::Log::Capture log;
  AnalyticsManager* a = Spawn();
  AdsManager* ads = AdsManager::Instance.get();
  // Planted opposite to the default, so that the check after the first frame proves the default
  // was written.
  ads->isSpamAds = false;  // the first frame puts the local defaults in place
  rt->Frame();
  EXPECT_TRUE(ads->isSpamAds);
  EXPECT_EQ(ads->RateInLevel, 10000);
  EXPECT_EQ(ADSShowManager::ins->TIME_OVERLOAD_CASE_1, 25);
  EXPECT_FALSE(a->_isRemoteDone);
  rt->RunFrames(3);  // dependency check, then the first fetch's answer
  EXPECT_TRUE(a->_isRemoteDone) << "done after the first attempt, even a failed one";
  EXPECT_TRUE(a->app);
  EXPECT_EQ(fakes.remoteConfig->defaultsSet, 1);
  EXPECT_EQ(fakes.analytics->sessionTimeout, 1800);
  // The count after the first attempt is the base; each further second must add exactly one fetch.
  const int fetches = fakes.remoteConfig->fetches;
  EXPECT_EQ(fetches, 1);
  rt->RunFor(1.0);
  EXPECT_EQ(fakes.remoteConfig->fetches, fetches + 1);
  rt->RunFor(1.0);
  EXPECT_EQ(fakes.remoteConfig->fetches, fetches + 2);
  EXPECT_EQ(storedInt("inter_time"), 25);
  EXPECT_FALSE(a->_isResumeAds);
  EXPECT_TRUE(ads->isSpamAds);
  // The same failure every second is written once.
  size_t count = 0;
  // Each find starts one character after the previous match, so every occurrence is counted. Three
  // failed fetches have been made by now, and the message must still appear once.
  for (size_t p = 0; (p = log.text().find("fake fetch failure", p)) != std::string::npos; ++p) ++count;
  EXPECT_EQ(count, 1u) << log.text();
}

TEST_F(AnalyticsManagerTest, FetchedValuesLandInTheStoreAndOnTheAdFronts) {
  // The flags are spelled in different ways on purpose: "true" and "1" read as true, "false", "no"
  // and "off" as false. An interval of "0" is a real value and must be stored, not replaced by the
  // default of 25.
  fakes.remoteConfig->values = {{"inter_time", "0"},       {"inter_resume", "true"}, {"IS_SPAM", "false"},
                                {"TIME_CONFIG_ADS", "40"}, {"splash_show_ads", "1"}, {"popup_show_ads", "no"},
                                {"show_open_ads", "off"},  {"LEVEL_SHOW_RATE", "7"}, {"show_collap_ad", "false"}};
  AnalyticsManager* a = Spawn();
  rt->RunFrames(6);
  AdsManager* ads = AdsManager::Instance.get();
  EXPECT_EQ(storedInt("inter_time"), 0);
  EXPECT_EQ(storedInt("inter_resume"), 1);
  EXPECT_TRUE(a->_isResumeAds);
  EXPECT_FALSE(ads->isSpamAds);
  EXPECT_FLOAT_EQ(ADSShowManager::ins->TIME_CONFIG_ADS, 40);
  EXPECT_TRUE(ads->splash_show_ads);
  EXPECT_FALSE(ads->popup_show_ads);
  EXPECT_FALSE(ads->AOA_IsShow);
  EXPECT_EQ(ads->RateInLevel, 7);
  EXPECT_FALSE(ads->show_collap_ad);
  // Three seconds would bring several more fetches if the once-a-second repeat of the failing case
  // were still running.
  rt->RunFor(3);
  EXPECT_EQ(fakes.remoteConfig->fetches, 1) << "one fetch per start once it succeeded";
}

TEST_F(AnalyticsManagerTest, RemoteIntegersBeyond32BitsAreHeldAtTheLimitNotWrapped) {
  // 2147483648 is one more than the largest 32-bit signed integer, so it is held at 2147483647.
  // -9999999999 is held at the other end, -2147483648.
  fakes.remoteConfig->values = {{"inter_time", "2147483648"},
                                {"inter_resume", "1"},
                                {"IS_SPAM", "0"},
                                {"TIME_CONFIG_ADS", "40"},
                                {"splash_show_ads", "1"},
                                {"popup_show_ads", "1"},
                                {"show_open_ads", "0"},
                                {"LEVEL_SHOW_RATE", "-9999999999"}};
  engine::Log::Capture log;
  Spawn();
  rt->RunFrames(6);
  EXPECT_EQ(storedInt("inter_time"), 2147483647) << "once stored as -2147483648";
  // The lowest 32-bit integer is written as a subtraction because the literal 2147483648 does not
  // fit an int before the minus sign is applied.
  EXPECT_EQ(AdsManager::Instance->RateInLevel, -2147483647 - 1);
  EXPECT_TRUE(log.contains("\"inter_time\" = 2147483648 does not fit 32 bits")) << log.text();
  EXPECT_TRUE(log.contains("\"LEVEL_SHOW_RATE\" = -9999999999 does not fit 32 bits")) << log.text();
}

TEST_F(AnalyticsManagerTest, AMissingIntegerStopsTheReadThereAndFetchesAgain) {
  // Three keys are left out, and the log names LEVEL_SHOW_RATE as the one that stops the read.
  // IS_SPAM and splash_show_ads are present but keep their defaults, so the order in which the
  // front applies the values decides what gets through, not the order in this list.
  fakes.remoteConfig->values = {{"inter_time", "12"},      {"inter_resume", "1"},    {"IS_SPAM", "0"},
                                {"TIME_CONFIG_ADS", "40"}, {"splash_show_ads", "1"}, {"show_open_ads", "0"}};
  engine::Log::Capture log;
  AnalyticsManager* a = Spawn();
  rt->RunFrames(6);
  AdsManager* ads = AdsManager::Instance.get();
  EXPECT_EQ(storedInt("inter_time"), 12) << "values read before the bad one stay";
  EXPECT_TRUE(a->_isResumeAds);
  EXPECT_TRUE(ads->isSpamAds) << "the rest keep their defaults";
  EXPECT_TRUE(ads->AOA_IsShow);
  EXPECT_FALSE(ads->splash_show_ads);
  EXPECT_TRUE(log.contains("\"LEVEL_SHOW_RATE\" is missing")) << log.text();
  // 1.1 s is just past the one-second wait, so exactly one more fetch is expected.
  rt->RunFor(1.1);
  EXPECT_EQ(fakes.remoteConfig->fetches, 2) << "a new fetch started";
}

TEST_F(AnalyticsManagerTest, AMissingShowCollapAdReadsFalse) {
  // The other eight keys are all present and well formed, so the missing flag is the only
  // difference from a complete answer.
  fakes.remoteConfig->values = {{"inter_time", "25"},      {"inter_resume", "0"},       {"IS_SPAM", "1"},
                                {"TIME_CONFIG_ADS", "25"}, {"splash_show_ads", "0"},    {"popup_show_ads", "1"},
                                {"show_open_ads", "1"},    {"LEVEL_SHOW_RATE", "10000"}};
  Spawn();
  rt->RunFrames(6);
  EXPECT_FALSE(AdsManager::Instance->show_collap_ad);
}

TEST_F(AnalyticsManagerTest, AnUnavailablePlatformIsReportedAndNothingIsFetched) {
  // Set before Spawn, because the front checks the platform within its first frames.
  fakes.analytics->status = services::AnalyticsStatus::UnavailableMissing;
  engine::Log::Capture log;
  AnalyticsManager* a = Spawn();
  // Three seconds leave room for several once-a-second fetches, so a count of 0 shows that the
  // cycle was not started at all.
  rt->RunFor(3);
  EXPECT_TRUE(log.contains("UnavailableMissing")) << log.text();
  EXPECT_EQ(fakes.remoteConfig->fetches, 0);
  EXPECT_FALSE(a->_isRemoteDone);
  EXPECT_FALSE(a->app);
}

TEST_F(AnalyticsManagerTest, AMalformedValueInTheLocalFileNamesTheKeyAndKeepsTheDefault) {
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the service below is given its path.
  std::ofstream(folder.path("remote_config.json")) << R"({"inter_time": "soon", "inter_resume": true})";
  // Only analytics and remote configuration are filled in, the two services this test is about.
  services::ServiceSet set;
  set.analytics = std::make_unique<services::FakeAnalyticsService>(rt->mainThread());
  set.remoteConfig = std::make_unique<services::LocalRemoteConfig>(rt->mainThread(), folder.path("remote_config.json"));
  services::ServiceHub::Install(*rt, std::move(set));
  engine::Log::Capture log;
  AnalyticsManager* a = Spawn();
  rt->RunFrames(6);
  // A read that breaks off still ends the first attempt, so whatever waits for the flag is not
  // held up by a bad value.
  EXPECT_TRUE(a->_isRemoteDone);
  EXPECT_TRUE(log.contains("\"inter_time\" = \"soon\" is not a 64-bit integer")) << log.text();
  // 25 is the stored start value, left untouched because the bad text is not turned into a number.
  EXPECT_EQ(storedInt("inter_time"), 25);
  EXPECT_FALSE(a->_isResumeAds) << "the read stopped at inter_time";
}

}  // namespace
}  // namespace kelvora
