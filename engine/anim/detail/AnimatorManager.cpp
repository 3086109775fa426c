/*
 * Steps the enabled animators once per frame and caches controllers by name. Animators hold their
 * own slot index, which makes leaving cheap. While a pass runs, slots are emptied but not moved,
 * and the list is closed up afterwards, so animation events may enable or disable animators
 * freely.
 */
#include "engine/anim/detail/AnimatorManager.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/CappedFile.h"
#include "engine/core/Log.h"
#include "engine/core/SafeJson.h"
#include "engine/runtime/Runtime.h"

namespace engine {
namespace {
// The newest manager; each one remembers its predecessor and puts it back when destroyed.
AnimatorManager* currentManager = nullptr;
}

ENGINE_MODULE(AnimatorManager, 30);

AnimatorManager::AnimatorManager(Runtime& runtime) : _runtime(runtime), _previous(currentManager) {
  currentManager = this;
}

AnimatorManager::~AnimatorManager() {
  // An index left behind would make Register on a later manager return early, and the animator
  // would never advance.
  for (Animator* a : _animators)
    if (a) a->_managerIndex = -1;
  if (currentManager == this) currentManager = _previous;
}

AnimatorManager* AnimatorManager::Current() { return currentManager; }

void AnimatorManager::OnPhase(FramePhase phase, Runtime& runtime) {
  if (phase != FramePhase::Animation) return;
  Advance(runtime.time().deltaTime, runtime.time().unscaledDeltaTime);
}

void AnimatorManager::Advance(float scaledDelta, float realDelta) {
  _advancing = true;
  const size_t count = _animators.size();  // animators enabled during the pass start next frame
  // Indexed, not iterator based, since an animator enabled during the pass may make the vector
  // reallocate.
  for (size_t i = 0; i < count; ++i)
    if (Animator* a = _animators[i]) a->Advance(a->unscaledTime ? realDelta : scaledDelta);
  _advancing = false;
  if (_holes) Compact();
}

void AnimatorManager::Register(Animator* animator) {
  if (animator->_managerIndex >= 0) return;
  animator->_managerIndex = int(_animators.size());
  _animators.push_back(animator);
  ++_count;
}

void AnimatorManager::Unregister(Animator* animator) {
  const int index = animator->_managerIndex;
  // Also makes a second call, or one for an animator that is not in this list, do nothing.
  if (index < 0 || size_t(index) >= _animators.size() || _animators[size_t(index)] != animator) return;
  _animators[size_t(index)] = nullptr;
  animator->_managerIndex = -1;
  --_count;
  _holes = true;
  if (!_advancing) Compact();
}

// Closes gaps in place, keeping enable order: [A, null, C] becomes [A, C] and C's index goes from
// 2 to 1.
void AnimatorManager::Compact() {
  size_t kept = 0;
  for (Animator* a : _animators) {
    if (!a) continue;
    a->_managerIndex = int(kept);
    _animators[kept++] = a;
  }
  _animators.resize(kept);
  _holes = false;
}

std::shared_ptr<const AnimatorController> AnimatorManager::Load(const std::string& name, const std::string& user) {
  if (name.empty()) return nullptr;
  std::string key = name;
  // "Racer" and "Racer.json" thus share one cache entry.
  if (key.size() > 5 && key.compare(key.size() - 5, 5, ".json") == 0) key.resize(key.size() - 5);
  if (auto it = _controllers.find(key); it != _controllers.end()) return it->second;

  const std::string path = _runtime.assetsDir() + "/anim/" + key + ".json";
  std::shared_ptr<const AnimatorController> controller;
  std::string text, error;
  if (const CappedFile::Status read = CappedFile::Read(path, SafeJson::Limits{}.maxBytes, text, error);
      read != CappedFile::Status::Read) {
    Log::Error("anim: controller file " +
               std::string(read == CappedFile::Status::Missing ? "not found: " : "refused: ") + error +
               " (field \"controller\" = \"" + name + "\" of " + user + ")");
  } else {
    controller = AnimatorController::Parse(text, path, error);
    if (!controller) Log::Error("anim: " + error + " (controller of " + user + ")");
  }
  // A failed load is remembered too, so each broken file is reported once.
  _controllers.emplace(key, controller);
  return controller;
}

bool AnimatorManager::AddController(const std::string& name, std::string_view json, const std::string& source) {
  std::string error;
  auto controller = AnimatorController::Parse(json, source, error);
  if (!controller) {
    Log::Error("anim: " + error);
    return false;
  }
  // Replaces an earlier entry, including a remembered failure; animators already holding the old
  // controller keep it.
  _controllers[name] = std::move(controller);
  return true;
}

}  // namespace engine
