#pragma once
#include <memory>

#include "engine/scene/Component.h"

namespace kelvora {

class Pool;

// Attached by a pool to every instance it creates, so Despawn knows where the object goes back.
// Not reflected: a pool is not content, and a copy of the object must not claim the pool.
class PoolMember : public engine::Component {
 public:
  // Empty once the pools were reset for a new world.
  std::weak_ptr<Pool> myPool;
};

}  // namespace kelvora
