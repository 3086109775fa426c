/*
 * Owns the tween records and runs them once a frame. Create hands out a slot and appends it to
 * _order; Advance walks that list, and Step counts down the delay, calls Begin once to fix start
 * and end values, then eases and applies the value until Finish. Ending a tween only marks its
 * record as dying and bumps its generation, which makes handles stale at once. The slot, its
 * callbacks and its place in _order stay put until Recycle runs at the end of Advance, so
 * callbacks may start or kill tweens while a loop is walking the list.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/PortableGlm.h"
#include "engine/core/PortableMath.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {
TweenManager* currentManager = nullptr;
// A pass whose end lies within this of the elapsed time is over: frame lengths summed in floats
// would otherwise leave a tween one frame short of its end now and then.
constexpr double kEndSlack = 1e-6;

bool UsesTransform(TweenKind kind) { return kind != TweenKind::Float && kind != TweenKind::Vector; }

// The absolute value treats q and -q as the same rotation, so the result is the shorter turn, at
// most 180 degrees. The cap at 1 keeps rounding from pushing Acos out of its domain.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
  const float d = std::min(1.0f, std::abs(glm::dot(a, b)));
  return glm::degrees(2.0f * PortableMath::Acos(d));
}
}  // namespace

ENGINE_MODULE(TweenManager, 20);

// The newest manager becomes the current one and remembers the one before it, which its destructor
// puts back.
TweenManager::TweenManager(Runtime&) : _previous(currentManager) {
  currentManager = this;
  // The bookkeeping lists of a race's tweens (racers, bots' routes, effects, the interface),
  // sized up front so that the first busy moment does not grow them mid-race.
  _free.reserve(kReserved);
  _order.reserve(kReserved);
  _sparePaths.reserve(kReserved / 8);
  // Path storage for the paths a race runs at once (every racer's route, a ride), made now so
  // that the first time they all run together does not allocate.
  _records.resize(kRecordsAtStart);
  _sparePaths.resize(kPathsAtStart);
  for (TweenPath& path : _sparePaths) path.Reserve();
}

TweenManager::~TweenManager() {
  if (currentManager == this) currentManager = _previous;
}

TweenManager* TweenManager::Current() { return currentManager; }

void TweenManager::OnPhase(FramePhase phase, Runtime& runtime) {
  if (phase != FramePhase::Tweens) return;
  Advance(runtime.time().deltaTime, runtime.time().unscaledDeltaTime);
}

// Reuses a freed slot first, then a record made in advance, and grows _records last. Slots count
// from 1, so slot n lives at index n - 1 and 0 can mean no tween. The generation is left alone,
// since it is what tells this tween from earlier users of the slot.
TweenRecord& TweenManager::Create(TweenKind kind) {
  uint32_t slot;
  if (!_free.empty()) {
    slot = _free.back();
    _free.pop_back();
  } else {
    if (_made == _records.size()) _records.emplace_back();
    slot = uint32_t(++_made);
    _records[slot - 1].slot = slot;
  }
  TweenRecord& r = _records[slot - 1];
  r.state = TweenRecord::State::Active;
  r.kind = kind;
  _order.push_back(slot);
  ++_active;
  return r;
}

void TweenManager::LendPathStorage(TweenRecord& r) {
  // Capacity serves as the sign that the record already has storage. With no spare left the record
  // keeps its empty path and the caller's reserve allocates.
  if (r.path.points().capacity() || _sparePaths.empty()) return;
  r.path = std::move(_sparePaths.back());
  _sparePaths.pop_back();
}

TweenRecord* TweenManager::Find(uint32_t slot, uint32_t generation) {
  if (slot == 0 || slot > _made) return nullptr;
  TweenRecord& r = _records[slot - 1];
  // A dying record is refused as well, so its handles are inactive before the slot is recycled.
  return r.generation == generation && r.state == TweenRecord::State::Active ? &r : nullptr;
}

// A tween with a transform needs both that transform and its owner, which SetTarget may have made
// a different object. An owner slot of 0 means no owner, so a To tween without one always passes.
bool TweenManager::TargetAlive(const TweenRecord& r) const {
  if (UsesTransform(r.kind) && !r.transform.get()) return false;
  return r.owner.slot == 0 || Object::Resolve(r.owner) != nullptr;
}

// Call once per tween and only while it is active: a second call would throw off both counters,
// and Recycle relies on _dead to know whether there is work.
void TweenManager::MarkDead(TweenRecord& r) {
  r.state = TweenRecord::State::Dying;
  ++r.generation;
  --_active;
  ++_dead;
}

void TweenManager::Advance(float scaledDelta, float realDelta) {
  _advancing = true;
  // Tweens started by callbacks during this loop are appended and wait for the next frame.
  const size_t count = _order.size();
  for (size_t i = 0; i < count; ++i) {
    TweenRecord& r = _records[_order[i] - 1];
    // A tween killed since the last Recycle, perhaps by a callback earlier in this loop, is still
    // in the list.
    if (r.state != TweenRecord::State::Active) continue;
    if (!TargetAlive(r)) {
      MarkDead(r);  // the target is gone: no callback may touch it
      continue;
    }
    Step(r, r.realTime ? realDelta : scaledDelta);
  }
  _advancing = false;
  Recycle();
}

void TweenManager::Step(TweenRecord& r, float delta) {
  if (!r.started) {
    if (r.delayLeft > 0) {
      r.delayLeft -= delta;
      if (r.delayLeft > 0) return;
      // With 0.010 s of delay left and a frame of 0.016 s, the tween starts now and is already
      // 0.006 s in.
      delta = -r.delayLeft;  // the rest of the frame after the delay counts
      r.delayLeft = 0;
    }
    Begin(r);
    r.started = true;
  }
  const double duration = r.duration;
  // Checked after Begin, which may set the duration. A pass without length would divide by zero
  // below, so the tween ends at once, even when it is set to loop forever.
  if (duration <= 0) {
    Finish(r);
    return;
  }
  r.elapsed += delta;
  if (r.elapsed + kEndSlack >= duration) {
    // A long frame can cover several passes: with a duration of 0.5 and 1.2 elapsed, two are
    // counted and 0.2 is carried on.
    const double passes = std::floor((r.elapsed + kEndSlack) / duration);
    r.loopsDone += int64_t(passes);
    // The slack can count a pass slightly early, which would leave a tiny negative remainder; the
    // max turns it into 0.
    r.elapsed = std::max(0.0, r.elapsed - passes * duration);
    if (r.loops >= 0 && r.loopsDone >= r.loops) {
      Finish(r);
      return;
    }
  }
  float t = float(r.elapsed / duration);
  // Odd passes run backwards. Time is mirrored before easing, so the way back retraces the same
  // curve.
  if (r.loopType == LoopType::Yoyo && (r.loopsDone & 1)) t = 1 - t;
  Apply(r, Evaluate(r.ease, t));
  if (r.onUpdate) r.onUpdate();
}

// Runs once, just before the first value is applied or when an unstarted tween is completed early.
// It reads the start value, resolves relative ends and measures the distance that a speed-based
// tween needs.
void TweenManager::Begin(TweenRecord& r) {
  Transform* t = r.transform.get();
  const bool local =
      r.kind == TweenKind::LocalPosition || r.kind == TweenKind::LocalRotation || r.kind == TweenKind::LocalPath;
  float distance = 0;
  switch (r.kind) {
    case TweenKind::Position:
    case TweenKind::LocalPosition:
    case TweenKind::LocalScale:
    case TweenKind::Vector: {
      if (r.kind == TweenKind::Vector)
        r.from = r.getVector ? r.getVector() : glm::vec3(0);
      else if (r.kind == TweenKind::LocalScale)
        r.from = t->localScale();
      else
        r.from = local ? t->localPosition() : t->position();
      if (r.axis >= 0) {
        // Coordinates that are not driven get equal start and end values, so they add nothing to
        // the distance: from (1, 2, 3), MoveX to 5 ends at (5, 2, 3) with distance 4.
        r.end = r.from;
        r.end[r.axis] = r.relative ? r.from[r.axis] + r.to[r.axis] : r.to[r.axis];
      } else {
        r.end = r.relative ? r.from + r.to : r.to;
      }
      distance = glm::length(r.end - r.from);
      break;
    }
    case TweenKind::Float:
      r.from.x = r.getFloat ? r.getFloat() : 0.0f;
      r.end.x = r.relative ? r.from.x + r.to.x : r.to.x;
      distance = std::abs(r.end.x - r.from.x);
      break;
    case TweenKind::Rotation:
    case TweenKind::LocalRotation: {
      const glm::quat q = local ? t->localRotation() : t->rotation();
      const glm::vec3 euler = QuatToEuler(q);
      if (r.rotateMode == RotateMode::FastBeyond360) {
        // Angles are kept as plain numbers because quaternions cannot tell 360 degrees from 0;
        // halfway from 0 to 360 must give 180.
        r.from = euler;
        r.end = r.relative ? euler + r.to : r.to;
        distance = glm::length(r.end - r.from);
      } else {
        r.fromRotation = q;
        r.endRotation = EulerToQuat(r.relative ? euler + r.to : r.to);
        distance = AngleBetween(r.fromRotation, r.endRotation);
      }
      break;
    }
    case TweenKind::LookAt: {
      r.fromRotation = t->rotation();
      r.endRotation = r.fromRotation;
      const glm::vec3 dir = r.to - t->position();
      // A point at the target's own position gives no direction, so the end rotation stays the
      // start rotation.
      if (glm::dot(dir, dir) > 1e-12f) {
        const glm::vec3 f = glm::normalize(dir);
        glm::vec3 up = glm::normalize(r.up);
        // Looking along the up vector leaves the sideways axis undefined; with the default up, a
        // look straight up or down uses world z instead.
        if (std::abs(glm::dot(f, up)) > 0.9999f) up = glm::vec3(0, 0, 1);
        r.endRotation = glm::quatLookAtLH(f, up);
      }
      distance = AngleBetween(r.fromRotation, r.endRotation);
      break;
    }
    case TweenKind::Path:
    case TweenKind::LocalPath: {
      const glm::vec3 start = local ? t->localPosition() : t->position();
      auto& points = r.path.points();
      // Each point is an offset from the start, not from the point before it: starting at x = 1,
      // offsets 2 and 3 become 3 and 4. The start goes in afterwards so that it is not shifted
      // itself.
      if (r.relative)
        for (glm::vec3& p : points) p += start;
      points.insert(points.begin(), start);
      r.path.Build(r.pathType, r.resolution);
      r.fromEuler = QuatToEuler(local ? t->localRotation() : t->rotation());
      distance = r.path.length();
      break;
    }
  }
  // A distance of 10 at speed 4 takes 2.5 s. A speed of zero or less, or no distance to cover,
  // gives 0, and the tween finishes in its first step.
  if (r.speedBased) r.duration = r.duration > 0 ? distance / r.duration : 0;
}

// Writes the value for eased progress e, which the Back eases take outside 0 to 1; the mixes then
// run past the end values.
void TweenManager::Apply(TweenRecord& r, float e) {
  Transform* t = r.transform.get();
  switch (r.kind) {
    case TweenKind::Position: t->setPosition(glm::mix(r.from, r.end, e)); break;
    case TweenKind::LocalPosition: t->setLocalPosition(glm::mix(r.from, r.end, e)); break;
    case TweenKind::LocalScale: t->setLocalScale(glm::mix(r.from, r.end, e)); break;
    case TweenKind::Vector: r.setVector(glm::mix(r.from, r.end, e)); break;
    case TweenKind::Float: r.setFloat(r.from.x + (r.end.x - r.from.x) * e); break;
    case TweenKind::Rotation:
    case TweenKind::LocalRotation: {
      const glm::quat q = r.rotateMode == RotateMode::FastBeyond360
                              ? EulerToQuat(glm::mix(r.from, r.end, e))
                              : PortableGlm::Slerp(r.fromRotation, r.endRotation, e);
      if (r.kind == TweenKind::Rotation)
        t->setRotation(q);
      else
        t->setLocalRotation(q);
      break;
    }
    case TweenKind::LookAt: t->setRotation(PortableGlm::Slerp(r.fromRotation, r.endRotation, e)); break;
    case TweenKind::Path:
    case TweenKind::LocalPath: {
      const bool local = r.kind == TweenKind::LocalPath;
      const float length = r.path.length();
      // There is no path beyond its ends, so an overshooting ease is held at the first or last
      // point.
      const float at = std::clamp(e, 0.0f, 1.0f) * length;
      glm::vec3 p, dir;
      r.path.Sample(at, p, dir);
      // Position and facing go to the transform in one change (a bot's route moves the racer's
      // whole hierarchy every frame).
      glm::quat q;
      const bool turn = r.orientToPath && FacingAlong(r, at, length, p, dir, q);
      if (local) {
        if (turn)
          t->setLocalPose(p, q, t->localScale());
        else
          t->setLocalPosition(p);
      } else {
        if (turn)
          t->SetPositionAndRotation(p, q);
        else
          t->setPosition(p);
      }
      break;
    }
  }
}

// Works out the rotation for a point on the path and returns false when the direction gives none;
// the caller then moves the transform and leaves its rotation as it is.
bool TweenManager::FacingAlong(const TweenRecord& r, float at, float length, const glm::vec3& p, glm::vec3 dir,
                               glm::quat& q) const {
  const float ahead = at + r.lookAhead * length;
  // Near the end the point ahead would fall off the path, so the direction given by Sample is used
  // for the last stretch.
  if (r.lookAhead > 0 && ahead < length) dir = r.path.PointAt(ahead) - p;
  if (glm::dot(dir, dir) < 1e-12f) return false;
  dir = glm::normalize(dir);
  if (std::abs(dir.y) > 0.9999f) return false;  // straight up or down: no facing to take
  if (r.lockRotation == Axis::None) {
    q = glm::quatLookAtLH(dir, glm::vec3(0, 1, 0));
  } else {
    // Facing along dir is pitch asin(-y) and yaw atan2(x, z), with no roll.
    glm::vec3 euler(glm::degrees(PortableMath::Asin(-dir.y)), glm::degrees(PortableMath::Atan2(dir.x, dir.z)), 0);
    // Locked angles come from the rotation read in Begin, not from the current one.
    if (HasAxis(r.lockRotation, Axis::X)) euler.x = r.fromEuler.x;
    if (HasAxis(r.lockRotation, Axis::Y)) euler.y = r.fromEuler.y;
    if (HasAxis(r.lockRotation, Axis::Z)) euler.z = r.fromEuler.z;
    q = EulerToQuat(euler);
  }
  return true;
}

// Jumps to where the last pass would end, whatever passes remain. Two yoyo passes end at the start
// value and three at the end value; an endless yoyo has no last pass and goes to the end value.
void TweenManager::ApplyEnd(TweenRecord& r) {
  // An even number of yoyo passes ends back at the start.
  const bool atStart = r.loopType == LoopType::Yoyo && r.loops > 0 && r.loops % 2 == 0;
  r.elapsed = atStart ? 0 : r.duration;
  Apply(r, atStart ? 0.0f : 1.0f);
}

void TweenManager::Finish(TweenRecord& r) {
  ApplyEnd(r);
  if (r.onUpdate) {
    r.onUpdate();
    // A kill from the update has already run OnKill, so going on would run it twice and add an
    // OnComplete.
    if (r.state != TweenRecord::State::Active) return;  // the update stopped it
  }
  // Dead before the callbacks run, so KillAll inside OnComplete does not kill it a second time.
  MarkDead(r);
  if (r.onComplete) r.onComplete();
  if (r.onKill) r.onKill();
}

void TweenManager::Kill(TweenRecord& r, bool complete) {
  // Makes a repeated kill harmless, for example from the tween's own OnKill.
  if (r.state != TweenRecord::State::Active) return;
  if (!TargetAlive(r)) {
    MarkDead(r);
    return;
  }
  if (complete) {
    if (!r.started) {
      r.delayLeft = 0;
      // A tween still in its delay has no end value yet, so it has to be read and resolved before
      // the jump.
      Begin(r);
      r.started = true;
    }
    Finish(r);
    return;
  }
  MarkDead(r);
  if (r.onKill) r.onKill();
}

int TweenManager::KillAll(ObjectId owner, bool complete) {
  if (owner.slot == 0) return 0;
  int killed = 0;
  // Killed entries stay in _order, so the indexes hold while callbacks run.
  const size_t count = _order.size();  // tweens started by the callbacks below are not ours to stop
  for (size_t i = 0; i < count; ++i) {
    TweenRecord& r = _records[_order[i] - 1];
    if (r.state != TweenRecord::State::Active || !(r.owner == owner)) continue;
    Kill(r, complete);
    ++killed;
  }
  return killed;
}

int TweenManager::CountOf(ObjectId owner) const {
  if (owner.slot == 0) return 0;
  int n = 0;
  for (uint32_t slot : _order) {
    const TweenRecord& r = _records[slot - 1];
    // A tween whose target was destroyed stays active until the next Advance notices, so it is
    // left out here.
    if (r.state == TweenRecord::State::Active && r.owner == owner && TargetAlive(r)) ++n;
  }
  return n;
}

// Compacts _order in place, keeping the start order of live tweens, and frees the dying records.
// It must not run while a loop walks _order or a tween's callback is executing, since it moves
// entries and resets records.
void TweenManager::Recycle() {
  if (_dead == 0) return;
  size_t kept = 0;
  for (size_t i = 0; i < _order.size(); ++i) {
    const uint32_t slot = _order[i];
    TweenRecord& r = _records[slot - 1];
    if (r.state == TweenRecord::State::Dying) {
      if (r.path.points().capacity()) {
        r.path.Clear();
        _sparePaths.push_back(std::move(r.path));
        // A fresh path has no storage, so the slot's next path tween borrows from the pool again.
        r.path = TweenPath();
      }
      const uint32_t generation = r.generation;
      r.Reset();
      // Carried across the reset; going back to an earlier number could let an old handle match
      // the slot's next tween.
      r.generation = generation;
      r.state = TweenRecord::State::Free;
      _free.push_back(slot);
    } else {
      _order[kept++] = slot;
    }
  }
  _order.resize(kept);
  _dead = 0;
}

}  // namespace engine
