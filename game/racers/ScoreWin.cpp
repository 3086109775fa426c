/*
 * Turns a ball volume's entry into a zone into the shared score, replacing the previous value.
 */
#include "game/racers/ScoreWin.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"

#include "game/racers/SnowBall.h"

namespace kelvora {

ENGINE_COMPONENT(ScoreWin);

void ScoreWin::OnTriggerEnter(engine::Collider* other) {
  if (!other) return;
  engine::GameObject* go = other->gameObject();
  // The tag test comes first, so other volumes skip the component lookup; entering 3 then 4 leaves
  // 4, not 7.
  if (go->CompareTag("SnowBall") && go->GetComponent<SnowBall>()) score = curScore;
}

}  // namespace kelvora
