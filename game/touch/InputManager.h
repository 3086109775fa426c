#pragma once
#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"

#include "game/foundation/MulticastDelegate.h"
#include "game/foundation/SceneSingleton.h"
#include "game/touch/INPUT_STATE.h"

namespace kelvora {

class HandleInput;

// Turns the primary touch (the engine's pointer) into touch, tap and drag events. A touch
// becomes a drag once the finger is more than dragThreshold pixels from where it went down; it
// ends as a tap when it went up before that. While a popup is showing every gesture ends on the
// frame after it began. One manager lives for the whole application.
class InputManager : public SceneSingleton<InputManager> {
 public:
  using InputEvent = MulticastDelegate<>;
  using InputEvent2 = MulticastDelegate<glm::vec3>;  // screen position, pixels, top-left origin

  engine::Ref<HandleInput> input;  // editor reference; the manager does not use it
  INPUT_STATE inputState = INPUT_STATE::FREE;
  InputEvent OnStartDrag;
  InputEvent2 OnTouch;
  InputEvent2 OnTap;
  InputEvent2 OnDraging;
  InputEvent2 OnFinishDrag;
  float dragThreshold = 30;  // screen pixels
  float dragThresholdSqr = 0;
  glm::vec3 touchPos{0};

  static void reflect(engine::Reflector& r);

  // Replaces the base creation step with the one-per-application step.
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
};

}  // namespace kelvora
