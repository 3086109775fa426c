#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenRecord.h"

namespace engine {

// The engine module that owns and runs every tween (see Tween for the game-facing API). It keeps
// a pool of records and the list of live tweens in start order; a finished tween's record is
// recycled at the end of the Tweens moment, so nothing is allocated once the pool has grown to
// the game's peak number of tweens.
class TweenManager final : public EngineModule {
 public:
  explicit TweenManager(Runtime& runtime);
  ~TweenManager() override;
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The running engine's tween manager, or nullptr outside a runtime.
  static TweenManager* Current();

  void OnPhase(FramePhase phase, Runtime& runtime) override;
  // One step of every live tween: scaled tweens by scaledDelta, real-time ones by realDelta.
  // The Tweens moment of the frame calls this; benchmarks call it directly.
  void Advance(float scaledDelta, float realDelta);

  // Live tweens (not yet ended).
  size_t activeCount() const { return _active; }
  // Records the pool has handed out so far, live or free.
  size_t poolSize() const { return _made; }

  // Used by Tween.
  TweenRecord& Create(TweenKind kind);
  TweenRecord* Find(uint32_t slot, uint32_t generation);
  // Gives a record starting a path the storage of a finished path, if one waits (the record
  // has none of its own yet), so new records do not allocate path storage.
  void LendPathStorage(TweenRecord& r);
  void Kill(TweenRecord& r, bool complete);
  int KillAll(ObjectId owner, bool complete);
  int CountOf(ObjectId owner) const;

 private:
  void Step(TweenRecord& r, float delta);
  void Begin(TweenRecord& r);
  void Apply(TweenRecord& r, float eased);
  // The facing of a path tween at `at` along its path (from `p`, heading `dir`); false when the
  // path gives none (no heading, or straight up or down).
  bool FacingAlong(const TweenRecord& r, float at, float length, const glm::vec3& p, glm::vec3 dir, glm::quat& q) const;
  void ApplyEnd(TweenRecord& r);
  void Finish(TweenRecord& r);    // completed: OnComplete, then OnKill
  void MarkDead(TweenRecord& r);  // the handle goes stale; the record is recycled later
  bool TargetAlive(const TweenRecord& r) const;
  void Recycle();

  static constexpr size_t kReserved = 512;
  static constexpr size_t kPathsAtStart = 8;
  // Records made with the manager: more than a race runs at once (racers' routes and rides,
  // effects, the interface), so the first crowded moment takes them rather than the heap.
  static constexpr size_t kRecordsAtStart = 192;
  std::deque<TweenRecord> _records;  // index = slot - 1; a deque keeps records in place as it grows
  size_t _made = 0;                  // records handed out at least once: slots 1.._made
  std::vector<uint32_t> _free;
  // Path storage taken from recycled records: as many as paths ever ran at once.
  std::vector<TweenPath> _sparePaths;
  std::vector<uint32_t> _order;  // live and dying slots in start order
  size_t _active = 0;
  size_t _dead = 0;  // dying records not yet recycled
  bool _advancing = false;
  TweenManager* _previous = nullptr;
};

}  // namespace engine
