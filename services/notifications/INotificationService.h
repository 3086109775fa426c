#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Color.h"

#include "services/Service.h"

namespace services {

enum class NotificationImportance { Low, Default, High };

// A channel the notifications are sent on (what the phone shows in its settings).
struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  std::string group;  // empty: none
  NotificationImportance importance = NotificationImportance::Default;
  bool canBypassDnd = false;
  bool canShowBadge = false;
  bool enableLights = false;
  bool enableVibration = false;
  bool lockScreenPublic = false;
  bool operator==(const NotificationChannel&) const = default;
};

// One local notification.
struct LocalNotification {
  std::string title;
  std::string text;
  int64_t fireTime = 0;  // local seconds (IDeviceClock), whole seconds
  engine::Color color{1, 1, 1, 1};
  std::string smallIcon;
  std::string largeIcon;
  bool showTimestamp = false;
  bool bigTextStyle = false;
};

// The phone's local-notification service. Called on the main thread.
class INotificationService : public Service {
 public:
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  virtual void DeleteChannel(const std::string& channelId) = 0;
  // Schedules `notification` on a registered channel; returns its id (> 0), or -1 when the
  // channel is not registered.
  virtual int SendNotification(const LocalNotification& notification, const std::string& channelId) = 0;
  // Unknown ids (also -1) are ignored.
  virtual void CancelScheduledNotification(int id) = 0;
  virtual void CancelAllScheduledNotifications() = 0;
};

}  // namespace services
