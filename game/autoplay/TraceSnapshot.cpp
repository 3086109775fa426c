/*
 * Samples the racers at the start of a frame and writes them into the trace as one JSON array.
 * OnPhase decides whether the frame is due and calls Compose, which collects the racers, sorts
 * them and builds the text. Both buffers are members, so the string Compose returns holds only
 * until its next call.
 */
#include "game/autoplay/TraceSnapshot.h"

#include <algorithm>
#include <memory>

#include "engine/core/Trace.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"

#include "game/racers/CharacterBase.h"

namespace kelvora {

void TraceSnapshot::Install(engine::Runtime& runtime, int everyFrames) {
  if (everyFrames <= 0) return;
  runtime.AddModule(std::make_unique<TraceSnapshot>(everyFrames));
}

const std::string& TraceSnapshot::Compose(engine::Runtime& runtime) {
  _racers.clear();
  runtime.world().FindObjectsOfType<CharacterBase>(_racers);
  // Sorting by lane keeps the array's order independent of the order in which the world search
  // found the racers.
  std::sort(_racers.begin(), _racers.end(),
            [](const CharacterBase* a, const CharacterBase* b) { return a->idCharacter < b->idCharacter; });
  const auto& stateNames = engine::EnumNames<CharacterStage>::names;
  _json.clear();
  _json += '[';
  for (size_t i = 0; i < _racers.size(); ++i) {
    const CharacterBase& r = *_racers[i];
    const glm::vec3 p = r.transform()->position();
    if (i) _json += ',';
    _json += "{\"id\":";
    engine::Trace::AppendNumber(_json, r.idCharacter);
    _json += ",\"pos\":";
    engine::Trace::AppendVec3(_json, p.x, p.y, p.z);
    _json += ",\"curStage\":";
    engine::Trace::AppendNumber(_json, r.curStage);
    _json += ",\"state\":";
    const int s = int(r._stage);
    // A state value outside the name table is written as "?" instead of indexing past its end.
    engine::Trace::AppendString(_json, s >= 0 && s < int(stateNames.size()) ? stateNames[size_t(s)] : "?");
    _json += ",\"ball\":";
    engine::Trace::AppendNumber(_json, r.BallSize());
    _json += ",\"inBridge\":";
    _json += r._isInBridge ? "true" : "false";
    _json += '}';
  }
  _json += ']';
  return _json;
}

void TraceSnapshot::OnPhase(engine::FramePhase phase, engine::Runtime& runtime) {
  // Once per frame, at its start: the state the previous frame left.
  if (phase != engine::FramePhase::PollInput || !engine::Trace::enabled()) return;
  // With _every at 30, frames 0, 30 and 60 pass; the constructor keeps it at 1 or more, so the
  // remainder never divides by zero.
  if (runtime.time().frameCount % uint64_t(_every) != 0) return;
  const std::string& racers = Compose(runtime);
  if (auto rec = engine::Trace::Begin("snapshot")) rec.Raw("racers", racers);
}

}  // namespace kelvora
