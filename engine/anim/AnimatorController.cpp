/*
 * Turns the JSON text of an animation controller into an index-linked, read-only object. Parse
 * walks the document in dependency order (parameters, clips, states, default state, transitions),
 * because each section names entries of an earlier one and the Find methods turn those names into
 * indices on the spot. The small Read helpers check type and range and throw a FieldError carrying
 * the path of the bad field. Parse catches it, so callers see a null pointer and a message, not an
 * exception.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/SafeJson.h"

namespace engine {
namespace {
using nlohmann::json;

// A field that could not be read; `field` is its path in the file ("states[2].clip").
struct FieldError {
  std::string field;
  std::string problem;
};

// Paths grow one step at a time: At("states", 2) gives "states[2]", and adding "clip" gives
// "states[2].clip". At the top level the path is empty and the key stands alone, without a leading
// dot.
std::string At(const std::string& path, const char* key) { return path.empty() ? key : path + "." + key; }
std::string At(const std::string& path, size_t index) { return path + "[" + std::to_string(index) + "]"; }

// The reference points into `object`, so it is valid just as long as the parsed document is.
const json& Required(const json& object, const char* key, const std::string& path) {
  auto it = object.find(key);
  if (it == object.end()) throw FieldError{At(path, key), "missing"};
  return *it;
}

// A required string must be present and not empty; an optional one may be either, and gives
// `fallback` when absent. A value of the wrong type is an error in both cases, so a typing mistake
// never turns silently into the fallback.
std::string ReadString(const json& object, const char* key, const std::string& path, bool required,
                       std::string fallback = {}) {
  auto it = object.find(key);
  if (it == object.end()) {
    if (required) throw FieldError{At(path, key), "missing"};
    return fallback;
  }
  if (!it->is_string()) throw FieldError{At(path, key), "expected a string"};
  std::string s = it->get<std::string>();
  if (required && s.empty()) throw FieldError{At(path, key), "empty"};
  return s;
}

float ReadNumber(const json& object, const char* key, const std::string& path, float fallback) {
  auto it = object.find(key);
  if (it == object.end()) return fallback;
  // Parameter defaults are stored as floats, so a bool parameter can be written with "default":
  // true and end up as 1.
  if (it->is_boolean()) return it->get<bool>() ? 1.0f : 0.0f;
  if (!it->is_number()) throw FieldError{At(path, key), "expected a number"};
  const double value = it->get<double>();
  // The range is tested on the double, before narrowing, since converting a value beyond float
  // range is undefined: 1e39 is refused here. The negated form also refuses NaN, for which every
  // comparison is false.
  if (!(std::fabs(value) <= double(std::numeric_limits<float>::max())))
    throw FieldError{At(path, key), "the number " + SafeJson::Describe(*it) + " is beyond float range"};
  return float(value);
}

bool ReadBool(const json& object, const char* key, const std::string& path, bool fallback) {
  auto it = object.find(key);
  if (it == object.end()) return fallback;
  if (!it->is_boolean()) throw FieldError{At(path, key), "expected true or false"};
  return it->get<bool>();
}

const json& ReadArray(const json& object, const char* key, const std::string& path, bool required) {
  // Static because the function returns a reference: a local empty array would be gone by the time
  // the caller loops over it.
  static const json empty = json::array();
  auto it = object.find(key);
  if (it == object.end()) {
    if (required) throw FieldError{At(path, key), "missing"};
    return empty;
  }
  if (!it->is_array()) throw FieldError{At(path, key), "expected a list"};
  return *it;
}

void ExpectObject(const json& value, const std::string& path) {
  if (!value.is_object()) throw FieldError{path, "expected an object"};
}

// Names match exactly, case included, so "Int" is an error. `field` is the full path of the "type"
// entry, used just for the message.
AnimatorController::ParameterType ParameterTypeOf(const std::string& name, const std::string& field) {
  using T = AnimatorController::ParameterType;
  if (name == "int") return T::Int;
  if (name == "float") return T::Float;
  if (name == "bool") return T::Bool;
  if (name == "trigger") return T::Trigger;
  throw FieldError{field, "unknown type \"" + name + "\" (int, float, bool or trigger)"};
}

AnimatorController::Op OpOf(const std::string& name, const std::string& field) {
  using O = AnimatorController::Op;
  if (name == "equals") return O::Equals;
  if (name == "notEquals") return O::NotEquals;
  if (name == "greater") return O::Greater;
  if (name == "less") return O::Less;
  if (name == "true") return O::IsTrue;
  if (name == "false") return O::IsFalse;
  if (name == "trigger") return O::Trigger;
  throw FieldError{field, "unknown op \"" + name + "\""};
}

// Keeps each condition's op in line with its parameter's type, so a loaded controller never holds,
// say, a "greater" on a bool. Floats get no equality test.
bool OpFits(AnimatorController::Op op, AnimatorController::ParameterType type) {
  using O = AnimatorController::Op;
  using T = AnimatorController::ParameterType;
  switch (type) {
    case T::Int: return op == O::Equals || op == O::NotEquals || op == O::Greater || op == O::Less;
    case T::Float: return op == O::Greater || op == O::Less;
    case T::Bool: return op == O::IsTrue || op == O::IsFalse;
    case T::Trigger: return op == O::Trigger;
  }
  return false;
}
}  // namespace

// Linear search giving the index or -1. Parse also calls the Find methods on half-filled lists,
// where a hit on a new entry's name means a duplicate.
int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < _parameters.size(); ++i)
    if (_parameters[i].name == name) return int(i);
  return -1;
}

int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < _states.size(); ++i)
    if (_states[i].name == name) return int(i);
  return -1;
}

int AnimatorController::FindClip(std::string_view name) const {
  for (size_t i = 0; i < _clips.size(); ++i)
    if (_clips[i].name == name) return int(i);
  return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::Parse(std::string_view text, const std::string& source,
                                                                    std::string& error) {
  json root;
  const SafeJson::Result parsed = SafeJson::Parse(text, root);
  if (!parsed.ok) {
    error = source + ": " + parsed.error;
    return nullptr;
  }
  // Warnings do not reject the document; they are logged and loading goes on.
  for (const std::string& w : parsed.warnings) Log::Error(source + ": " + w);
  auto c = std::make_shared<AnimatorController>();
  c->_source = source;
  // The object is filled in place and may be half built when something throws. Both handlers
  // return nullptr, so a partial controller is dropped and never reaches a caller.
  try {
    ExpectObject(root, "(top level)");

    const json& params = ReadArray(root, "parameters", "", false);
    for (size_t i = 0; i < params.size(); ++i) {
      const std::string path = At("parameters", i);
      ExpectObject(params[i], path);
      Parameter p;
      p.name = ReadString(params[i], "name", path, true);
      if (c->FindParameter(p.name) >= 0) throw FieldError{At(path, "name"), "\"" + p.name + "\" appears twice"};
      p.type = ParameterTypeOf(ReadString(params[i], "type", path, true), At(path, "type"));
      p.defaultValue = ReadNumber(params[i], "default", path, 0);
      // A trigger starts unset whatever the document says; a "default" given for it is still
      // checked as a number, then discarded.
      if (p.type == ParameterType::Trigger) p.defaultValue = 0;
      c->_parameters.push_back(std::move(p));
    }

    const json& clips = ReadArray(root, "clips", "", true);
    for (size_t i = 0; i < clips.size(); ++i) {
      const std::string path = At("clips", i);
      ExpectObject(clips[i], path);
      Clip clip;
      clip.name = ReadString(clips[i], "name", path, true);
      if (c->FindClip(clip.name) >= 0) throw FieldError{At(path, "name"), "\"" + clip.name + "\" appears twice"};
      clip.length = ReadNumber(clips[i], "length", path, 1);
      // Times in a state are counted in clip lengths, which needs a length above zero.
      if (!(clip.length > 0)) throw FieldError{At(path, "length"), "must be above 0"};
      clip.loop = ReadBool(clips[i], "loop", path, false);
      if (auto it = clips[i].find("pose"); it != clips[i].end()) {
        const std::string posePath = At(path, "pose");
        ExpectObject(*it, posePath);
        PoseData& pose = clip.pose;
        pose.name = ReadString(*it, "name", posePath, false);
        pose.swing = ReadNumber(*it, "swing", posePath, 0);
        pose.frequency = ReadNumber(*it, "frequency", posePath, 1);
        pose.lean = ReadNumber(*it, "lean", posePath, 0);
        pose.squash = ReadNumber(*it, "squash", posePath, 0);
        pose.bob = ReadNumber(*it, "bob", posePath, 0);
        pose.variant = ReadString(*it, "variant", posePath, false);
        if (!pose.variant.empty()) {
          // Resolved to an index here, which works because the parameters were read first. The < 0
          // test must stay ahead of the type test, as it guards the array access.
          clip.variantParameter = c->FindParameter(pose.variant);
          if (clip.variantParameter < 0 || c->_parameters[size_t(clip.variantParameter)].type != ParameterType::Float)
            throw FieldError{At(posePath, "variant"), "no float parameter \"" + pose.variant + "\""};
        }
      }
      const json& events = ReadArray(clips[i], "events", path, false);
      for (size_t e = 0; e < events.size(); ++e) {
        const std::string eventPath = At(At(path, "events"), e);
        ExpectObject(events[e], eventPath);
        Event event;
        event.name = ReadString(events[e], "name", eventPath, true);
        event.time = ReadNumber(events[e], "time", eventPath, 0);
        // Both ends are allowed: in a clip of length 2, events at 0 and at 2 are accepted and one
        // at 2.1 is refused.
        if (event.time < 0 || event.time > clip.length)
          throw FieldError{At(eventPath, "time"), "outside the clip (0 to " + std::to_string(clip.length) + " s)"};
        clip.events.push_back(std::move(event));
      }
      // Events may be listed in any order but are kept by time. The stable sort leaves events with
      // equal times in document order, so their firing order stays predictable.
      std::stable_sort(clip.events.begin(), clip.events.end(),
                       [](const Event& a, const Event& b) { return a.time < b.time; });
      c->_clips.push_back(std::move(clip));
    }

    const json& states = ReadArray(root, "states", "", true);
    // The default state index starts at 0, so at least one state must exist for it to be valid.
    if (states.empty()) throw FieldError{"states", "no state"};
    for (size_t i = 0; i < states.size(); ++i) {
      const std::string path = At("states", i);
      ExpectObject(states[i], path);
      State state;
      state.name = ReadString(states[i], "name", path, true);
      if (c->FindState(state.name) >= 0) throw FieldError{At(path, "name"), "\"" + state.name + "\" appears twice"};
      const std::string clipName = ReadString(states[i], "clip", path, true);
      state.clip = c->FindClip(clipName);
      if (state.clip < 0) throw FieldError{At(path, "clip"), "no clip \"" + clipName + "\""};
      state.speed = ReadNumber(states[i], "speed", path, 1);
      // Zero is accepted, for a state that holds its clip still.
      if (state.speed < 0) throw FieldError{At(path, "speed"), "must not be negative"};
      c->_states.push_back(std::move(state));
    }

    const std::string defaultName = ReadString(root, "defaultState", "", false);
    // Without a name the index keeps its initial 0, the first state listed.
    if (!defaultName.empty()) {
      c->_defaultState = c->FindState(defaultName);
      if (c->_defaultState < 0) throw FieldError{"defaultState", "no state \"" + defaultName + "\""};
    }

    const json& transitions = ReadArray(root, "transitions", "", false);
    // Collected apart so that any-state transitions can be put ahead of the others whatever their
    // position in the document.
    std::vector<Transition> fromAny, fromState;
    for (size_t i = 0; i < transitions.size(); ++i) {
      const std::string path = At("transitions", i);
      ExpectObject(transitions[i], path);
      Transition t;
      const std::string from = ReadString(transitions[i], "from", path, true);
      // For "*" no lookup is made and `from` keeps its -1, which is also what picks the list at
      // the end of the loop.
      if (from != "*") {
        t.from = c->FindState(from);
        if (t.from < 0) throw FieldError{At(path, "from"), "no state \"" + from + "\""};
      }
      const std::string to = ReadString(transitions[i], "to", path, true);
      t.to = c->FindState(to);
      if (t.to < 0) throw FieldError{At(path, "to"), "no state \"" + to + "\""};
      t.toSelf = ReadBool(transitions[i], "toSelf", path, false);
      // Presence is recorded separately from the value, because an exit time of 0 is legal and
      // differs from having none.
      if (transitions[i].contains("exitTime")) {
        t.hasExitTime = true;
        t.exitTime = ReadNumber(transitions[i], "exitTime", path, 0);
        if (t.exitTime < 0) throw FieldError{At(path, "exitTime"), "must not be negative"};
      }
      const json& conditions = ReadArray(transitions[i], "conditions", path, false);
      for (size_t k = 0; k < conditions.size(); ++k) {
        const std::string condPath = At(At(path, "conditions"), k);
        ExpectObject(conditions[k], condPath);
        Condition cond;
        const std::string name = ReadString(conditions[k], "parameter", condPath, true);
        cond.parameter = c->FindParameter(name);
        if (cond.parameter < 0) throw FieldError{At(condPath, "parameter"), "no parameter \"" + name + "\""};
        const ParameterType type = c->_parameters[size_t(cond.parameter)].type;
        // Triggers and bools have a natural op to fall back on. Ints and floats get an empty
        // fallback, which makes "op" required in the read below.
        const std::string fallbackOp = type == ParameterType::Trigger ? "trigger"
                                       : type == ParameterType::Bool  ? "true"
                                                                      : "";
        const std::string op = ReadString(conditions[k], "op", condPath, fallbackOp.empty(), fallbackOp);
        cond.op = OpOf(op, At(condPath, "op"));
        if (!OpFits(cond.op, type))
          throw FieldError{At(condPath, "op"), "\"" + op + "\" does not apply to parameter \"" + name + "\""};
        if (type == ParameterType::Int || type == ParameterType::Float) {
          // Called for its throw alone: ReadNumber would take a missing "value" as 0, and the
          // condition would quietly compare against zero.
          Required(conditions[k], "value", condPath);
          cond.value = ReadNumber(conditions[k], "value", condPath, 0);
        }
        t.conditions.push_back(cond);
      }
      (t.from < 0 ? fromAny : fromState).push_back(std::move(t));
    }
    // Order within each group is kept. Transitions listed as Idle to Run, * to Hit, Run to Idle
    // end up as * to Hit, Idle to Run, Run to Idle.
    c->_transitions = std::move(fromAny);
    for (Transition& t : fromState) c->_transitions.push_back(std::move(t));
  } catch (const FieldError& e) {
    error = source + ": field \"" + e.field + "\": " + e.problem;
    return nullptr;
  } catch (const json::exception& e) {
    // Errors raised by the JSON library itself carry no field path, so the message has just the
    // source and the library's text.
    error = source + ": " + e.what();
    return nullptr;
  }
  return c;
}

}  // namespace engine
