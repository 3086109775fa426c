#pragma once
#include <string>
#include <vector>

#include "game/foundation/SceneSingleton.h"

namespace kelvora {

// Schedules the local notifications that bring the player back: at 12:00 and 20:00 for the next
// 15 days (rebuilt at every start) and one come-back notification two hours after the player
// leaves (pause or quit); returning to the game cancels it. Lives in the Loading scene.
class NotificationManager : public SceneSingleton<NotificationManager> {
 public:
  // [0] the midday text, [1] the evening text, [2] the come-back text (set in the scene).
  std::vector<std::string> stringNotis;
  // The pending come-back notification; -1 when none.
  int _shortNotiId = -1;

  static constexpr int kComeBackSeconds = 7200;
  static constexpr int kDays = 15;

  static void reflect(engine::Reflector& r) {
    SceneSingleton::reflect(r);
    r.field("stringNotis", &NotificationManager::stringNotis);
  }

  // Cancels what an earlier start scheduled, then schedules the daily set.
  void Start() override { Init(); }
  void Init();
  void SendDayNotification();
  // The come-back notification `time` seconds from now, replacing the pending one.
  void SendShortNoti(int time);
  void SendQuitApplicationNotification() { SendShortNoti(kComeBackSeconds); }

  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override { SendShortNoti(kComeBackSeconds); }

 private:
  const std::string& Text(size_t index) const;
};

}  // namespace kelvora
