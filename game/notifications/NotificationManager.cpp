/*
 * Rebuilds the game's local notifications at each start and swaps the come-back one in and out as
 * the game pauses and resumes. Init clears the old set first, because SendDayNotification keeps no
 * ids to cancel by. _shortNotiId links the pause that schedules a notification to the resume that
 * cancels it.
 */
#include "game/notifications/NotificationManager.h"

#include "engine/core/Log.h"

#include "game/notifications/NotificationSupport.h"

namespace kelvora {

ENGINE_COMPONENT(NotificationManager);

const std::string& NotificationManager::Text(size_t index) const {
  // Static, because the caller gets a reference that must outlive this call.
  static const std::string empty;
  if (index < stringNotis.size()) return stringNotis[index];
  engine::Log::Warning("NotificationManager: stringNotis has no text " + std::to_string(index) +
                       "; the notification goes out without one");
  return empty;
}

void NotificationManager::Init() {
  NotificationSupport::CancelAllScheduledNotifications();
  SendDayNotification();
}

void NotificationManager::SendDayNotification() {
  for (int day = 0; day < kDays; ++day) {
    NotificationSupport::CreateNotificationDayZ(Text(0), day, 12, 0);
    NotificationSupport::CreateNotificationDayZ(Text(1), day, 20, 0);
  }
}

void NotificationManager::SendShortNoti(int time) {
  engine::Log::Info("Show notification");
  // A pause followed by a quit schedules twice; cancelling the first leaves one pending.
  if (_shortNotiId != -1) NotificationSupport::CancelScheduleNotification(_shortNotiId);
  _shortNotiId = NotificationSupport::CreateNotifycation(Text(2), time);
}

void NotificationManager::OnApplicationPause(bool paused) {
  if (paused) {
    SendShortNoti(kComeBackSeconds);
    return;
  }
  NotificationSupport::CancelScheduleNotification(_shortNotiId);
  _shortNotiId = -1;
}

}  // namespace kelvora
