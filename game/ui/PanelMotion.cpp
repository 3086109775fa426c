#include "game/ui/PanelMotion.h"

#include "game/popups/BasePopup.h"

namespace kelvora {

ENGINE_COMPONENT(PanelMotion);

void PanelMotion::OnEnable() {
  StopMotion();
  const bool resume = std::exchange(_resume, false);
  if (engine::CanvasGroup* g = group.get()) {
    g->setAlpha(resume ? _resumeAlpha : 0.0f);
    _fade = engine::Tween::Fade(g, 1.0f, seconds).SetEase(engine::Ease::OutQuad).SetRealTime();
  }
  if (engine::Transform* b = box.get()) {
    const float from = resume ? _resumeScale : fromScale;
    b->setLocalScale(glm::vec3(from, from, 1));
    _scale = engine::Tween::Scale(b, glm::vec3(1), seconds).SetEase(engine::Ease::OutBack).SetRealTime();
  }
}

void PanelMotion::OnDisable() {
  // Also when the panel is switched off directly mid-close: it is closed either way, and holds
  // its own pointer setting again for the next opening.
  StopMotion();
  if (_closing) {
    _closing = false;
    if (engine::CanvasGroup* g = group.get()) g->blocksRaycasts = _blocksRaycasts;
  }
}

void PanelMotion::StopMotion() {
  _fade.Kill();
  _scale.Kill();
}

void PanelMotion::Open(engine::GameObject* panel) {
  if (!panel) return;
  PanelMotion* motion = panel->GetComponent<PanelMotion>();
  if (motion && motion->_closing && panel->activeSelf()) {
    motion->_resume = true;
    motion->_resumeAlpha = motion->group ? motion->group->alpha() : 0.0f;
    motion->_resumeScale = motion->box ? motion->box->localScale().x : motion->fromScale;
    // Off and on again: every component of the panel sees an opening, as from closed.
    panel->SetActive(false);
  }
  panel->SetActive(true);
}

void PanelMotion::Close(engine::GameObject* panel) {
  if (!panel) return;
  PanelMotion* motion = panel->GetComponent<PanelMotion>();
  const bool moves = motion && motion->enabled() && panel->activeInHierarchy() && motion->closeSeconds > 0 &&
                     (motion->group || motion->box);
  if (!moves) {
    panel->SetActive(false);
    return;
  }
  if (!motion->_closing) motion->BeginClose();
}

bool PanelMotion::IsOpen(const engine::GameObject* panel) {
  if (!panel || !panel->activeInHierarchy()) return false;
  // A popup plays its hide clip with its showing flag already cleared.
  if (const auto* popup = panel->GetComponent<PopupSystem::BasePopup>()) return popup->IsShowed();
  const PanelMotion* motion = panel->GetComponent<PanelMotion>();
  return !motion || !motion->_closing;
}

void PanelMotion::BeginClose() {
  StopMotion();
  _closing = true;
  // The finish of the motion switches the panel off; a panel destroyed meanwhile (its scene
  // unloaded) ends its tweens silently, and the handle finds nothing.
  engine::Ref<PanelMotion> self(this);
  auto finish = [self] {
    if (self && self->_closing) self->EndClose();
  };
  if (engine::CanvasGroup* g = group.get()) {
    // Out of the pointer's way rather than switched off, so its buttons keep their colours.
    _blocksRaycasts = g->blocksRaycasts;
    g->blocksRaycasts = false;
    _fade = engine::Tween::Fade(g, 0.0f, closeSeconds).SetEase(engine::Ease::InQuad).SetRealTime();
  }
  if (engine::Transform* b = box.get()) {
    _scale = engine::Tween::Scale(b, glm::vec3(toScale, toScale, 1), closeSeconds)
                 .SetEase(engine::Ease::InQuad)
                 .SetRealTime();
  }
  (_fade ? _fade : _scale).OnComplete(std::move(finish));
}

void PanelMotion::EndClose() {
  // OnDisable gives the group its pointer setting back.
  gameObject()->SetActive(false);
  if (engine::Transform* b = box.get()) b->setLocalScale(glm::vec3(1));
}

}  // namespace kelvora
