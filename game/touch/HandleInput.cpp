/*
 * Connects the manager's touch events to this component and turns a touch into a press on a scene
 * element. Start subscribes and keeps one token per event, and OnDestroy hands those tokens back.
 * Only HandleTouch reaches the scene; it gives up quietly at the first condition that fails.
 */
#include "game/touch/HandleInput.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

#include "game/touch/IElement.h"
#include "game/touch/InputManager.h"

namespace kelvora {

ENGINE_COMPONENT(HandleInput);

namespace {
constexpr const char* kElement = "Element";
}

void HandleInput::Start() {
  InputManager* m = manager.get();
  if (m) {
    // The handlers capture a Ref and test it on each call, so they do not rely on a bare this
    // pointer.
    engine::Ref<HandleInput> self(this);
    _touch = m->OnTouch.Add([self](glm::vec3 p) {
      if (self) self->HandleTouch(p);
    });
    _startDrag = m->OnStartDrag.Add([self] {
      if (self) self->HandleStartDrag();
    });
    _draging = m->OnDraging.Add([self](glm::vec3 p) {
      if (self) self->HandleDraging(p);
    });
    _finishDrag = m->OnFinishDrag.Add([self](glm::vec3 p) {
      if (self) self->HandleFinishDrag(p);
    });
    _tap = m->OnTap.Add([self](glm::vec3 p) {
      if (self) self->HandleTap(p);
    });
  }
  // Set even without a manager, and it overrides whatever value the field held before Start.
  isActive = true;
}

void HandleInput::OnDestroy() {
  InputManager* m = manager.get();
  if (!m) return;
  m->OnTouch.Remove(_touch);
  m->OnStartDrag.Remove(_startDrag);
  m->OnDraging.Remove(_draging);
  m->OnFinishDrag.Remove(_finishDrag);
  m->OnTap.Remove(_tap);
}

void HandleInput::HandleTouch(glm::vec3 p) {
  if (!isActive) return;
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  const int layer = engine::Layers::NameToLayer(kElement);
  // A negative index cannot be used as the shift count for the mask below.
  if (layer < 0) return;
  engine::RaycastHit hit;
  // The mask has one bit set, so colliders on other layers do not block the ray.
  if (!engine::Physics::Raycast(camera->ScreenPointToRay({p.x, p.y}), hit, engine::Physics::Infinity,
                                1u << unsigned(layer)))
    return;
  engine::Collider* collider = hit.collider.get();
  if (!collider || collider->gameObject()->tag() != kElement) return;
  for (const auto& c : collider->gameObject()->components())
    if (auto* element = dynamic_cast<IElement*>(c.get())) {
      // Only the first component that implements IElement is pressed, even if the object carries
      // several.
      element->Press();
      return;
    }
}

void HandleInput::HandleFinishDrag(glm::vec3 p) {
  if (isActive && drag) drag = false;
}

}  // namespace kelvora
