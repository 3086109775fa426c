#pragma once
#include <cstddef>
#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"

#include "game/racers/CharacterBase.h"

namespace kelvora {

// Throws chunks of snow around a big rolling ball, in short bursts: while the ball is bigger
// than kMinBallSize and its roll animation runs, every burst places 2 to 4 chunks 0.025 s apart
// on the ball's upper half, and bursts are at least 0.25 s apart. Each chunk goes back to its
// pool after a second.
class SnowHitManager : public engine::Component {
 public:
  engine::Ref<CharacterBase> character;        // its _isBounce (the roll) gates the spray
  engine::TemplateRef objSnowHit;              // one snow chunk
  engine::Ref<engine::Transform> transParent;  // its local scale x is the ball size tested
  engine::Ref<engine::Transform> transRoot;    // the spray centre: the ball's centre
  engine::Ref<engine::Transform> transNeo;     // its distance from transRoot is the spray radius

  static void reflect(engine::Reflector& r) {
    r.field("character", &SnowHitManager::character)
        .field("objSnowHit", &SnowHitManager::objSnowHit)
        .field("transParent", &SnowHitManager::transParent)
        .field("transRoot", &SnowHitManager::transRoot)
        .field("transNeo", &SnowHitManager::transNeo);
  }

  static constexpr float kMinBallSize = 2;        // a ball must be bigger than this to spray
  static constexpr float kIdleSeconds = 0.25f;    // between checks, and after a burst
  static constexpr float kChunkSeconds = 0.025f;  // between the chunks of a burst
  static constexpr float kChunkLife = 1;          // seconds a chunk stays
  // Chunks of one spray alive at once: bursts of up to 4 every 0.35 s or more, each chunk 1 s.
  static constexpr std::size_t kChunksAlive = 16;
  static constexpr std::size_t kSprays = 4;  // the player's and three bots'

  // Where a chunk goes for a direction v on the unit sphere: centre + v * radius, mirrored
  // through the centre's height when it would fall below it. Pure: tests call it.
  static glm::vec3 ChunkPosition(const glm::vec3& centre, float radius, const glm::vec3& v);

  void OnEnable() override;
  engine::Routine ie_Spawn();

 private:
  bool ShouldSpray() const;
  void SpawnChunk();
};

}  // namespace kelvora
