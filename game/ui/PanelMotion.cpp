#include "game/ui/PanelMotion.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"

namespace kelvora {

ENGINE_COMPONENT(PanelMotion);

void PanelMotion::OnEnable() {
  if (engine::CanvasGroup* g = group.get()) {
    g->setAlpha(0);
    engine::Tween::Fade(g, 1.0f, seconds).SetEase(engine::Ease::OutQuad).SetRealTime();
  }
  if (engine::Transform* b = box.get()) {
    engine::Tween::KillAll(b, true);
    b->setLocalScale(glm::vec3(fromScale, fromScale, 1));
    engine::Tween::Scale(b, glm::vec3(1), seconds).SetEase(engine::Ease::OutBack).SetRealTime();
  }
}

}  // namespace kelvora
