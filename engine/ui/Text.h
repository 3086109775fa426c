#pragma once
#include <string>

#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A label: UTF-8 text in a font asset, laid out in its rectangle with signed-distance glyphs.
// The layout is kept until the text, font, size, style or the rectangle's size changes, so a
// steady label costs only its vertices each frame. A font that cannot be loaded is reported
// once and the label uses the default font (DejaVuSans). Not a raycast target unless asked.
class Text : public Graphic {
 public:
  std::string font = "DejaVuSans";  // font asset name (assets/fonts/fonts.json)
  float fontSize = 36;              // reference pixels per em
  TextAlignment alignment = TextAlignment::UpperLeft;
  bool wrap = true;       // break lines at the rectangle's width
  float lineSpacing = 1;  // multiple of the font's line height
  std::string text;
  // Outline drawn as four offset copies under the text; width in reference pixels, 0 for none.
  float outlineWidth = 0;
  Color outlineColor = Color::Black();
  // Auto-size: the largest whole size in [minSize, maxSize] at which the text fits the
  // rectangle without breaking a word (used instead of fontSize).
  bool autoSize = false;
  float minSize = 10;
  float maxSize = 72;

  Text() { raycastTarget = false; }

  static void reflect(Reflector& r) {
    Graphic::reflect(r);
    r.field("font", &Text::font)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("wrap", &Text::wrap)
        .field("lineSpacing", &Text::lineSpacing)
        .field("text", &Text::text)
        .field("outlineWidth", &Text::outlineWidth)
        .field("outlineColor", &Text::outlineColor)
        .field("autoSize", &Text::autoSize)
        .field("minSize", &Text::minSize)
        .field("maxSize", &Text::maxSize);
  }

  void setText(std::string value) { text = std::move(value); }

  // The font actually drawn with (the default one when `font` cannot be loaded).
  const Font* resolvedFont();
  // Layout for a rectangle of `box` reference pixels, rebuilt only when something changed.
  const TextLayout& Layout(glm::vec2 box);
  // Size the glyphs were laid out at by the last Layout (fontSize, or the auto-size result).
  float resolvedSize() const { return _laidSize; }
  // Size the text takes unwrapped at fontSize: widest line and height of all lines.
  glm::vec2 PreferredSize();

  // A caret before byte `index`, drawn by an edit field; -1 hides it.
  void ShowCaret(int byteIndex, const Color& color, float width);
  void HideCaret() { _caretByte = -1; }

  void Populate(UiDrawBuilder& out, const UiPlacement& at, float alpha) override;

 private:
  void Emit(UiDrawBuilder& out, const UiPlacement& at, glm::vec2 offset, glm::vec4 color);

  TextLayout _layout;
  const Font* _font = nullptr;
  std::string _fontResolved;  // the `font` value _font was looked up for
  bool _fontLooked = false;
  // What _layout was built from.
  std::string _laidText;
  const Font* _laidFont = nullptr;
  float _laidRequest = -1, _laidSize = 0, _laidSpacing = 1, _laidMin = 0, _laidMax = 0;
  TextAlignment _laidAlignment = TextAlignment::UpperLeft;
  bool _laidWrap = true, _laidAuto = false;
  glm::vec2 _laidBox{-1, -1};
  int _caretByte = -1;
  Color _caretColor = Color::Black();
  float _caretWidth = 3;
};

}  // namespace engine
