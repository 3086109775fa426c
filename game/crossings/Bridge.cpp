/*
 * Paints a crossing's lane-coloured parts, moves a bot lane's deck to another layer after
 * enabling, and looks up the deck's collider on its first child.
 */
#include "game/crossings/Bridge.h"

#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include "game/foundation/Timer.h"

namespace kelvora {

ENGINE_COMPONENT(Bridge);

void Bridge::SetupColor(const std::string& mat, int id) {
  if (mat.empty()) return;  // no colour for this lane: the parts keep the template's
  for (auto& renderer : meshColor)
    if (renderer) renderer->material = mat;
}

void Bridge::OnEnable() {
  Timer::Schedule(this, 1.0f, [self = engine::Ref<Bridge>(this)] {
    // The lane is read when the timer fires, not when it is set, and the Ref covers a crossing
    // destroyed during that second.
    if (!self || self->idCharacter <= 0 || !self->objLand) return;
    const int layer = engine::Layers::NameToLayer("Default");
    if (layer < 0) return;
    engine::Transform* land = self->objLand->transform();
    self->objLand->setLayer(layer);
    if (land->childCount() > 0) land->GetChild(0)->gameObject()->setLayer(layer);
  });
}

engine::Collider* Bridge::DeckCollider() const {
  if (!objLand) return nullptr;
  engine::Transform* land = objLand->transform();
  if (land->childCount() == 0) return nullptr;
  return land->GetChild(0)->gameObject()->GetComponent<engine::Collider>();
}

}  // namespace kelvora
