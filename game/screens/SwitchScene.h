#pragma once
#include <functional>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/ui/CanvasGroup.h"

#include "game/foundation/SceneSingleton.h"

namespace kelvora {

// The scene switch: a cover over the whole screen that fades in, lets an action (reloading
// "Main") happen out of sight, and fades out. Lives in the Loading scene and is kept across
// scene loads (isDontDestroy).
//
// Every wait is game time, so a switch started while the time scale is 0 (the ad notice, the
// consent form) stands at its first wait and reaches its action only when time runs again.
class SwitchScene : public SceneSingleton<SwitchScene> {
 public:
  static constexpr float kFadeSeconds = 0.3f;
  static constexpr float kCoveredWait = 0.3f;  // after starting the fade in, before the action
  static constexpr float kAfterAction = 0.1f;  // after the action, before the fade out

  // The cover: a group over a full-screen image; while switching it takes every press.
  engine::Ref<engine::CanvasGroup> canvas;

  static void reflect(engine::Reflector& r) {
    SceneSingleton::reflect(r);
    r.field("canvas", &SwitchScene::canvas);
  }

  void Awake() override;

  // One switch per call, with `c` as the action done under the cover.
  void LoadScene(std::function<void()> c);

 private:
  engine::Routine ie_LoadScene(std::function<void()> c);
};

}  // namespace kelvora
