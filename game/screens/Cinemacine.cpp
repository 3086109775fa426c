/*
 * Swaps the model on the preview stage for that of a chosen skin. SetSkin finds the skin's row,
 * builds the new model beside the old one, copies the placement and removes the old one; anim is
 * the link from one call to the next. OnHide only switches the stage off and leaves the model in
 * place.
 */
#include "game/screens/Cinemacine.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"

#include "game/profile/DataManager.h"

namespace kelvora {

ENGINE_COMPONENT(Cinemacine);

namespace {
// The animator's "stage" value for standing idle.
constexpr int kIdleStage = 1;
}  // namespace

void Cinemacine::SetSkin(PlayerSkin skinId, bool isShowFx) {
  if (objLayout) objLayout->SetActive(true);
  DataManager* data = DataManager::ins.get();
  const SkinInfo* row = data && data->skinRegister ? data->skinRegister->Find(skinId) : nullptr;
  if (!row) return;
  const engine::Template* model = row->model.get();
  engine::Transform* current = anim ? anim->transform() : nullptr;
  if (!model || !current) {
    engine::Log::Error("Cinemacine: " +
                       std::string(!model ? "the skin names no loadable model '" + row->model.name() + "'"
                                          : "no model on the stage to replace") +
                       "; the stage keeps what it shows");
    return;
  }
  engine::World& world = gameObject()->world();
  // Made while the old model still exists, because the parent and pose come from current, which
  // must not be used after DestroyImmediate.
  engine::GameObject* made = world.Instantiate(*model, current->parent());
  engine::Transform* t = made->transform();
  t->setLocalScale(glm::vec3(1));
  t->setLocalEulerAngles(current->eulerAngles());
  t->setLocalPosition(current->localPosition());
  world.DestroyImmediate(current->gameObject());
  // The next SetSkin finds the model to replace through anim, so it has to move to the new one.
  anim = made->GetComponentInChildren<engine::Animator>(true);
  if (anim) anim->SetInteger("stage", kIdleStage);
  _shown = skinId;
  if (objFx) objFx->SetActive(isShowFx);
}

void Cinemacine::OnHide() {
  if (objLayout) objLayout->SetActive(false);
}

}  // namespace kelvora
