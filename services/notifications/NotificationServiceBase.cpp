/*
 * Keeps the registered channels and the notifications waiting to fire in two maps, and calls
 * OnChanged after a change, once the maps hold the new state; a call that alters nothing stays
 * silent. SendNotification accepts a notification only for a registered channel, gives it an id
 * and files it in _pending, where it waits until a cancel or TakeDue removes it.
 */
#include "services/notifications/NotificationServiceBase.h"

#include <climits>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

#include "services/clock/IDeviceClock.h"

namespace services {
namespace {
void TraceNotification(const char* action, int id, int64_t at) {
  if (auto r = engine::Trace::Begin("notification"))
    r.Str("action", action).Int("id", id).Str("at", FormatLocalTime(at));
}
}  // namespace

void NotificationServiceBase::RegisterChannel(const NotificationChannel& channel) {
  // The game registers its channel before every notification; only a change is news.
  auto it = _channels.find(channel.id);
  if (it != _channels.end() && it->second == channel) return;
  _channels[channel.id] = channel;
  OnChanged();
}

// Erases only the channel. Notifications already pending for it stay in _pending, while new ones
// get -1 until the channel is registered again.
void NotificationServiceBase::DeleteChannel(const std::string& channelId) {
  if (_channels.erase(channelId)) OnChanged();
}

int NotificationServiceBase::SendNotification(const LocalNotification& notification, const std::string& channelId) {
  if (!_channels.count(channelId)) return -1;
  // The schedule keeps times as YYYY-MM-DDTHH:MM:SS; one past year 9999 would not read back.
  if (notification.fireTime < 0 || notification.fireTime > kLatestLocalSeconds) {
    engine::Log::Warning("notifications: a fire time of " + FormatLocalTime(notification.fireTime) +
                         " is outside 1970-01-01T00:00:00 to 9999-12-31T23:59:59; it is not scheduled");
    return -1;
  }
  const int id = TakeNextId();
  _pending[id] = {id, channelId, notification};
  TraceNotification("schedule", id, notification.fireTime);
  OnChanged();
  return id;
}

// Tries _nextId first and steps past ids in use: with 1 and 2 pending and _nextId at 1, it returns
// 3 and leaves _nextId at 4.
int NotificationServiceBase::TakeNextId() {
  if (_nextId < 1) _nextId = 1;
  while (_pending.count(_nextId)) _nextId = _nextId == INT_MAX ? 1 : _nextId + 1;
  const int id = _nextId;
  _nextId = id == INT_MAX ? 1 : id + 1;
  return id;
}

void NotificationServiceBase::CancelScheduledNotification(int id) {
  auto it = _pending.find(id);
  if (it == _pending.end()) return;
  // Traced before the erase, which invalidates the iterator the fire time is read through.
  TraceNotification("cancel", id, it->second.notification.fireTime);
  _pending.erase(it);
  OnChanged();
}

void NotificationServiceBase::CancelAllScheduledNotifications() {
  if (_pending.empty()) return;
  for (const auto& [id, p] : _pending) TraceNotification("cancel", id, p.notification.fireTime);
  _pending.clear();
  OnChanged();
}

std::vector<NotificationServiceBase::Pending> NotificationServiceBase::scheduled() const {
  std::vector<Pending> out;
  out.reserve(_pending.size());
  for (const auto& [id, p] : _pending) out.push_back(p);
  return out;
}

// The result is in id order, not by fire time: with id 1 due at 200 and id 2 at 100, a call at 200
// returns id 1 first.
std::vector<NotificationServiceBase::Pending> NotificationServiceBase::TakeDue(int64_t now) {
  std::vector<Pending> due;
  for (auto it = _pending.begin(); it != _pending.end();) {
    if (it->second.notification.fireTime <= now) {
      TraceNotification("deliver", it->first, it->second.notification.fireTime);
      due.push_back(std::move(it->second));
      it = _pending.erase(it);
    } else {
      ++it;
    }
  }
  // One call covers the whole batch, after the due entries have left _pending.
  if (!due.empty()) OnChanged();
  return due;
}

}  // namespace services
