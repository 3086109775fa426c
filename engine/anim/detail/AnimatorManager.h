#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineModule.h"

namespace engine {

class Animator;
class AnimatorController;
class Runtime;

// The engine module that advances every enabled Animator at the Animation moment of the frame,
// in the order they were enabled, and keeps the loaded controller assets (one copy per name).
class AnimatorManager final : public EngineModule {
 public:
  explicit AnimatorManager(Runtime& runtime);
  ~AnimatorManager() override;
  AnimatorManager(const AnimatorManager&) = delete;
  AnimatorManager& operator=(const AnimatorManager&) = delete;

  static AnimatorManager* Current();

  void OnPhase(FramePhase phase, Runtime& runtime) override;
  void Advance(float scaledDelta, float realDelta);

  // The controller assets/anim/<name>.json, loaded once; nullptr (after logging the file and
  // the field, the first time) when it is missing or malformed. `user` names who asked, for
  // the message.
  std::shared_ptr<const AnimatorController> Load(const std::string& name, const std::string& user);
  // Registers a controller from JSON text under a name (tests, tools); `source` names it in
  // error messages. Returns false, logging why, on bad input.
  bool AddController(const std::string& name, std::string_view json, const std::string& source);

  size_t animatorCount() const { return _count; }

  // Called by Animator when it is enabled and disabled.
  void Register(Animator* animator);
  void Unregister(Animator* animator);

 private:
  void Compact();

  Runtime& _runtime;
  std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> _controllers;
  std::vector<Animator*> _animators;  // enable order; null where one left during a pass
  size_t _count = 0;
  bool _advancing = false;
  bool _holes = false;
  AnimatorManager* _previous = nullptr;
};

}  // namespace engine
