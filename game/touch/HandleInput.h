#pragma once
#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

#include "game/foundation/MulticastDelegate.h"

namespace kelvora {

class InputManager;

// Listens to the touch events of `manager` and, when a finger goes down, presses the scene
// element under it: the first collider on the "Element" layer along the main camera's ray,
// when it is tagged "Element" and its object has an IElement.
class HandleInput : public engine::Component {
 public:
  engine::Ref<InputManager> manager;
  bool isActive = false;
  bool drag = false;     // nothing sets it yet
  glm::vec3 lastPos{0};  // nothing reads it yet

  static void reflect(engine::Reflector& r) {
    r.field("manager", &HandleInput::manager).field("isActive", &HandleInput::isActive);
  }

  void Start() override;
  void OnDestroy() override;

  void Active() { isActive = true; }
  void Deactive() {
    isActive = false;
    drag = false;
  }

  void HandleTouch(glm::vec3 p);
  void HandleStartDrag() {}
  void HandleDraging(glm::vec3 p) {}
  void HandleFinishDrag(glm::vec3 p);
  void HandleTap(glm::vec3 p) {}

 private:
  MulticastDelegate<>::Token _startDrag = 0;
  MulticastDelegate<glm::vec3>::Token _touch = 0, _draging = 0, _finishDrag = 0, _tap = 0;
};

}  // namespace kelvora
