#include "game/racers/SnowHitManager.h"

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"

#include "game/foundation/SimplePool.h"
#include "game/foundation/Timer.h"
#include "game/foundation/Yielders.h"
#include "game/racers/CharacterBase.h"

namespace kelvora {

ENGINE_COMPONENT(SnowHitManager);

glm::vec3 SnowHitManager::ChunkPosition(const glm::vec3& centre, float radius, const glm::vec3& v) {
  glm::vec3 p = centre + v * radius;
  if (p.y < centre.y) p.y = 2 * centre.y - p.y;  // chunks stay on the ball's upper half
  return p;
}

void SnowHitManager::OnEnable() {
  Yielders::Get(kChunkSeconds);  // the burst's wait, made before the first burst needs it
  // Every racer's spray keeps up to kChunksAlive chunk timers waiting; their room is made now.
  Timer::Reserve(kChunksAlive * kSprays);
  StartRoutine(ie_Spawn());
}

bool SnowHitManager::ShouldSpray() const {
  return transParent && character && transParent->localScale().x > kMinBallSize && character->_isBounce;
}

engine::Routine SnowHitManager::ie_Spawn() {
  for (;;) {
    if (!ShouldSpray()) {
      co_await Yielders::Get(kIdleSeconds);
      continue;
    }
    // A burst: a new bound is drawn before every chunk, so bursts hold 2 to 4 chunks.
    for (int i = 0;; ++i) {
      if (i >= engine::Random::Global().Range(2, 4)) break;
      SpawnChunk();
      co_await Yielders::Get(kChunkSeconds);
    }
    co_await Yielders::Get(kIdleSeconds);
  }
}

void SnowHitManager::SpawnChunk() {
  if (!transRoot || !transNeo) return;
  engine::GameObject* chunk = SimplePool::Spawn(objSnowHit, transRoot->position(), glm::quat(1, 0, 0, 0));
  if (!chunk) return;
  const glm::vec3 centre = transRoot->position();
  const float r = glm::distance(transNeo->position(), centre);
  chunk->transform()->setPosition(ChunkPosition(centre, r, engine::Random::Global().OnUnitSphere()));
  chunk->transform()->setLocalScale(glm::vec3(engine::Random::Global().Range(0.7f, 1.25f)));
  // Back to the pool rather than destroyed: the spray runs all race long, and a chunk made anew
  // every few frames would allocate as often.
  engine::Ref<engine::GameObject> held(chunk);
  Timer::Schedule(this, kChunkLife, [held] {
    if (held && held->activeSelf()) SimplePool::Despawn(held.get());
  });
}

}  // namespace kelvora
