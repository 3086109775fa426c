// Local notifications as the shipped Loading scene schedules them: the daily set at start, the
// come-back notification on pause and quit, and the schedule kept in notifications.json.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "services/notifications/LocalNotificationService.h"

#include "game/notifications/NotificationManager.h"
#include "game/notifications/NotificationSupport.h"

#include "tests/game/ads/GameBootFixture.h"

namespace kelvora::test {
namespace {

using services::FormatLocalTime;
using services::LocalSecondsOf;

// Boots the game with fake services and then reads back what it left pending. The helpers go
// through the fake service, so they work only while that fake stays installed.
class NotificationManagerTest : public GameBootFixture {
 protected:
  // The pending notifications, in id order.
  std::vector<services::NotificationServiceBase::Pending> Scheduled() const { return notifications->scheduled(); }
  // Local times as text, in id order rather than time order; the front() and back() checks of the
  // daily test therefore also need ids to rise with the fire time.
  std::vector<std::string> FireTimes() const {
    std::vector<std::string> out;
    for (const auto& p : Scheduled()) out.push_back(FormatLocalTime(p.notification.fireTime));
    return out;
  }
  // Recognises a come-back by its text, the third entry of stringNotis, so the manager must exist
  // and the daily entries must use other texts. Each comparison adds 0 or 1.
  int ComeBacks() const {
    int n = 0;
    for (const auto& p : Scheduled()) n += p.notification.text == NotificationManager::ins->stringNotis[2];
    return n;
  }
  services::FakeNotificationService* notifications = fakes.notifications;
};

struct StartCase {
  const char* name;
  int hour;
  size_t count;
  const char* first;
  const char* last;
};

class DailySetTest : public NotificationManagerTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(DailySetTest, AStartSchedulesMiddayAndEveningForFifteenDaysFromNow) {
  const StartCase c = GetParam();
  fakes.clock->Set(2026, 12, 24, c.hour, 0);
  BootToHome();
  const std::vector<std::string> times = FireTimes();
  ASSERT_EQ(times.size(), c.count) << c.name;
  EXPECT_EQ(times.front(), c.first) << c.name;
  EXPECT_EQ(times.back(), c.last) << c.name;
  for (const auto& p : Scheduled()) {
    EXPECT_EQ(p.channelId, "Kelvora");
    EXPECT_EQ(p.notification.title, "Kelvora - Come Back My Friend!");
    EXPECT_EQ(p.notification.color, (engine::Color{0, 0, 1, 1}));
  }
  const services::NotificationChannel& channel = notifications->channels().at("Kelvora");
  EXPECT_EQ(channel.name, "someID");
  EXPECT_EQ(channel.description, "Generic notifications");
  EXPECT_EQ(channel.importance, services::NotificationImportance::High);
  EXPECT_TRUE(channel.canBypassDnd && channel.canShowBadge && channel.enableLights && channel.enableVibration &&
              channel.lockScreenPublic);
  EXPECT_EQ(Records("notification").size(), c.count);
}

// Fifteen days, 24 December to 7 January, with two slots each make 30. At 11:00 both of the first
// day's slots are ahead; at 13:00 the 12:00 one has passed, leaving 29; at 21:00 both have,
// leaving 28 with the first at noon on the 25th. The last slot is the same in all three.
INSTANTIATE_TEST_SUITE_P(Starts, DailySetTest,
                         ::testing::Values(StartCase{"At13", 13, 29, "2026-12-24T20:00:00", "2027-01-07T20:00:00"},
                                           StartCase{"At21", 21, 28, "2026-12-25T12:00:00", "2027-01-07T20:00:00"},
                                           StartCase{"At11", 11, 30, "2026-12-24T12:00:00", "2027-01-07T20:00:00"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NotificationManagerTest, ANewStartReplacesTheLastStartsSet) {
  BootToHome();
  ASSERT_EQ(Scheduled().size(), 29u);
  // Does the work of a second start. If the earlier set were not cleared first, the count would
  // reach 58.
  NotificationManager::ins->Init();
  EXPECT_EQ(Scheduled().size(), 29u);
}

TEST_F(NotificationManagerTest, PauseSchedulesTheComeBackAndResumeCancelsIt) {
  BootToHome();
  const int64_t pausedAt = fakes.clock->seconds;
  rt->SendApplicationPause(true);
  ASSERT_EQ(ComeBacks(), 1);
  // The come-back is scheduled last and has the highest id, which makes it the back entry; 7200
  // seconds is two hours.
  EXPECT_EQ(Scheduled().back().notification.fireTime, pausedAt + 7200);
  fakes.clock->Advance(3600);
  rt->SendApplicationPause(false);
  EXPECT_EQ(ComeBacks(), 0);
  EXPECT_EQ(NotificationManager::ins->_shortNotiId, -1);
  EXPECT_TRUE(notifications->Deliver(pausedAt + 7200).empty()) << "nothing fires two hours later";
}

TEST_F(NotificationManagerTest, PauseThenQuitLeavesOnlyTheLatestComeBack) {
  BootToHome();
  rt->SendApplicationPause(true);
  fakes.clock->Advance(600);
  rt->SendApplicationQuit();
  ASSERT_EQ(ComeBacks(), 1);
  // Counted from the quit, which comes 600 seconds after the pause, so the entry made by the
  // pause, due 600 seconds earlier, must not be the one that remains.
  EXPECT_EQ(Scheduled().back().notification.fireTime, fakes.clock->seconds + 7200);
}

// The desktop service in the data folder, read back by a later start.
TEST_F(NotificationManagerTest, TheScheduleIsKeptInNotificationsJsonAndOnlyOneComeBackOutlivesTheGame) {
  const std::string file = folder.path("notifications.json");
  services::FakeDeviceClock* clock = fakes.clock;
  fakes.set.notifications = std::make_unique<services::LocalNotificationService>(
      file, [clock] { return clock->seconds; }, [](const services::LocalNotification&) {});
  // Replacing the service ends the fake, so pointers to it are stale; this test must not use
  // Scheduled() or ComeBacks().
  fakes.notifications = nullptr;
  BootToHome();
  rt->SendApplicationQuit();
  const int64_t quitAt = clock->seconds;
  rt.reset();

  std::ifstream in(file);
  // With exceptions off, bad text gives a discarded value, so the next check fails the test
  // instead of the parser throwing.
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(doc.is_object());
  EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
  ASSERT_EQ(doc["scheduled"].size(), 30u);  // 29 of the day, one come-back
  int comeBacks = 0;
  for (const auto& e : doc["scheduled"])
    if (e["fireTime"] == FormatLocalTime(quitAt + 7200)) ++comeBacks;
  EXPECT_EQ(comeBacks, 1);
  EXPECT_EQ(doc["channels"][0]["id"], "Kelvora");

  // A later start reads it and replaces the set.
  services::LocalNotificationService again(file, [quitAt] { return quitAt + 60; }, {});
  // This clock stands 60 seconds after the quit, well before the come-back's 7200, so all 30
  // entries are still pending.
  EXPECT_EQ(again.scheduled().size(), 30u);
}

}  // namespace
}  // namespace kelvora::test
