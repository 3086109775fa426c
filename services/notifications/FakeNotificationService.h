#pragma once
#include "services/notifications/NotificationServiceBase.h"

namespace services {

// Notifications for tests: the schedule is kept in memory and never delivered on its own;
// Deliver(now) hands out what is due, as the phone would at that time.
class FakeNotificationService final : public NotificationServiceBase {
 public:
  std::vector<Pending> Deliver(int64_t now) { return TakeDue(now); }
};

}  // namespace services
