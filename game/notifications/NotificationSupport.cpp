/*
 * Turns a text and a time into a notification request for the current service hub.
 * CreateNotificationDayZ and CreateNotifycation work out a fire time in local wall-clock seconds,
 * register the channel and pass on to CreateNotification, which fills in the fixed look and sends.
 * CreateNotification does not register the channel itself, so a direct caller has to do that
 * first.
 */
#include "game/notifications/NotificationSupport.h"

#include "services/ServiceHub.h"

namespace kelvora {
namespace {
services::ServiceHub& Hub() { return services::ServiceHub::Current(); }
}  // namespace

int64_t NotificationSupport::CurrentTimeInSecond() { return Hub().clock().LocalSeconds(); }

void NotificationSupport::CreateNotificationDayZ(const std::string& content, int day, int hour, int minute) {
  RegisterChannel();
  const int64_t now = CurrentTimeInSecond();
  int year, month, date;
  services::CivilDateOf(now, year, month, date);
  // Local seconds have no daylight-saving jumps, so adding 86400 per day keeps the hour and
  // carries over month ends. At 13:00, day 0 at 12:00 lies 3600 s back and is skipped; day 1 at
  // 12:00 is 82800 s ahead.
  const int64_t t = services::LocalSecondsOf(year, month, date, hour, minute, 0) + int64_t(day) * 86400;
  if (t >= now) CreateNotification(content, t);
}

int NotificationSupport::CreateNotifycation(const std::string& content, int64_t time) {
  RegisterChannel();
  return CreateNotification(content, CurrentTimeInSecond() + time);
}

void NotificationSupport::RegisterChannel() {
  services::NotificationChannel c;
  c.id = channel_id;
  c.name = "someID";
  c.description = "Generic notifications";
  c.importance = services::NotificationImportance::High;
  c.canBypassDnd = true;
  c.canShowBadge = true;
  c.enableLights = true;
  c.enableVibration = true;
  c.lockScreenPublic = true;
  Hub().notifications().RegisterChannel(c);
}

int NotificationSupport::CreateNotification(const std::string& content, int64_t time_fire) {
  services::LocalNotification n;
  n.title = title_noti;
  n.text = content;
  n.fireTime = time_fire;
  n.color = {0, 0, 1, 1};
  n.smallIcon = "small_icon";
  n.largeIcon = "large_icon";
  n.showTimestamp = true;
  n.bigTextStyle = true;
  return Hub().notifications().SendNotification(n, channel_id);
}

void NotificationSupport::CancelScheduleNotification(int id) { Hub().notifications().CancelScheduledNotification(id); }

void NotificationSupport::CancelAllScheduledNotifications() {
  Hub().notifications().CancelAllScheduledNotifications();
  // The next CreateNotificationDayZ or CreateNotifycation registers the channel again.
  Hub().notifications().DeleteChannel(channel_id);
}

}  // namespace kelvora
