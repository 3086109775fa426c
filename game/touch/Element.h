#pragma once
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

#include "game/touch/IElement.h"

namespace kelvora {

// Base of the pressable scene elements. A pressed element runs Action, where an element kind
// does its work; the plain element does nothing.
class Element : public engine::Component, public IElement {
 public:
  engine::Ref<engine::Transform> mTrans;  // its own transform, taken at creation
  bool isInteractive = false;

  static void reflect(engine::Reflector& r) { r.field("isInteractive", &Element::isInteractive); }

  void Awake() override { mTrans = transform(); }

  void Press() override { Action(); }
  virtual void Action() {}
  virtual void Init() {}
  virtual bool CheckInteractive() { return isInteractive; }
};

}  // namespace kelvora
