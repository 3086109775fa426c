#pragma once
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPath.h"

namespace engine {

// What a tween drives.
enum class TweenKind : uint8_t {
  Position,
  LocalPosition,
  LocalScale,
  Rotation,
  LocalRotation,
  LookAt,
  Path,
  LocalPath,
  Float,
  Vector,
};

// One pooled tween: its settings, callbacks and progress. Internal to the tween library; game
// code holds a Tween handle. Records are reused, and Reset keeps the path's storage, so starting
// a tween in steady state does not allocate.
struct TweenRecord {
  enum class State : uint8_t { Free, Active, Dying };

  uint32_t slot = 0;
  uint32_t generation = 1;
  State state = State::Free;
  TweenKind kind = TweenKind::Position;

  // Target.
  Ref<Transform> transform;
  ObjectId owner;  // the object the tween belongs to; empty for an unowned generic tween
  std::function<float()> getFloat;
  std::function<void(float)> setFloat;
  std::function<glm::vec3()> getVector;
  std::function<void(const glm::vec3&)> setVector;

  // Settings.
  glm::vec3 to{0};        // end value as given: position, scale, Euler degrees, look point, float in x
  glm::vec3 up{0, 1, 0};  // look-at tweens
  int8_t axis = -1;       // one-axis moves: 0, 1 or 2
  Ease ease = kDefaultEase;
  float duration = 0;  // seconds per pass, or a speed while speedBased and not started
  float delay = 0;
  int loops = 1;  // passes; -1 forever
  LoopType loopType = LoopType::Restart;
  RotateMode rotateMode = RotateMode::Fast;
  bool relative = false;
  bool realTime = false;
  bool speedBased = false;

  // Paths.
  PathType pathType = PathType::CatmullRom;
  int resolution = 10;
  bool orientToPath = false;
  float lookAhead = 0;
  Axis lockRotation = Axis::None;
  TweenPath path;  // the points as given until the first step, then the whole curve

  std::function<void()> onUpdate;
  std::function<void()> onComplete;
  std::function<void()> onKill;

  // Progress.
  bool started = false;
  float delayLeft = 0;
  double elapsed = 0;  // seconds into the current pass
  int64_t loopsDone = 0;
  glm::vec3 from{0}, end{0};  // vector values, or Euler angles for FastBeyond360
  glm::quat fromRotation{1, 0, 0, 0}, endRotation{1, 0, 0, 0};
  glm::vec3 fromEuler{0};  // start angles kept by locked path axes

  // Makes the record ready for another tween; keeps the path's storage.
  void Reset() {
    transform.reset();
    owner = {};
    getFloat = nullptr;
    setFloat = nullptr;
    getVector = nullptr;
    setVector = nullptr;
    to = glm::vec3(0);
    up = glm::vec3(0, 1, 0);
    axis = -1;
    ease = kDefaultEase;
    duration = delay = 0;
    loops = 1;
    loopType = LoopType::Restart;
    rotateMode = RotateMode::Fast;
    relative = realTime = speedBased = false;
    pathType = PathType::CatmullRom;
    resolution = 10;
    orientToPath = false;
    lookAhead = 0;
    lockRotation = Axis::None;
    path.Clear();
    onUpdate = nullptr;
    onComplete = nullptr;
    onKill = nullptr;
    started = false;
    delayLeft = 0;
    elapsed = 0;
    loopsDone = 0;
    from = end = fromEuler = glm::vec3(0);
    fromRotation = endRotation = glm::quat(1, 0, 0, 0);
  }
};

}  // namespace engine
