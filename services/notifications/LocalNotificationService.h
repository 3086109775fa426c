#pragma once
#include <functional>
#include <string>

#include "services/notifications/NotificationServiceBase.h"

namespace services {

// The desktop notification service. The channels and the schedule live in `file`
// (notifications.json in the data folder), rewritten through a temporary file and a rename, so a
// crash leaves the old schedule or the new one, never half of one: once per frame that changed
// it (a start schedules 30 at once) and when the service ends. A start reads what an earlier run
// left. While the game runs, notifications that fall due are
// handed to `show` (the desktop's notification daemon when there is one) and leave the schedule.
// An unreadable file is set aside with a warning and the schedule starts empty.
class LocalNotificationService final : public NotificationServiceBase {
 public:
  using Show = std::function<void(const LocalNotification&)>;
  // file empty: kept in memory only. show empty: the desktop daemon through notify-send, when
  // it is installed; otherwise due notifications are only logged.
  // now: the local clock (IDeviceClock::LocalSeconds).
  LocalNotificationService(std::string file, std::function<int64_t()> now, Show show = {});
  ~LocalNotificationService() override;

  void Tick(double realSeconds) override;
  const std::string& file() const { return _file; }

  // Shows a notification through notify-send (no shell; its texts are arguments), if present.
  static void ShowOnDesktop(const LocalNotification& notification);

 protected:
  void OnChanged() override { _dirty = true; }

 private:
  void Read();
  void Write();
  std::string _file;
  std::function<int64_t()> _now;
  Show _show;
  double _sinceCheck = 0;
  bool _dirty = false;
};

}  // namespace services
