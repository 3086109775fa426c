// The World's scenes and templates: the build list, loading a scene (now or in the
// background, applied at the end of the frame) and the template cache.
#include <chrono>
#include <future>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/platform/WorkerThreads.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "engine/scene/detail/PendingLoad.h"
#include "engine/scene/detail/SceneLoader.h"

namespace engine {

// ---------------------------------------------------------------- templates

const Template* World::LoadTemplate(std::string_view name) {
  if (auto it = _templates.find(name); it != _templates.end()) return it->second.get();
  // Remember failures too, so a missing template is reported once, not every frame.
  auto& slot = _templates[std::string(name)];
  ++_suspendLifecycle;
  GameObject* proto = SceneLoader::LoadTemplatePrototype(*this, std::string(name));
  --_suspendLifecycle;
  if (proto) slot = std::make_unique<Template>(std::string(name), proto);
  return slot.get();
}

const Template* World::AddTemplate(std::string_view name, std::string_view json, std::string_view source) {
  ++_suspendLifecycle;
  GameObject* proto = SceneLoader::BuildPrototype(*this, std::string(name), json, std::string(source));
  --_suspendLifecycle;
  auto& slot = _templates[std::string(name)];
  if (proto) slot = std::make_unique<Template>(std::string(name), proto);
  return slot.get();
}

// ---------------------------------------------------------------- scenes

void World::ReadBuildScenes() { _buildScenes = SceneLoader::ReadBuildScenes(_runtime.assetsDir()); }

int World::activeSceneBuildIndex() const {
  auto it = std::find(_buildScenes.begin(), _buildScenes.end(), _activeScene);
  return it == _buildScenes.end() ? -1 : int(it - _buildScenes.begin());
}

void World::LoadScene(std::string_view name) {
  _pendingLoad = std::make_unique<PendingLoad>();
  _pendingLoad->name = std::string(name);
  _pendingLoad->operation = std::make_shared<SceneLoadOperation>();
  _pendingLoad->operation->sceneName = _pendingLoad->name;
}

void World::FailSceneLoad(const std::string& why) {
  // Without its scene the game has nothing to show: end the run rather than wait for ever.
  Log::Error(why + "; the run ends");
  if (_sceneLoadFailure.empty()) _sceneLoadFailure = why;
  _runtime.Quit();
}

std::string World::NoBuildScene(int buildIndex) const {
  return "no scene at build position " + std::to_string(buildIndex) + " (" + _runtime.assetsDir() +
         "/scenes/scenes.json lists " + std::to_string(_buildScenes.size()) + ")";
}

void World::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= int(_buildScenes.size())) {
    FailSceneLoad(NoBuildScene(buildIndex));
    return;
  }
  LoadScene(_buildScenes[size_t(buildIndex)]);
}

std::shared_ptr<SceneLoadOperation> World::LoadSceneAsync(std::string_view name) {
  auto load = std::make_unique<PendingLoad>();
  load->name = std::string(name);
  load->async = true;
  load->operation = std::make_shared<SceneLoadOperation>();
  load->operation->sceneName = load->name;
  // Reading and parsing run on a worker; building the objects happens on the main thread.
  load->parsed = std::async(WorkerThreads::launchPolicy(), SceneLoader::ParseSceneFile,
                            SceneLoader::ScenePath(_runtime.assetsDir(), load->name));
  auto op = load->operation;
  _pendingLoad = std::move(load);
  return op;
}

std::shared_ptr<SceneLoadOperation> World::LoadSceneAsync(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= int(_buildScenes.size())) {
    FailSceneLoad(NoBuildScene(buildIndex));
    auto op = std::make_shared<SceneLoadOperation>();
    op->isDone = true;
    return op;
  }
  return LoadSceneAsync(_buildScenes[size_t(buildIndex)]);
}

void World::ApplyPendingSceneLoad() {
  if (!_pendingLoad) return;
  SceneLoader::ParsedScene parsed;
  if (_pendingLoad->async) {
    // A run must be the same run for the same seed and input, in a window as headless (replays
    // rely on it): the frame waits for the worker instead of finishing the load whenever the
    // thread happens to be done. The worker still reads and parses while the frame runs.
    _pendingLoad->parsed.wait();
    if (_pendingLoad->parsed.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      _pendingLoad->operation->progress = 0.5f;
      return;
    }
    parsed = _pendingLoad->parsed.get();
  } else {
    parsed = SceneLoader::ParseSceneFile(SceneLoader::ScenePath(_runtime.assetsDir(), _pendingLoad->name));
  }
  auto load = std::move(_pendingLoad);
  for (auto& module : _runtime.modules()) module->OnSceneUnloading(_runtime);
  while (!_roots[1].empty()) DestroyNow(_roots[1].back());
  _activeScene = load->name;
  if (!SceneLoader::BuildScene(*this, parsed))
    FailSceneLoad("scene '" + load->name + "' cannot be loaded from " + parsed.source);
  Trace::Begin("scene").Str("name", _activeScene);
  load->operation->progress = 1;
  load->operation->isDone = true;
}

bool World::LoadSceneFromJson(std::string_view name, std::string_view json) {
  SceneLoader::ParsedScene parsed = SceneLoader::ParseSceneText(std::string(json), std::string(name));
  for (auto& module : _runtime.modules()) module->OnSceneUnloading(_runtime);
  while (!_roots[1].empty()) DestroyNow(_roots[1].back());
  _activeScene = std::string(name);
  const bool built = SceneLoader::BuildScene(*this, parsed);
  Trace::Begin("scene").Str("name", _activeScene);
  return built;
}

}  // namespace engine
