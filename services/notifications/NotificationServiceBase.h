#pragma once
#include <map>
#include <vector>

#include "services/notifications/INotificationService.h"

namespace services {

// The schedule the local and fake notification services share: channels, pending notifications
// by id, and the trace's `notification` records (schedule, cancel, deliver). A derived service
// hears of every change through OnChanged.
class NotificationServiceBase : public INotificationService {
 public:
  struct Pending {
    int id = 0;
    std::string channelId;
    LocalNotification notification;
  };

  void RegisterChannel(const NotificationChannel& channel) override;
  void DeleteChannel(const std::string& channelId) override;
  int SendNotification(const LocalNotification& notification, const std::string& channelId) override;
  void CancelScheduledNotification(int id) override;
  void CancelAllScheduledNotifications() override;

  // Pending notifications in id order.
  std::vector<Pending> scheduled() const;
  const std::map<std::string, NotificationChannel>& channels() const { return _channels; }

 protected:
  virtual void OnChanged() {}
  // The id for a new notification: 1 to INT_MAX, then 1 again, skipping ids still pending. -1
  // (the game's "none") and 0 are never ids, and the count never overflows.
  int TakeNextId();
  // Removes and returns every pending notification due at `now` (fire time not later), traced
  // as delivered.
  std::vector<Pending> TakeDue(int64_t now);

  std::map<std::string, NotificationChannel> _channels;
  std::map<int, Pending> _pending;
  int _nextId = 1;  // the next id to try, 1 to INT_MAX
};

}  // namespace services
