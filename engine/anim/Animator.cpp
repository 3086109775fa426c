/*
 * Plays the clips of a state machine described by a shared, read-only controller, while parameter
 * values, state and playhead belong to each animator. Bind fetches the controller by name and
 * Restart sets the parameters to their defaults and enters the default state; both must run before
 * a step has any effect. Advance then tries the transitions, moves the playhead, fires the events
 * it crosses and refreshes the pose. An event handler may change the state, the controller or the
 * object itself, so the stepping code checks after each handler whether it may go on.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/detail/AnimatorManager.h"
#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/GameObject.h"

namespace engine {

ENGINE_COMPONENT(Animator);

namespace {
using Type = AnimatorController::ParameterType;
using Op = AnimatorController::Op;
// A clip end within this of the playhead counts as reached: frame lengths summed in floats would
// otherwise put an end event one frame late now and then.
constexpr float kEndSlack = 1e-5f;

const char* TypeName(Type t) {
  switch (t) {
    case Type::Int: return "int";
    case Type::Float: return "float";
    case Type::Bool: return "bool";
    case Type::Trigger: return "trigger";
  }
  return "?";
}
}  // namespace

void Animator::reflect(Reflector& r) {
  r.field("controller", &Animator::controller);
  r.field("unscaledTime", &Animator::unscaledTime);
  r.field("speed", &Animator::speed);
}

void Animator::Awake() { Bind(); }

// Enabling starts over: parameters, pending triggers and the current state are all lost. The name
// is compared first because the controller field may have been assigned since the last Bind.
void Animator::OnEnable() {
  if (_boundName != controller) Bind();
  Restart();
  if (AnimatorManager* m = AnimatorManager::Current()) m->Register(this);
}

void Animator::OnDisable() {
  if (AnimatorManager* m = AnimatorManager::Current()) m->Unregister(this);
}

void Animator::OnDestroy() { OnDisable(); }

void Animator::Start() {
  // Checked here rather than in Awake: code that adds an animator names its controller after.
  if (controller.empty())
    Log::Error("anim: Animator on '" + gameObject()->name() + "' names no controller (field \"controller\" is empty)");
}

void Animator::Bind() {
  // Recorded even when nothing gets loaded, so OnEnable does not try the same name again.
  _boundName = controller;
  _controller = nullptr;
  AnimatorManager* m = AnimatorManager::Current();
  if (!m || controller.empty()) return;
  _controller = m->Load(controller, "Animator on '" + gameObject()->name() + "'");
}

// Assigning the field alone takes effect only at the next enable; this binds and restarts at once.
void Animator::SetController(const std::string& name) {
  controller = name;
  Bind();
  Restart();
}

// Leaves the state at -1 when no controller is bound, which makes Advance return immediately.
void Animator::Restart() {
  _values.clear();
  _state = -1;
  _time = 0;
  _passes = 0;
  _pose = {};
  if (!_controller) return;
  // Values are stored in parameter order, since conditions and lookups use the parameter's index.
  // Each default fills all three forms: 2.6 gives int 3, float 2.6 and bool true. This must come
  // before Enter, whose pose update may read a value.
  for (const auto& p : _controller->parameters()) {
    Value v;
    v.i = int(std::lround(p.defaultValue));
    v.f = p.defaultValue;
    v.b = p.defaultValue != 0;
    _values.push_back(v);
  }
  Enter(_controller->defaultState(), 0);
}

// The whole part of normalizedTime counts finished passes when the clip loops. With a clip of
// length 2, a value of 2.25 gives 2 passes and a playhead at 0.5; without looping it stops at the
// end, 2. Negative values become 0.
void Animator::Enter(int state, float normalizedTime) {
  const auto& clip = _controller->clips()[size_t(_controller->states()[size_t(state)].clip)];
  _state = state;
  const float n = std::max(0.0f, normalizedTime);
  if (clip.loop) {
    _passes = int(std::floor(n));
    _time = (n - float(_passes)) * clip.length;
  } else {
    _passes = 0;
    _time = std::min(n, 1.0f) * clip.length;
  }
  // A count rather than the state index, so that FireEvents also notices a handler replaying the
  // state that was already playing.
  ++_entered;
  _includeStart = true;  // events at the entry time fire with the next step
  UpdatePose();
}

// Enters the state at once without looking at transitions, and keeps parameters as they are. The
// next Advance tests transitions first, so it may leave this state before any time passes.
bool Animator::Play(std::string_view state, float normalizedTime) {
  if (!_controller) return false;
  const int s = _controller->FindState(state);
  if (s < 0) {
    if (!std::count(_warned.begin(), _warned.end(), state))
      WarnOnce(std::string(state), _controller->source() + ": no state \"" + std::string(state) + "\" to play on '" +
                                       gameObject()->name() + "'");
    return false;
  }
  Enter(s, normalizedTime);
  return true;
}

bool Animator::HasState(std::string_view state) const { return _controller && _controller->FindState(state) >= 0; }

const std::string& Animator::currentStateName() const {
  static const std::string none;
  return _controller && _state >= 0 ? _controller->states()[size_t(_state)].name : none;
}

// Inverse of the split in Enter: 2 passes of length 2 plus 0.5 gives 2.25, so looping clips go
// beyond 1.
float Animator::normalizedTime() const {
  if (!_controller || _state < 0) return 0;
  const float length = _controller->clips()[size_t(_controller->states()[size_t(_state)].clip)].length;
  return (float(_passes) * length + _time) / length;
}

float Animator::clipLength(std::string_view clip) const {
  if (!_controller) return 0;
  const int c = _controller->FindClip(clip);
  return c < 0 ? 0 : _controller->clips()[size_t(c)].length;
}

void Animator::WarnOnce(const std::string& key, const std::string& message) const {
  if (std::count(_warned.begin(), _warned.end(), key)) return;
  _warned.push_back(key);
  Log::Warning("anim: " + message);
}

Animator::Value* Animator::Param(std::string_view name, Type type, const char* use) {
  return const_cast<Value*>(std::as_const(*this).Param(name, type, use));
}

// Yields null for an unknown name or a different type, so setters then do nothing and getters
// return 0 or false.
const Animator::Value* Animator::Param(std::string_view name, Type type, const char* use) const {
  if (!_controller) return nullptr;  // the load error has been logged
  const int p = _controller->FindParameter(name);
  if (p >= 0 && _controller->parameters()[size_t(p)].type == type) return &_values[size_t(p)];
  // Tested before the text is built, so a bad name used every frame costs no message strings after
  // the first warning.
  if (!std::count(_warned.begin(), _warned.end(), name)) {
    const std::string n(name);
    WarnOnce(n, _controller->source() + ": " + use + " on '" + gameObject()->name() + "': " +
                    (p < 0 ? "no parameter \"" + n + "\""
                           : "parameter \"" + n + "\" is not " + (type == Type::Int ? "an " : "a ") + TypeName(type)));
  }
  return nullptr;
}

void Animator::SetInteger(std::string_view name, int value) {
  if (Value* v = Param(name, Type::Int, "SetInteger")) v->i = value;
}
int Animator::GetInteger(std::string_view name) const {
  const Value* v = Param(name, Type::Int, "GetInteger");
  return v ? v->i : 0;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (Value* v = Param(name, Type::Float, "SetFloat")) v->f = value;
}
float Animator::GetFloat(std::string_view name) const {
  const Value* v = Param(name, Type::Float, "GetFloat");
  return v ? v->f : 0;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (Value* v = Param(name, Type::Bool, "SetBool")) v->b = value;
}
bool Animator::GetBool(std::string_view name) const {
  const Value* v = Param(name, Type::Bool, "GetBool");
  return v && v->b;
}
void Animator::SetTrigger(std::string_view name) {
  if (Value* v = Param(name, Type::Trigger, "SetTrigger")) v->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (Value* v = Param(name, Type::Trigger, "ResetTrigger")) v->b = false;
}
bool Animator::GetTrigger(std::string_view name) const {
  const Value* v = Param(name, Type::Trigger, "GetTrigger");
  return v && v->b;
}

bool Animator::Passes(const AnimatorController::Condition& c) const {
  const Value& v = _values[size_t(c.parameter)];
  switch (c.op) {
    case Op::Equals: return v.i == int(std::lround(c.value));
    case Op::NotEquals: return v.i != int(std::lround(c.value));
    case Op::Greater:
      return _controller->parameters()[size_t(c.parameter)].type == Type::Int ? float(v.i) > c.value : v.f > c.value;
    case Op::Less:
      return _controller->parameters()[size_t(c.parameter)].type == Type::Int ? float(v.i) < c.value : v.f < c.value;
    case Op::IsTrue:
    case Op::Trigger: return v.b;
    case Op::IsFalse: return !v.b;
  }
  return false;
}

// List order is priority: the first transition that passes wins, and at most one is taken per
// call. A negative source matches any state, but re-enters the current one only with toSelf set.
bool Animator::TryTransitions() {
  for (const auto& t : _controller->transitions()) {
    if (t.from >= 0 && t.from != _state) continue;
    if (t.from < 0 && t.to == _state && !t.toSelf) continue;
    // Finished passes count here, so an exit time of 0.9 stays satisfied throughout later passes
    // of a loop.
    if (t.hasExitTime && normalizedTime() + 1e-6f < t.exitTime) continue;
    bool pass = true;
    for (const auto& c : t.conditions)
      if (!Passes(c)) {
        pass = false;
        break;
      }
    // A failed transition leaves its triggers set, so they wait for a later step or ResetTrigger.
    if (!pass) continue;
    // Taking the transition uses up the triggers it tested.
    for (const auto& c : t.conditions)
      if (c.op == Op::Trigger) _values[size_t(c.parameter)].b = false;
    Enter(t.to, 0);
    return true;
  }
  return false;
}

void Animator::Advance(float seconds) {
  if (!_controller || _state < 0) return;
  // A handler may swap the controller; keep this one alive for the step.
  const std::shared_ptr<const AnimatorController> keep = _controller;
  TryTransitions();
  const auto& state = keep->states()[size_t(_state)];
  const auto& clip = keep->clips()[size_t(state.clip)];
  // A negative speed holds the playhead still instead of reversing it. For a looping clip of
  // length 1 at 0.9, a step of 0.3 gives 1.2: events up to 1 fire, one pass is added, and the rest
  // plays from 0 to 0.2.
  float to = _time + std::max(0.0f, seconds * state.speed * speed);
  if (clip.loop) {
    // Each pass that ends in this step fires its events, then the next pass's events at 0.
    for (int guard = 0; to + kEndSlack >= clip.length && guard < 1000; ++guard) {
      const float from = _time;
      // Set before the events fire, so a handler asking for normalizedTime sees the end of the
      // pass.
      _time = clip.length;
      if (!FireEvents(from, clip.length)) return;
      ++_passes;
      _time = 0;
      _includeStart = true;
      // The slack can end a pass slightly early, which would leave a small negative remainder
      // without the clamp.
      to = std::max(0.0f, to - clip.length);
    }
    // Matters when the limit of 1000 passes stopped the loop with time left over.
    to = std::min(to, clip.length);
  } else {
    to = to + kEndSlack >= clip.length ? clip.length : to;
  }
  const float from = _time;
  _time = to;
  if (!FireEvents(from, to)) return;
  UpdatePose();
}

// Fires events after from, up to and including to. One exactly at from counts only just after an
// entry or a loop wrap; otherwise it would fire in two successive steps. False tells Advance to
// drop the rest of the step.
bool Animator::FireEvents(float from, float to) {
  const bool includeStart = std::exchange(_includeStart, false);
  const auto& clip = _controller->clips()[size_t(_controller->states()[size_t(_state)].clip)];
  if (clip.events.empty()) return true;
  const std::shared_ptr<const AnimatorController> keep = _controller;
  const uint32_t entered = _entered;
  Ref<Animator> self(this);
  for (const auto& e : clip.events) {
    // Relies on the clip's events being sorted by time.
    if (e.time > to) break;
    if (e.time < from || (e.time == from && !includeStart)) continue;
    FireEvent(e.name);
    // The handler may have played another state, switched this animator off or destroyed it.
    if (!self || _entered != entered || !isActiveAndEnabled()) return false;
  }
  return true;
}

void Animator::FireEvent(const std::string& name) {
  Ref<Animator> self(this);
  GameObject* go = gameObject();
  bool handled = false;
  for (size_t i = 0; i < go->components().size(); ++i) {  // a handler may add components
    Component* c = go->components()[i].get();
    // Every component gets the event, even after one has handled it.
    if (c && c->OnAnimationEvent(name)) handled = true;
    if (!self) return;  // the object was destroyed at once
  }
  if (!handled && !std::count(_warned.begin(), _warned.end(), name))
    WarnOnce(name, _controller->source() + ": nothing on '" + go->name() + "' handles the event \"" + name + "\"");
}

void Animator::UpdatePose() {
  const auto& clip = _controller->clips()[size_t(_controller->states()[size_t(_state)].clip)];
  const PoseData& p = clip.pose;
  // A view of the controller's own string, valid only while that controller is alive.
  _pose.name = p.name;
  _pose.time = _time;
  _pose.phase = std::clamp(_time / clip.length, 0.0f, 1.0f);
  _pose.passes = _passes;
  _pose.swing = p.swing;
  _pose.frequency = p.frequency;
  _pose.lean = p.lean;
  _pose.squash = p.squash;
  _pose.bob = p.bob;
  // Reads the float form, which SetFloat alone changes after a restart.
  _pose.variant = clip.variantParameter >= 0 ? _values[size_t(clip.variantParameter)].f : 0;
}

}  // namespace engine
