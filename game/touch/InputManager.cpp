/*
 * Runs the gesture state machine once per frame and raises its events. Update first advances or
 * ends the current gesture, then looks for a new press, and handles the release last, so a press
 * and release within one frame still give OnTouch followed by OnTap.
 */
#include "game/touch/InputManager.h"

#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include "game/foundation/GlobalSetting.h"
#include "game/touch/HandleInput.h"

namespace kelvora {

ENGINE_COMPONENT(InputManager);

void InputManager::reflect(engine::Reflector& r) {
  SceneSingleton::reflect(r);
  r.field("input", &InputManager::input)
      .field("inputState", &InputManager::inputState)
      .field("dragThreshold", &InputManager::dragThreshold)
      .field("touchPos", &InputManager::touchPos);
}

void InputManager::Awake() {
  engine::World& world = gameObject()->world();
  std::vector<InputManager*> live;
  world.FindObjectsOfType(live);
  // More than one match means another manager is already alive, so this one goes before it takes
  // over ins.
  if (live.size() > 1) {
    world.Destroy(gameObject());
    return;
  }
  world.DontDestroyOnLoad(gameObject());
  // Squared once here, so later changes to dragThreshold do not affect the drag test.
  dragThresholdSqr = dragThreshold * dragThreshold;
  ins = this;
}

void InputManager::Update() {
  const glm::vec2 pointer = engine::Input::pointerPosition();
  const glm::vec3 p(pointer, 0);
  const GlobalSetting* settings = GlobalSetting::ins.get();
  bool mayStart = true;
  if (settings && settings->isShowPopup) {
    if (inputState == INPUT_STATE::DRAG)
      OnFinishDrag.Invoke(p);
    else if (inputState == INPUT_STATE::TOUCHING)
      OnTap.Invoke(p);
    // Once the state is FREE, the finger's later release raises no second tap or finish.
    inputState = INPUT_STATE::FREE;
  } else if (inputState == INPUT_STATE::DRAG) {
    OnDraging.Invoke(p);
    mayStart = false;
  } else if (inputState == INPUT_STATE::TOUCHING) {
    const glm::vec3 d = p - touchPos;
    // With a threshold of 30, a move of (18, 24) gives exactly 900 and is still a touch; (20, 24)
    // gives 976 and starts the drag. OnDraging follows from the next frame.
    if (glm::dot(d, d) > dragThresholdSqr) {
      inputState = INPUT_STATE::DRAG;
      OnStartDrag.Invoke();
    }
    mayStart = false;
  }
  if (mayStart && engine::Input::pointerDown()) {
    touchPos = p;
    inputState = INPUT_STATE::TOUCHING;
    OnTouch.Invoke(p);
  }
  if (engine::Input::pointerUp()) {
    if (inputState == INPUT_STATE::DRAG)
      OnFinishDrag.Invoke(p);
    else if (inputState == INPUT_STATE::TOUCHING)
      OnTap.Invoke(p);
    inputState = INPUT_STATE::FREE;
  }
}

void InputManager::OnDestroy() {
  OnStartDrag.Clear();
  OnTouch.Clear();
  OnTap.Clear();
  OnDraging.Clear();
  OnFinishDrag.Clear();
}

}  // namespace kelvora
