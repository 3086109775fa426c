#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/tween/Fadeable.h"

namespace engine {

// Settings for a whole subtree of UI elements: its opacity (multiplied into every element
// below, nested groups multiplying), whether its controls take presses, and whether its
// elements catch the pointer at all. A group that blocks, over a full-screen image, keeps
// presses from what lies below even at opacity 0 (a fading cover); one that does not block
// lets them through. A fade tween drives alpha through Fadeable.
class CanvasGroup : public Component, public Fadeable {
 public:
  bool interactable = true;
  bool blocksRaycasts = true;
  // Set while the subtree is not ready for a finger (a popup still opening): a press on one of
  // its controls lands and is swallowed (nothing below gets it) and the controls keep their
  // looks, where `interactable` false would grey them. Not authored: code sets it for a moment.
  bool holdsPresses = false;

  static void reflect(Reflector& r) {
    r.field("alpha", &CanvasGroup::_alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  }

  // Opacity 0..1 (values outside, from an overshooting ease, are clamped when drawing).
  float alpha() const override { return _alpha; }
  void setAlpha(float alpha) override { _alpha = alpha; }

 private:
  float _alpha = 1;
};

}  // namespace engine
