// The desktop notification service: the schedule in notifications.json, written whole each time,
// read back by the next start, and due notifications shown and dropped.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

#include "services/clock/IDeviceClock.h"
#include "services/notifications/LocalNotificationService.h"

#include "tests/engine/store/TempFolder.h"

namespace services {
namespace {

// Drives the notification service against a real JSON file in a temporary folder, with a clock the
// test sets and a presenter that only records texts. A channel is registered before anything is
// sent, since a send to an unknown channel returns -1. Accepted sends return ids, and Tick shows
// whatever has come due. Building a second service on the same file plays a restart.
class LocalNotificationServiceTest : public ::testing::Test {
 protected:
  engine::test::TempFolder folder;
  std::string file = folder.path("notifications.json");
  // Lies 23 hours before the fire times written by hand in the id test, so those entries are still
  // to come when they are loaded.
  int64_t now = LocalSecondsOf(2026, 12, 24, 13, 0, 0);
  std::vector<std::string> shown;

  // The lambdas capture the fixture, not copies, so changing now moves the clock of a service
  // already made. A service must not outlive the test.
  std::unique_ptr<LocalNotificationService> Make() {
    return std::make_unique<LocalNotificationService>(
        file, [this] { return now; }, [this](const LocalNotification& n) { shown.push_back(n.text); });
  }
  static NotificationChannel Channel() {
    NotificationChannel c;
    c.id = "Kelvora";
    c.importance = NotificationImportance::High;
    return c;
  }
  // Sets color and bigTextStyle as well, so the restart test can see them come back from the file.
  static LocalNotification At(int64_t when, const std::string& text) {
    LocalNotification n;
    n.title = "Kelvora - Come Back My Friend!";
    n.text = text;
    n.fireTime = when;
    n.color = {0, 0, 1, 1};
    n.bigTextStyle = true;
    return n;
  }
};

TEST_F(LocalNotificationServiceTest, WhatIsScheduledSurvivesARestartWithItsIds) {
  {
    auto service = Make();
    service->RegisterChannel(Channel());
    EXPECT_EQ(service->SendNotification(At(now + 60, "one"), "Kelvora"), 1);
    EXPECT_EQ(service->SendNotification(At(now + 120, "two"), "Kelvora"), 2);
    EXPECT_EQ(service->SendNotification(At(now + 60, "lost"), "Elsewhere"), -1) << "no such channel";
    service->CancelScheduledNotification(1);
    service->CancelScheduledNotification(-1);  // harmless
  }
  EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
  auto again = Make();
  const auto scheduled = again->scheduled();
  ASSERT_EQ(scheduled.size(), 1u);
  const auto& kept = scheduled[0];
  EXPECT_EQ(kept.id, 2);
  EXPECT_EQ(kept.notification.text, "two");
  EXPECT_EQ(kept.notification.fireTime, now + 120);
  EXPECT_EQ(kept.notification.color, (engine::Color{0, 0, 1, 1}));
  EXPECT_TRUE(kept.notification.bigTextStyle);
  EXPECT_EQ(again->channels().at("Kelvora").importance, NotificationImportance::High);
  // Ids 1 and 2 were given out before the restart. The refused send took none and cancelling 1 did
  // not free it, so 3 follows. A fire time equal to now is still accepted.
  EXPECT_EQ(again->SendNotification(At(now, "three"), "Kelvora"), 3) << "ids go on from the last run";
}

// Ids near the top of an int, as a stored file may hold them: they wrap to 1 and skip the ids
// still pending, never overflowing to negative ids (-1 is the game's "none").
TEST_F(LocalNotificationServiceTest, IdsNearTheTopOfAnIntWrapSafely) {
  // Here next holds the ids that three sends in a row must get. In the wrapping case they run
  // 2147483646, 2147483647, then back to 1, but 1 and 2 are pending, so the third send gets 3. A
  // pending id of 2147483647 makes counting go on at 1 and not at the stored 5. A stored nextId
  // that is negative or too big for an int is replaced by 1.
  const struct {
    const char* name;
    std::string file;
    std::vector<int> next;
  } cases[] = {
      {"nextId at the top", R"({"nextId":2147483647,"scheduled":[]})", {2147483647, 1, 2}},
      {"a pending id at the top",
       R"({"nextId":5,"scheduled":[{"id":2147483647,"fireTime":"2026-12-25T12:00:00"}]})",
       {1, 2, 3}},
      {"wrapping onto pending ids",
       R"({"nextId":2147483646,"scheduled":[{"id":1,"fireTime":"2026-12-25T12:00:00"},)"
       R"({"id":2,"fireTime":"2026-12-25T12:00:00"}]})",
       {2147483646, 2147483647, 3}},
      {"nextId beyond an int", R"({"nextId":4294967296,"scheduled":[]})", {1, 2, 3}},
      {"nextId negative", R"({"nextId":-2147483648,"scheduled":[]})", {1, 2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Must come before Make, which loads the file. Opening it also empties what the previous
    // case's service saved.
    std::ofstream(file) << c.file;
    auto service = Make();
    service->RegisterChannel(Channel());
    for (int want : c.next) EXPECT_EQ(service->SendNotification(At(now + 60, "x"), "Kelvora"), want);
  }
}

// Past 9999-12-31T23:59:59 a time would be written in a form the next start drops: it is not
// scheduled at all, and says so.
TEST_F(LocalNotificationServiceTest, AFireTimePastTheYear9999IsNotScheduled) {
  auto service = Make();
  service->RegisterChannel(Channel());
  engine::Log::Capture log;
  EXPECT_EQ(service->SendNotification(At(kLatestLocalSeconds + 1, "late"), "Kelvora"), -1);
  EXPECT_TRUE(log.contains("10000-01-01T00:00:00 is outside")) << log.text();
  // The latest allowed second is accepted, and it gets id 1 because the refused send used none up.
  EXPECT_EQ(service->SendNotification(At(kLatestLocalSeconds, "last"), "Kelvora"), 1);
}

TEST_F(LocalNotificationServiceTest, ALinkAtTheTemporaryNameIsNotWrittenThrough) {
  const std::string outside = folder.path("outside.txt");
  std::ofstream(outside) << "untouched";
  // The link sits at the temporary name, so a save that opened it and followed it would overwrite
  // outside.txt.
  std::filesystem::create_symlink(outside, file + ".tmp");
  {
    auto service = Make();
    service->RegisterChannel(Channel());
    service->SendNotification(At(now + 60, "one"), "Kelvora");
  }
  std::ifstream kept(outside);
  std::string text;
  std::getline(kept, text);
  EXPECT_EQ(text, "untouched");
  // A new service finds the entry, so the save really happened and was not merely skipped because
  // of the link.
  EXPECT_EQ(Make()->scheduled().size(), 1u);
  // Moving the planted link into place would have left the schedule file itself a link.
  EXPECT_FALSE(std::filesystem::is_symlink(file));
}

TEST_F(LocalNotificationServiceTest, DueNotificationsAreShownOnceAndLeaveTheSchedule) {
  auto service = Make();
  service->RegisterChannel(Channel());
  service->SendNotification(At(now + 5, "soon"), "Kelvora");
  service->SendNotification(At(now + 7200, "later"), "Kelvora");
  // The clock has not moved, so nothing is due yet.
  service->Tick(1.0);
  EXPECT_TRUE(shown.empty());
  now += 10;
  service->Tick(1.0);
  // The three ticks add up to 3 seconds, yet "soon", set for 5, is shown: the clock decides what
  // is due, not the seconds passed in. This second tick at the same time must not show it again.
  service->Tick(1.0);
  EXPECT_EQ(shown, std::vector<std::string>{"soon"});
  ASSERT_EQ(service->scheduled().size(), 1u);
  std::ifstream in(file);
  EXPECT_EQ(nlohmann::json::parse(in)["scheduled"].size(), 1u) << "the file follows";
}

TEST_F(LocalNotificationServiceTest, AnUnreadableFileIsSetAsideAndTheScheduleStartsEmpty) {
  std::ofstream(file) << "{ not json";
  engine::Log::Capture log;
  auto service = Make();
  EXPECT_TRUE(service->scheduled().empty());
  EXPECT_TRUE(log.contains("notifications.json")) << log.text();
  bool asideKept = false;
  // The end of the new name is not fixed here, so the folder is searched for a file whose name
  // starts with the known part; rfind with position 0 matches only at the start.
  for (const auto& entry : std::filesystem::directory_iterator(folder.root()))
    asideKept |= entry.path().filename().string().rfind("notifications.json.unreadable-", 0) == 0;
  EXPECT_TRUE(asideKept);
  service->RegisterChannel(Channel());
  EXPECT_EQ(service->SendNotification(At(now + 60, "fresh"), "Kelvora"), 1);
}

TEST_F(LocalNotificationServiceTest, CancelAllEmptiesTheScheduleAndTheChannelCanBeDeleted) {
  auto service = Make();
  service->RegisterChannel(Channel());
  for (int i = 0; i < 3; ++i) service->SendNotification(At(now + 60 * (i + 1), "n"), "Kelvora");
  service->CancelAllScheduledNotifications();
  service->DeleteChannel("Kelvora");
  // Ends the first service before the second reads the file, so the empty schedule and channel
  // list are what was stored.
  service.reset();
  auto again = Make();
  EXPECT_TRUE(again->scheduled().empty());
  EXPECT_TRUE(again->channels().empty());
}

}  // namespace
}  // namespace services
