#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/GameObject.h"

#include "game/foundation/SceneSingleton.h"
#include "game/profile/PlayerSkin.h"

namespace kelvora {

// The skin preview stage: a small lit floor with its own camera, far below the level, drawn
// over the race behind the shop's grid and the end-of-level offer. SetSkin puts a skin's model
// on it playing its idle clip; OnHide takes the stage (and its camera) away.
class Cinemacine : public SceneSingleton<Cinemacine> {
 public:
  // The animator of the model on the stage.
  engine::Ref<engine::Animator> anim;
  // Shown behind the model for offers.
  engine::Ref<engine::GameObject> objFx;
  // The stage's root: floor, camera, model and effect; shown while the stage is in use.
  engine::Ref<engine::GameObject> objLayout;

  static void reflect(engine::Reflector& r) {
    SceneSingleton::reflect(r);
    r.field("anim", &Cinemacine::anim).field("objFx", &Cinemacine::objFx).field("objLayout", &Cinemacine::objLayout);
  }

  // Shows the stage with the skin's model in place of the current one (a skin the registry does
  // not have leaves the model and the effect as they are) and the effect when isShowFx.
  void SetSkin(PlayerSkin skinId, bool isShowFx);
  void OnHide();

  // The skin whose model stands on the stage.
  PlayerSkin shownSkin() const { return _shown; }

 private:
  PlayerSkin _shown = PlayerSkin::Skin_0;
};

}  // namespace kelvora
