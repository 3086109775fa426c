#pragma once
#include <future>
#include <memory>
#include <string>

#include "engine/scene/World.h"
#include "engine/scene/detail/SceneLoader.h"

namespace engine {

// A scene load asked for and not yet applied: applied at the end of the frame, after its file
// was read (on a worker for a background load).
struct World::PendingLoad {
  std::string name;
  std::shared_ptr<SceneLoadOperation> operation;
  std::future<SceneLoader::ParsedScene> parsed;  // background loads only
  bool async = false;
};

}  // namespace engine
