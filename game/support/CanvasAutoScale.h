#pragma once
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/ui/Canvas.h"

namespace kelvora {

// Keeps a portrait layout whole on very tall phones: on a screen more than twice as tall as it
// is wide, matching the reference height would push the sides of every panel off the screen, so
// the canvas matches the reference width instead. Screens up to 2 : 1 keep the canvas's own
// setting. Checked when the object is created and again whenever the screen changes size (a
// desktop window can be resized).
class CanvasAutoScale : public engine::Component {
 public:
  static constexpr float kTallScreenRatio = 2.0f;  // height / width above which width is matched

  engine::Ref<engine::Canvas> canvas;  // the canvas on this object when unset

  static void reflect(engine::Reflector& r) { r.field("canvas", &CanvasAutoScale::canvas); }

  void Awake() override;
  void Update() override;

 private:
  void Apply(int width, int height);
  float _authoredMatch = 1;
  int _width = 0, _height = 0;
};

}  // namespace kelvora
