#pragma once
#include "engine/core/Color.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiPlacement.h"

namespace engine {

class UiDrawBuilder;

// Base of the UI elements that draw (Image, Text). A raycast target catches the pointer over
// its rectangle: the press goes to the nearest control at or above it, and nothing below it
// gets it.
class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  static void reflect(Reflector& r) {
    r.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
  }

  // Appends this element's shapes, laid out at `at`, with `alpha` (the groups' opacity)
  // multiplied into every vertex colour.
  virtual void Populate(UiDrawBuilder& out, const UiPlacement& at, float alpha) = 0;

  // Colour multiplied over `color` by the control that uses this graphic (pressed, disabled
  // looks); white when none.
  const Color& tint() const { return _tint; }
  void setTint(const Color& tint) { _tint = tint; }

 protected:
  // color * tint with the groups' opacity applied, as a vertex colour.
  glm::vec4 VertexColor(const Color& base, float alpha) const;

 private:
  Color _tint = Color::White();
};

}  // namespace engine
