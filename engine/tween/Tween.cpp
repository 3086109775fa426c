/*
 * Starts tweens and adjusts them through handles. A starter checks its arguments, takes a record
 * from the current manager and stores the target, end value and duration in it; the start value is
 * left for the manager to read at the first step. A handle holds just a slot and a generation, and
 * each setter looks the record up again, so on a stale or default handle it changes nothing and
 * still returns a handle that can be chained.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"

namespace engine {

// Lets the starters below make handles.
struct TweenAccess {
  static Tween Of(const TweenRecord& r) { return Tween::Of(r); }
};

namespace {
TweenManager* Manager() {
  TweenManager* m = TweenManager::Current();
  if (!m) Log::Error("tween: started with no running engine; ignored");
  return m;
}

// Common start of the tweens that drive a transform. Returns null, after logging, for a null
// target or when no manager exists, and callers turn that into an empty handle. The owner is the
// target's game object, which is what KillAll and CountOf match against; SetTarget can replace it
// later without changing the transform that is driven.
TweenRecord* StartOn(TweenKind kind, Transform* target, float seconds, const char* what) {
  if (!target) {
    Log::Warning(std::string("tween: ") + what + " of a null transform; ignored");
    return nullptr;
  }
  TweenManager* m = Manager();
  if (!m) return nullptr;
  TweenRecord& r = m->Create(kind);
  r.transform = target;
  r.owner = target->gameObject()->id();
  r.duration = seconds;
  return &r;
}

// An axis of -1 means the whole vector is driven; 0, 1 or 2 picks the one coordinate of `to` that
// counts.
Tween StartVector(TweenKind kind, Transform* target, const glm::vec3& to, float seconds, int axis, const char* what) {
  TweenRecord* r = StartOn(kind, target, seconds, what);
  if (!r) return {};
  r->to = to;
  r->axis = int8_t(axis);
  return TweenAccess::Of(*r);
}

// The other coordinates stay zero and are not used as end values, since the record's axis is set
// along with this vector.
glm::vec3 OnAxis(int axis, float value) {
  glm::vec3 v(0);
  v[axis] = value;
  return v;
}
}  // namespace

Tween Tween::Of(const TweenRecord& r) { return Tween(r.slot, r.generation); }

// The single gate between a handle and its record. The pointer should be used at once and not
// kept, because the slot can be given to another tween after this one ends.
TweenRecord* Tween::record() const {
  TweenManager* m = TweenManager::Current();
  return m ? m->Find(_slot, _generation) : nullptr;
}

Tween Tween::Move(Transform* t, const glm::vec3& to, float s) {
  return StartVector(TweenKind::Position, t, to, s, -1, "Move");
}
Tween Tween::MoveX(Transform* t, float to, float s) {
  return StartVector(TweenKind::Position, t, OnAxis(0, to), s, 0, "MoveX");
}
Tween Tween::MoveY(Transform* t, float to, float s) {
  return StartVector(TweenKind::Position, t, OnAxis(1, to), s, 1, "MoveY");
}
Tween Tween::MoveZ(Transform* t, float to, float s) {
  return StartVector(TweenKind::Position, t, OnAxis(2, to), s, 2, "MoveZ");
}
Tween Tween::LocalMove(Transform* t, const glm::vec3& to, float s) {
  return StartVector(TweenKind::LocalPosition, t, to, s, -1, "LocalMove");
}
Tween Tween::LocalMoveX(Transform* t, float to, float s) {
  return StartVector(TweenKind::LocalPosition, t, OnAxis(0, to), s, 0, "LocalMoveX");
}
Tween Tween::LocalMoveY(Transform* t, float to, float s) {
  return StartVector(TweenKind::LocalPosition, t, OnAxis(1, to), s, 1, "LocalMoveY");
}
Tween Tween::LocalMoveZ(Transform* t, float to, float s) {
  return StartVector(TweenKind::LocalPosition, t, OnAxis(2, to), s, 2, "LocalMoveZ");
}
Tween Tween::Scale(Transform* t, const glm::vec3& to, float s) {
  return StartVector(TweenKind::LocalScale, t, to, s, -1, "Scale");
}
Tween Tween::Scale(Transform* t, float uniform, float s) {
  return StartVector(TweenKind::LocalScale, t, glm::vec3(uniform), s, -1, "Scale");
}

Tween Tween::Rotate(Transform* t, const glm::vec3& euler, float s, RotateMode mode) {
  TweenRecord* r = StartOn(TweenKind::Rotation, t, s, "Rotate");
  if (!r) return {};
  r->to = euler;
  r->rotateMode = mode;
  return Of(*r);
}

Tween Tween::LocalRotate(Transform* t, const glm::vec3& euler, float s, RotateMode mode) {
  TweenRecord* r = StartOn(TweenKind::LocalRotation, t, s, "LocalRotate");
  if (!r) return {};
  r->to = euler;
  r->rotateMode = mode;
  return Of(*r);
}

Tween Tween::LookAt(Transform* t, const glm::vec3& point, float s, const glm::vec3& up) {
  TweenRecord* r = StartOn(TweenKind::LookAt, t, s, "LookAt");
  if (!r) return {};
  r->to = point;
  r->up = up;
  return Of(*r);
}

namespace {
Tween StartPath(TweenKind kind, Transform* t, std::span<const glm::vec3> points, float s, PathType type, int resolution,
                const char* what) {
  TweenRecord* r = StartOn(kind, t, s, what);
  if (!r) return {};
  // Must come before the reserve below: a record that already has point storage is not lent any,
  // so reserving first would allocate and leave the spare unused.
  if (TweenManager* m = TweenManager::Current()) m->LendPathStorage(*r);
  // One more than given: the start point goes in front at the first step.
  r->path.points().reserve(std::max(points.size() + 1, TweenPath::kReservedPoints));
  // The points are copied, so the caller's span need not outlive this call.
  r->path.points().assign(points.begin(), points.end());
  r->pathType = type;
  r->resolution = resolution;
  return TweenAccess::Of(*r);
}
}  // namespace

Tween Tween::Path(Transform* t, std::span<const glm::vec3> points, float s, PathType type, int resolution) {
  return StartPath(TweenKind::Path, t, points, s, type, resolution, "Path");
}

Tween Tween::LocalPath(Transform* t, std::span<const glm::vec3> points, float s, PathType type, int resolution) {
  return StartPath(TweenKind::LocalPath, t, points, s, type, resolution, "LocalPath");
}

Tween Tween::To(std::function<float()> getter, std::function<void(float)> setter, float to, float s) {
  if (!getter || !setter) {
    Log::Warning("tween: To without a getter or setter; ignored");
    return {};
  }
  TweenManager* m = Manager();
  if (!m) return {};
  TweenRecord& r = m->Create(TweenKind::Float);
  r.getFloat = std::move(getter);
  r.setFloat = std::move(setter);
  r.to.x = to;
  r.duration = s;
  return Of(r);
}

Tween Tween::To(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter, const glm::vec3& to,
                float s) {
  if (!getter || !setter) {
    Log::Warning("tween: To without a getter or setter; ignored");
    return {};
  }
  TweenManager* m = Manager();
  if (!m) return {};
  TweenRecord& r = m->Create(TweenKind::Vector);
  r.getVector = std::move(getter);
  r.setVector = std::move(setter);
  r.to = to;
  r.duration = s;
  return Of(r);
}

// A component is reduced to its game object, so KillAll on that object also stops the fade.
// Another kind of Object is recorded by its own id, which still ends the fade when it is
// destroyed. With a null owner the fade belongs to nothing. If To failed, the handle is empty and
// the owner settings have no effect.
Tween Tween::FadeImpl(std::function<float()> getter, std::function<void(float)> setter, float to, float s,
                      Object* owner) {
  Tween t = To(std::move(getter), std::move(setter), to, s);
  if (auto* c = dynamic_cast<Component*>(owner)) return t.SetTarget(c);
  if (auto* go = dynamic_cast<GameObject*>(owner)) return t.SetTarget(go);
  if (owner)
    if (TweenRecord* r = t.record()) r->owner = owner->id();
  return t;
}

Tween Tween::SetEase(Ease ease) const {
  if (TweenRecord* r = record()) r->ease = ease;
  return *this;
}
Tween Tween::SetDelay(float seconds) const {
  if (TweenRecord* r = record()) {
    r->delay = seconds;
    // Before the first step this restarts the countdown at the full new delay, even if part of the
    // old one has passed. Once started, the tween is not delayed again.
    if (!r->started) r->delayLeft = seconds;
  }
  return *this;
}
Tween Tween::SetLoops(int count, LoopType type) const {
  if (TweenRecord* r = record()) {
    // Any negative count becomes -1 for endless, and 0 becomes 1, so a tween plays at least one
    // pass.
    r->loops = count < 0 ? -1 : std::max(1, count);
    r->loopType = type;
  }
  return *this;
}
Tween Tween::SetRelative(bool relative) const {
  // Read when the first step works out the end value, so a later change does not move the end.
  if (TweenRecord* r = record()) r->relative = relative;
  return *this;
}
Tween Tween::SetRealTime(bool realTime) const {
  if (TweenRecord* r = record()) r->realTime = realTime;
  return *this;
}
Tween Tween::SetSpeedBased(bool speedBased) const {
  // The first step replaces the speed in `duration` with real seconds, so switching the meaning
  // after that would misread the number.
  if (TweenRecord* r = record(); r && !r->started) r->speedBased = speedBased;
  return *this;
}
Tween Tween::SetTarget(GameObject* owner) const {
  if (TweenRecord* r = record()) r->owner = owner ? owner->id() : ObjectId{};
  return *this;
}
Tween Tween::SetTarget(Component* owner) const {
  // The cast picks the GameObject overload; a null component clears the owner.
  return SetTarget(owner ? owner->gameObject() : static_cast<GameObject*>(nullptr));
}
Tween Tween::SetOrientToPath(float lookAhead) const {
  if (TweenRecord* r = record()) {
    r->orientToPath = true;
    // A fraction of the path's length: 0.1 on a path of 20 looks 2 further on.
    r->lookAhead = std::clamp(lookAhead, 0.0f, 1.0f);
  }
  return *this;
}
Tween Tween::SetLockRotation(Axis axes) const {
  if (TweenRecord* r = record()) r->lockRotation = axes;
  return *this;
}

Tween Tween::OnUpdate(std::function<void()> callback) const {
  if (TweenRecord* r = record()) r->onUpdate = std::move(callback);
  return *this;
}
Tween Tween::OnComplete(std::function<void()> callback) const {
  if (TweenRecord* r = record()) r->onComplete = std::move(callback);
  return *this;
}
Tween Tween::OnKill(std::function<void()> callback) const {
  if (TweenRecord* r = record()) r->onKill = std::move(callback);
  return *this;
}

bool Tween::IsActive() const { return record() != nullptr; }

void Tween::Kill(bool complete) const {
  // A record was found, so a current manager exists and needs no second check.
  if (TweenRecord* r = record()) TweenManager::Current()->Kill(*r, complete);
}

float Tween::Elapsed() const {
  const TweenRecord* r = record();
  if (!r || !r->started) return 0;
  // Elapsed holds just the time within the current pass. Two passes of 0.5 s done and 0.2 s into
  // the third give 1.2.
  return float(double(r->loopsDone) * r->duration + r->elapsed);
}

float Tween::Duration() const {
  const TweenRecord* r = record();
  // Until the first step the field still holds a speed, which must not be reported as seconds.
  if (!r || (r->speedBased && !r->started)) return 0;
  return r->duration;
}

float Tween::PathLength() const {
  const TweenRecord* r = record();
  // The path is built at the first step, when the start point is known.
  return r && r->started ? r->path.length() : 0;
}

int Tween::KillAll(GameObject* owner, bool complete) {
  TweenManager* m = TweenManager::Current();
  return owner && m ? m->KillAll(owner->id(), complete) : 0;
}

// Goes through the game object, so it also stops tweens of that object that do not drive this
// transform, such as fades.
int Tween::KillAll(Transform* owner, bool complete) { return owner ? KillAll(owner->gameObject(), complete) : 0; }

int Tween::CountOf(GameObject* owner) {
  TweenManager* m = TweenManager::Current();
  return owner && m ? m->CountOf(owner->id()) : 0;
}

}  // namespace engine
