/*
 * Fits a badge's width to its label: with the defaults, a text 40 wide needs 40 + 2 * 16 = 72, so
 * minWidth 96 wins.
 */
#include "game/ui/FitWidthToText.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace kelvora {

ENGINE_COMPONENT(FitWidthToText);

void FitWidthToText::LateUpdate() {
  engine::Text* text = label.get();
  auto* rect = GetComponent<engine::RectTransform>();
  // _done forces the first measurement, since an empty label already equals the initial _measured.
  if (!text || !rect || (_done && text->text == _measured)) return;
  _done = true;
  _measured = text->text;
  rect->sizeDelta.x = std::max(minWidth, text->PreferredSize().x + 2 * padding);
}

}  // namespace kelvora
