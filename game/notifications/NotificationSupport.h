#pragma once
#include <cstdint>
#include <string>

namespace kelvora {

// Builds the game's local notifications and hands them to the phone's notification service:
// every notification goes out on the channel "Kelvora", registered again before each one.
class NotificationSupport {
 public:
  static constexpr const char* channel_id = "Kelvora";
  static constexpr const char* title_noti = "Kelvora - Come Back My Friend!";
  static constexpr const char* subject_title = "Kelvora";  // not used

  // Whole seconds from 1970-01-01 00:00 to the device's local wall clock.
  static int64_t CurrentTimeInSecond();
  // Today + `day` days at hour:minute:00, local time; skipped when that is already past.
  static void CreateNotificationDayZ(const std::string& content, int day, int hour, int minute);
  // `time` seconds from now; returns the notification's id.
  static int CreateNotifycation(const std::string& content, int64_t time);
  static void RegisterChannel();
  // At `time_fire` (local seconds); returns the id the service gave it.
  static int CreateNotification(const std::string& content, int64_t time_fire);
  static void CancelScheduleNotification(int id);
  // Cancels every scheduled notification of the game and deletes its channel.
  static void CancelAllScheduledNotifications();
};

}  // namespace kelvora
