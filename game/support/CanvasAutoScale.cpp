/*
 * Switches the canvas between its own match setting and matching the width, by the screen's shape.
 * Awake saves the authored setting before the first Apply overwrites it, and Update calls Apply
 * again only when the size changes.
 */
#include "game/support/CanvasAutoScale.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"

namespace kelvora {

ENGINE_COMPONENT(CanvasAutoScale);

void CanvasAutoScale::Awake() {
  if (!canvas) canvas = GetComponent<engine::Canvas>();
  if (canvas) _authoredMatch = canvas->matchWidthOrHeight;
  Apply(engine::Input::screenWidth(), engine::Input::screenHeight());
}

void CanvasAutoScale::Update() {
  const int w = engine::Input::screenWidth(), h = engine::Input::screenHeight();
  if (w != _width || h != _height) Apply(w, h);
}

void CanvasAutoScale::Apply(int width, int height) {
  _width = width;
  _height = height;
  engine::Canvas* c = canvas.get();
  if (!c || width <= 0) return;
  // 1080 x 2400 gives 2.22 and matches width; 1080 x 1920 gives 1.78 and keeps the authored value.
  c->matchWidthOrHeight = float(height) / float(width) > kTallScreenRatio ? 0.0f : _authoredMatch;
}

}  // namespace kelvora
