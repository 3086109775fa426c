/*
 * Runs an action under a cover as one routine: block presses and fade in, wait, act, wait, fade
 * out.
 */
#include "game/screens/SwitchScene.h"

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"

#include "game/foundation/Yielders.h"

namespace kelvora {

ENGINE_COMPONENT(SwitchScene);

void SwitchScene::Awake() {
  SceneSingleton::Awake();
  if (!canvas) engine::Log::Error("SwitchScene '" + name() + "': canvas is not set; switches run without a cover");
}

void SwitchScene::LoadScene(std::function<void()> c) { StartRoutine(ie_LoadScene(std::move(c))); }

engine::Routine SwitchScene::ie_LoadScene(std::function<void()> c) {
  if (engine::CanvasGroup* cover = canvas.get()) {
    cover->setAlpha(0);
    cover->interactable = true;
    cover->blocksRaycasts = true;
    engine::Tween::Fade(cover, 1.0f, kFadeSeconds).SetEase(engine::Ease::Linear);
  }
  // As long as the fade in, 0.3 seconds, so the action starts when the cover should be opaque.
  co_await Yielders::Get(kCoveredWait);
  if (c) c();
  co_await Yielders::Get(kAfterAction);
  // Read again after the waits and the action, since the cover may have gone meanwhile.
  if (engine::CanvasGroup* cover = canvas.get()) {
    engine::Tween::Fade(cover, 0.0f, kFadeSeconds).SetEase(engine::Ease::Linear);
    // Presses pass again from the start of the fade out.
    cover->interactable = false;
    cover->blocksRaycasts = false;
  }
}

}  // namespace kelvora
