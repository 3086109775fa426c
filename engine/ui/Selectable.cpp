/*
 * Decides whether a control may react, by walking from its own object up to the nearest enabled
 * root canvas and letting any enabled group on the way veto it. Refresh turns that answer and the
 * pressed flag into a tint.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Selectable::TakesPresses() const {
  if (!IsInteractable()) return false;
  for (const Transform* t = transform(); t; t = t->parent()) {
    const GameObject* go = t->gameObject();
    if (auto* g = go->GetComponent<CanvasGroup>(); g && g->enabled() && g->holdsPresses) return false;
    // Tested after the group, so a group on the root canvas's own object still counts.
    if (auto* c = go->GetComponent<Canvas>(); c && c->enabled() && c->isRoot()) break;
  }
  return true;
}

bool Selectable::IsInteractable() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  for (const Transform* t = transform(); t; t = t->parent()) {
    const GameObject* go = t->gameObject();
    if (auto* g = go->GetComponent<CanvasGroup>(); g && g->enabled() && !g->interactable) return false;
    if (auto* c = go->GetComponent<Canvas>(); c && c->enabled() && c->isRoot()) break;
  }
  return true;
}

Graphic* Selectable::target() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return GetComponent<Graphic>();
}

void Selectable::Refresh() {
  if (Graphic* g = target()) {
    // Tested before the pressed flag, so a control disabled while held shows the disabled colour.
    if (!IsInteractable())
      g->setTint(disabledColor);
    else if (_pressed)
      g->setTint(pressedColor);
    else
      g->setTint(normalColor);
  }
  UpdateVisuals();
}

void Selectable::OnDisable() {
  // Cleared here so a control disabled in mid-press does not come back looking pressed.
  _pressed = false;
  if (Graphic* g = target()) g->setTint(Color::White());
}

}  // namespace engine
