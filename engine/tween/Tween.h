#pragma once
#include <concepts>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <initializer_list>
#include <span>
#include <type_traits>

#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenPath.h"

namespace engine {

class GameObject;
class Transform;
struct TweenRecord;
struct TweenAccess;

// How a looping tween starts its next pass: from the start again, or back the way it came.
enum class LoopType { Restart, Yoyo };

// Rotation tweens. Fast turns the shortest way to the end rotation; FastBeyond360 runs the Euler
// angles from start to end as numbers, so (360, 0, 0) is a full turn and spins can loop forever.
enum class RotateMode { Fast, FastBeyond360 };

// Axes whose rotation a path tween leaves alone while it faces along the path.
enum class Axis : uint8_t { None = 0, X = 1, Y = 2, Z = 4 };
constexpr Axis operator|(Axis a, Axis b) { return Axis(uint8_t(a) | uint8_t(b)); }
constexpr bool HasAxis(Axis set, Axis a) { return (uint8_t(set) & uint8_t(a)) != 0; }

// Anything with float alpha() and setAlpha(float), such as a Fadeable.
template <class T>
concept HasAlpha = requires(T& t, float a) {
  { t.alpha() } -> std::convertible_to<float>;
  t.setAlpha(a);
};

// A running tween: a small generation-checked handle, stale once the tween has ended (completed,
// killed or its target destroyed). Every setter returns the handle, so a tween is described in
// one chain:
//
//   Tween::Move(transform, target, 0.5f).SetEase(Ease::InQuad).SetDelay(0.2f)
//       .OnComplete([this] { Arrive(); });
//
// Tweens advance at the Tweens moment of the frame (after the routines, before LateUpdate) in
// scaled time unless SetRealTime; they run in the order they were started. A tween started at
// that moment (from another tween's callback) takes its first step in the next frame. Values are
// read from the target at the first step after the delay, so a delayed move starts from wherever
// the target is then. A tween belongs to the object it moves, or to the one given to SetTarget:
// KillAll on that object stops exactly those, and destroying the object ends them silently (no
// callback runs). Setters on a stale handle do nothing; calling them after the first step changes
// the running tween, which is rarely what you want.
class Tween {
 public:
  Tween() = default;

  // World and local position; the one-axis forms change only that coordinate.
  static Tween Move(Transform* target, const glm::vec3& to, float seconds);
  static Tween MoveX(Transform* target, float to, float seconds);
  static Tween MoveY(Transform* target, float to, float seconds);
  static Tween MoveZ(Transform* target, float to, float seconds);
  static Tween LocalMove(Transform* target, const glm::vec3& to, float seconds);
  static Tween LocalMoveX(Transform* target, float to, float seconds);
  static Tween LocalMoveY(Transform* target, float to, float seconds);
  static Tween LocalMoveZ(Transform* target, float to, float seconds);
  // Local scale.
  static Tween Scale(Transform* target, const glm::vec3& to, float seconds);
  static Tween Scale(Transform* target, float uniform, float seconds);
  // World and local rotation to Euler angles in degrees (x pitch, y yaw, z roll).
  static Tween Rotate(Transform* target, const glm::vec3& eulerDegrees, float seconds,
                      RotateMode mode = RotateMode::Fast);
  static Tween LocalRotate(Transform* target, const glm::vec3& eulerDegrees, float seconds,
                           RotateMode mode = RotateMode::Fast);
  // Turns the shortest way until +z looks at a world point (fixed when the tween starts).
  static Tween LookAt(Transform* target, const glm::vec3& worldPoint, float seconds, const glm::vec3& up = {0, 1, 0});
  // Moves through points in world (or local) space, starting from where the target is when the
  // tween starts; a first point equal to that position adds nothing. The third argument is a
  // duration in seconds, or a speed in metres per second along the path after SetSpeedBased.
  // `resolution`: samples per segment of a curve, for its length and even speed.
  static Tween Path(Transform* target, std::span<const glm::vec3> points, float secondsOrSpeed,
                    PathType type = PathType::CatmullRom, int resolution = 10);
  static Tween Path(Transform* target, std::initializer_list<glm::vec3> points, float secondsOrSpeed,
                    PathType type = PathType::CatmullRom, int resolution = 10) {
    return Path(target, std::span<const glm::vec3>(points.begin(), points.size()), secondsOrSpeed, type, resolution);
  }
  static Tween LocalPath(Transform* target, std::span<const glm::vec3> points, float secondsOrSpeed,
                         PathType type = PathType::CatmullRom, int resolution = 10);
  // Any value through a getter and a setter. Such a tween belongs to no object unless SetTarget
  // names one; otherwise only its handle stops it, so the getter and setter must stay valid.
  static Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float seconds);
  static Tween To(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter, const glm::vec3& to,
                  float seconds);
  // Opacity of anything with alpha()/setAlpha() (a Fadeable, the UI's element group). A target
  // that is a component or object belongs to the tween's owner, so its destruction ends the fade.
  template <HasAlpha T>
  static Tween Fade(T* target, float to, float seconds);

  // Settings. Without SetEase a tween eases with kDefaultEase (out-quad).
  Tween SetEase(Ease ease) const;
  Tween SetDelay(float seconds) const;
  // Number of passes (1 plays once; -1 loops until killed).
  Tween SetLoops(int count, LoopType type = LoopType::Restart) const;
  // The end value (or every path point) is an offset from the start value.
  Tween SetRelative(bool relative = true) const;
  // Unscaled time: keeps running while the time scale is 0 (popups, countdowns).
  Tween SetRealTime(bool realTime = true) const;
  // The duration argument is a speed: metres (or units, or degrees) per second.
  Tween SetSpeedBased(bool speedBased = true) const;
  // The object this tween belongs to for KillAll and destruction.
  Tween SetTarget(GameObject* owner) const;
  Tween SetTarget(Component* owner) const;
  // Path tweens: face along the path (+z forward, world up). lookAhead 0 follows the tangent;
  // above 0 looks at the point that fraction of the path further on.
  Tween SetOrientToPath(float lookAhead = 0) const;
  // Path tweens facing along the path: these Euler axes keep their start angles (X and Z locked
  // turns only the yaw).
  Tween SetLockRotation(Axis axes) const;

  // Callbacks. OnUpdate runs after every step that changed the value (not during the delay);
  // OnComplete when the last pass ends; OnKill whenever the tween is killed, which includes right
  // after OnComplete, in the same frame. A stop through Kill or KillAll runs only OnKill.
  Tween OnUpdate(std::function<void()> callback) const;
  Tween OnComplete(std::function<void()> callback) const;
  Tween OnKill(std::function<void()> callback) const;

  // Control.
  bool IsActive() const;
  // Stops the tween; with complete, first jumps to the end value and runs OnComplete.
  void Kill(bool complete = false) const;
  void Complete() const { Kill(true); }
  // Seconds since the first step, delay excluded, across loops (capped at the duration).
  float Elapsed() const;
  // Seconds of one pass; for a speed-based tween known from its first step on.
  float Duration() const;
  // Length of a path tween's path (known from its first step on); 0 for other tweens.
  float PathLength() const;

  // Stops every tween that belongs to the object (see above); returns how many. With complete,
  // each jumps to its end and runs OnComplete before OnKill.
  static int KillAll(GameObject* owner, bool complete = false);
  static int KillAll(Transform* owner, bool complete = false);
  // Number of live tweens that belong to the object.
  static int CountOf(GameObject* owner);

  explicit operator bool() const { return IsActive(); }
  bool operator==(const Tween&) const = default;
  uint32_t slot() const { return _slot; }
  uint32_t generation() const { return _generation; }

 private:
  friend class TweenManager;
  friend struct TweenAccess;
  Tween(uint32_t slot, uint32_t generation) : _slot(slot), _generation(generation) {}
  TweenRecord* record() const;
  static Tween Of(const TweenRecord& r);
  static Tween FadeImpl(std::function<float()> getter, std::function<void(float)> setter, float to, float seconds,
                        Object* owner);

  uint32_t _slot = 0;  // 0: no tween
  uint32_t _generation = 0;
};

template <HasAlpha T>
Tween Tween::Fade(T* target, float to, float seconds) {
  Object* owner = nullptr;
  if constexpr (std::is_base_of_v<Object, T>)
    owner = target;
  else if constexpr (std::is_polymorphic_v<T>)
    owner = dynamic_cast<Object*>(target);
  return FadeImpl([target] { return float(target->alpha()); }, [target](float a) { target->setAlpha(a); }, to, seconds,
                  owner);
}

}  // namespace engine
