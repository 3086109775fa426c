/*
 * Turns the lines of a recording or script into an InputScript, and a run's header, events and end
 * back into such lines. ParseInputScript parses each line as JSON and hands it to ReadLine, which
 * fills the header, adds a frame length to the script's table or appends a step. The checking
 * helpers throw LineError with the bare reason, and ParseInputScript catches it and puts the line
 * number in front. The Format functions write the keys that ReadHeader and ReadLine look for, so a
 * key changed on one side has to change on the other.
 */
#include "engine/replay/InputScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/CappedFile.h"

namespace engine {
namespace {

using nlohmann::json;

// Far above anything a recording holds; a line past them is not a recording's.
constexpr size_t kMaxLineBytes = 1 << 16;
// The deepest step is a drag, an object holding a list of [x, y] lists: three levels. The parser
// counts the outermost object as 0.
constexpr int kMaxDepth = 8;
// Frames: over a year of play at 60 a second. A frame number beyond is no run's, and a replay
// would wait for it for ever.
constexpr int64_t kMaxFrame = (int64_t(1) << 31) - 1;
// Pointer positions are window pixels; a finger dragged off the window goes a little past its
// edge, never beyond four times the largest window. Past that, sums and squares of positions in
// float (the stick's drag, the hit tests) would overflow to infinity and NaN.
constexpr double kMaxPointer = 32768;
// The command line's limits, which a header stands in for.
constexpr double kMinFixedDt = 1e-4, kMaxFixedDt = 1.0;
constexpr int kMinScreen = 120, kMaxScreen = 8192;
// The wall clock a run may start at: 1970-01-01T00:00:00 to 9999-12-31T23:59:59.
constexpr int64_t kMaxClock = 253402300799;

// Why a line was refused, without its number. It is not a std::exception, so ParseInputScript can
// word a refused value differently from an error of the JSON library.
struct LineError {
  std::string what;
};

// Nine significant digits bring a float back exactly when it is read again, so a replayed position
// equals the recorded one: 0.1f is written as 0.100000001.
std::string Num(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

// Uses find because operator[] on a const object is undefined for an absent key. The result refers
// into `o` and must not outlive it.
const json& Member(const json& o, const char* key) {
  auto it = o.find(key);
  if (it == o.end()) throw LineError{std::string("missing \"") + key + "\""};
  return *it;
}

double Number(const json& v, const char* what) {
  if (!v.is_number()) throw LineError{std::string("\"") + what + "\" must be a number"};
  const double d = v.get<double>();
  if (!std::isfinite(d)) throw LineError{std::string("\"") + what + "\" must be finite"};
  return d;
}

// Both ends are allowed. Number has already refused NaN, which would slip through here, as both
// comparisons are false for it.
double Within(const json& v, const char* what, double low, double high) {
  const double d = Number(v, what);
  if (d < low || d > high)
    throw LineError{std::string("\"") + what + "\" must be " + Num(low) + " to " + Num(high) + ", not " + Num(d)};
  return d;
}

glm::vec2 Point(const json& v, const char* what, double low, double high) {
  if (!v.is_array() || v.size() != 2) throw LineError{std::string("\"") + what + "\" must be [x, y]"};
  return {float(Within(v[0], what, low, high)), float(Within(v[1], what, low, high))};
}

bool Flag(const json& v, const char* what) {
  if (!v.is_boolean()) throw LineError{std::string("\"") + what + "\" must be true or false"};
  return v.get<bool>();
}

// The reverse of ActionName: the two lists of names have to stay the same, or a recording could
// not be read back.
PointerAction ActionFromName(const std::string& name) {
  if (name == "down") return PointerAction::Down;
  if (name == "move") return PointerAction::Move;
  if (name == "up") return PointerAction::Up;
  if (name == "cancel") return PointerAction::Cancel;
  throw LineError{"\"pointer\" must be down, move, up or cancel, not \"" + name + "\""};
}

const char* ActionName(PointerAction a) {
  switch (a) {
    case PointerAction::Down: return "down";
    case PointerAction::Move: return "move";
    case PointerAction::Up: return "up";
    case PointerAction::Cancel: return "cancel";
  }
  return "move";
}

// The format number, seed, size and fixed_dt are required. The other keys may be absent and then
// keep the defaults of RecordingHeader.
void ReadHeader(const json& o, RecordingHeader& h) {
  h.present = true;
  if (!o["kelvora_input"].is_number_integer() || o["kelvora_input"].get<int>() != 1)
    throw LineError{"unknown recording format (expected \"kelvora_input\": 1)"};
  if (auto it = o.find("version"); it != o.end() && it->is_string()) h.version = it->get<std::string>();
  const json& seed = Member(o, "seed");
  // The parser stores a whole number without a minus sign as unsigned, so the full 64-bit range of
  // seeds passes. The second half admits a signed value that is not negative; 7.0 is a float and
  // is refused.
  if (!seed.is_number_unsigned() && !(seed.is_number_integer() && seed.get<int64_t>() >= 0))
    throw LineError{"\"seed\" must be a whole number >= 0"};
  h.seed = seed.get<uint64_t>();
  const double w = Number(Member(o, "width"), "width"), hgt = Number(Member(o, "height"), "height");
  // Tested while still double, since converting a value beyond int's range is undefined. 540.5
  // fails the floor test.
  if (w < kMinScreen || hgt < kMinScreen || w > kMaxScreen || hgt > kMaxScreen || w != std::floor(w) ||
      hgt != std::floor(hgt))
    throw LineError{"\"width\" and \"height\" must be whole pixels, " + std::to_string(kMinScreen) + " to " +
                    std::to_string(kMaxScreen)};
  h.width = int(w);
  h.height = int(hgt);
  h.fixedDt = Within(Member(o, "fixed_dt"), "fixed_dt", kMinFixedDt, kMaxFixedDt);
  if (auto it = o.find("interactive"); it != o.end()) h.interactive = Flag(*it, "interactive");
  if (auto it = o.find("clock"); it != o.end()) {
    // An unsigned value is compared as uint64_t before it is fetched as int64_t, where one above
    // that type's range would wrap.
    if (!it->is_number_integer() || (it->is_number_unsigned() && it->get<uint64_t>() > uint64_t(kMaxClock)) ||
        it->get<int64_t>() < 0 || it->get<int64_t>() > kMaxClock)
      throw LineError{"\"clock\" must be whole seconds from 1970-01-01T00:00:00 to 9999-12-31T23:59:59"};
    h.clockStart = it->get<int64_t>();
  }
  if (auto it = o.find("lang"); it != o.end()) {
    if (!it->is_string() || it->get<std::string>().size() > 64) throw LineError{"\"lang\" must be a short text"};
    h.language = it->get<std::string>();
  }
}

// Sorts one parsed line into the script. The first key found in the chain below decides what the
// line is, and keys of other forms are ignored: a line with both "dt" and "pointer" gives only a
// frame length.
void ReadLine(const json& o, InputScript& script, int lineNo) {
  if (!o.is_object()) throw LineError{"a line must be one JSON object"};
  if (o.contains("kelvora_input")) {
    // Blank lines count in lineNo, so an empty line ahead of the header is enough to have it
    // refused.
    if (lineNo != 1 || script.header.present) throw LineError{"a recording's header must be its first line"};
    ReadHeader(o, script.header);
    return;
  }
  ReplayStep step;
  step.line = lineNo;
  if (auto it = o.find("f"); it != o.end()) {
    const double f = Number(*it, "f");
    if (f < 0 || f > double(kMaxFrame) || f != std::floor(f))
      throw LineError{"\"f\" must be a frame number, 0 to " + std::to_string(kMaxFrame)};
    step.frame = int64_t(f);
  }
  InputEvent& e = step.event;
  if (auto it = o.find("dt"); it != o.end()) {
    if (step.frame < 0) throw LineError{"\"dt\" needs the frame \"f\" it belongs to"};
    const double dt = Number(*it, "dt");
    if (dt < 0 || dt > 10) throw LineError{"\"dt\" must be 0 to 10 seconds"};
    // A frame length makes no step, so the order check below never sees it; ParseInputScript sorts
    // this table instead.
    script.frameTimes.emplace_back(uint64_t(step.frame), dt);
    return;
  } else if (auto p = o.find("pointer"); p != o.end()) {
    if (!p->is_string()) throw LineError{"\"pointer\" must be a string"};
    e.type = InputEvent::Type::Pointer;
    e.action = ActionFromName(p->get<std::string>());
    const double finger = o.contains("finger") ? Number(o["finger"], "finger") : 0;
    if (finger < 0 || finger > 64) throw LineError{"\"finger\" must be 0 to 64"};
    e.fingerId = int(finger);
    e.position = {float(Within(Member(o, "x"), "x", -kMaxPointer, kMaxPointer)),
                  float(Within(Member(o, "y"), "y", -kMaxPointer, kMaxPointer))};
  } else if (auto k = o.find("key"); k != o.end()) {
    if (!k->is_string() || KeyFromName(k->get<std::string>()) == Key::Unknown)
      throw LineError{"\"key\" must name a key (Left, Right, Up, Down, W, A, S, D, Enter, ...)"};
    e.type = InputEvent::Type::Key;
    e.key = KeyFromName(k->get<std::string>());
    e.down = Flag(Member(o, "down"), "down");
  } else if (auto t = o.find("text"); t != o.end()) {
    if (!t->is_string()) throw LineError{"\"text\" must be a string"};
    const std::string text = t->get<std::string>();
    // The size is in bytes and stays below the array's, leaving room for a closing zero:
    // FormatRecordedEvent reads the array as a C string.
    if (text.empty() || text.size() >= e.text.size()) throw LineError{"\"text\" must be one character"};
    e.type = InputEvent::Type::Text;
    text.copy(e.text.data(), text.size());
  } else if (auto s = o.find("stick"); s != o.end()) {
    e.type = InputEvent::Type::Stick;
    e.position = Point(*s, "stick", -1, 1);
  } else if (auto pa = o.find("pause"); pa != o.end()) {
    e.type = InputEvent::Type::Pause;
    e.down = Flag(*pa, "pause");
  } else if (o.contains("quit")) {
    e.type = InputEvent::Type::Quit;
  } else if (auto r = o.find("resize"); r != o.end()) {
    e.type = InputEvent::Type::Resize;
    e.position = Point(*r, "resize", 1, kMaxScreen);
  } else if (o.contains("end")) {
    if (step.frame < 0) throw LineError{"\"end\" needs the frame \"f\" it happened in"};
    step.kind = ReplayStep::Kind::End;
  } else if (auto tap = o.find("tap"); tap != o.end()) {
    if (!tap->is_string() || tap->get<std::string>().empty()) throw LineError{"\"tap\" must name a control"};
    step.kind = ReplayStep::Kind::Tap;
    step.target = tap->get<std::string>();
  } else if (auto drag = o.find("drag"); drag != o.end()) {
    // An empty list is refused because the finger goes down on the first point.
    if (!drag->is_array() || drag->empty() || drag->size() > 100000)
      throw LineError{"\"drag\" must be a list of [x, y] points"};
    step.kind = ReplayStep::Kind::Drag;
    for (const json& pt : *drag) step.points.push_back(Point(pt, "drag", -kMaxPointer, kMaxPointer));
    if (auto h = o.find("hold"); h != o.end()) {
      step.seconds = Number(*h, "hold");
      if (step.seconds < 0 || step.seconds > 3600) throw LineError{"\"hold\" must be 0 to 3600 seconds"};
    }
  } else if (auto after = o.find("after"); after != o.end()) {
    step.kind = ReplayStep::Kind::After;
    step.seconds = Number(*after, "after");
    if (step.seconds < 0 || step.seconds > 86400) throw LineError{"\"after\" must be 0 to 86400 seconds"};
  } else {
    throw LineError{
        "not a step: expected one of pointer, key, text, stick, pause, quit, resize, dt, end, tap, "
        "drag, after"};
  }
  // Only two events in a row are compared. After an event at frame 12, another at 12 passes and
  // one at 11 is refused. A step without a frame, or of another kind, is not held to this order.
  if (!script.steps.empty() && step.frame >= 0 && script.steps.back().kind == ReplayStep::Kind::Event &&
      script.steps.back().frame > step.frame && step.kind == ReplayStep::Kind::Event)
    throw LineError{"frames must not go back"};
  script.steps.push_back(std::move(step));
}

}  // namespace

// Builds a local script and moves it to `out` only after the last line, so a failure leaves `out`
// as it was. An empty text succeeds and gives no steps.
bool ParseInputScript(std::string_view text, InputScript& out, std::string& error) {
  InputScript script;
  int lineNo = 0;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    // The last line may lack a newline. `at` then lands one past the end of the text, which stops
    // the loop.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    if (line.size() > kMaxLineBytes) {
      error = "line " + std::to_string(lineNo) + ": longer than " + std::to_string(kMaxLineBytes) + " bytes";
      return false;
    }
    try {
      // Nesting deeper than any step is refused while parsing, before it can cost a deep stack.
      int depth = 0;
      bool tooDeep = false;
      json o = json::parse(line, [&](int d, json::parse_event_t ev, json&) {
        if (ev == json::parse_event_t::object_start || ev == json::parse_event_t::array_start) {
          depth = d;
          if (d > kMaxDepth) tooDeep = true;
        }
        return !tooDeep;
      });
      // Once tooDeep is set the callback has the parser drop values, so the result is not the line
      // as written and must not reach ReadLine.
      if (tooDeep) throw LineError{"nested deeper than " + std::to_string(kMaxDepth) + " levels"};
      ReadLine(o, script, lineNo);
    } catch (const LineError& e) {
      error = "line " + std::to_string(lineNo) + ": " + e.what;
      return false;
    } catch (const std::exception& e) {
      error = "line " + std::to_string(lineNo) + ": not JSON (" + e.what() + ")";
      return false;
    }
  }
  // Recorded in frame order; a script written by hand may not be. A frame named twice keeps its
  // last length.
  std::stable_sort(script.frameTimes.begin(), script.frameTimes.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // Compacts the table in place. For frames 3, 5, 5 the second 5 steps `kept` back from 2 to 1 and
  // overwrites the first. The stable sort makes the later line the survivor.
  size_t kept = 0;
  for (size_t i = 0; i < script.frameTimes.size(); ++i) {
    if (kept > 0 && script.frameTimes[kept - 1].first == script.frameTimes[i].first) --kept;
    script.frameTimes[kept++] = script.frameTimes[i];
  }
  script.frameTimes.resize(kept);
  script.frameTimes.shrink_to_fit();
  out = std::move(script);
  return true;
}

// A binary search, so the table must be sorted by frame. With entries for 3 and 5, frame 4 lands
// on the entry for 5, does not match and gets the fallback.
double InputScript::FrameTime(uint64_t frame, double fallback) const {
  auto it = std::lower_bound(frameTimes.begin(), frameTimes.end(), frame,
                             [](const std::pair<uint64_t, double>& entry, uint64_t f) { return entry.first < f; });
  return it != frameTimes.end() && it->first == frame ? it->second : fallback;
}

bool ReadInputScript(const std::string& path, InputScript& out, std::string& error) {
  std::string text;
  if (CappedFile::Read(path, kMaxRecordingBytes, text, error) != CappedFile::Status::Read) return false;
  if (!ParseInputScript(text, out, error)) {
    error = path + " " + error;
    return false;
  }
  return true;
}

std::string FormatRecordingHeader(const RecordingHeader& h) {
  json o;
  o["kelvora_input"] = 1;
  o["version"] = h.version;
  o["seed"] = h.seed;
  o["width"] = h.width;
  o["height"] = h.height;
  o["fixed_dt"] = h.fixedDt;
  o["interactive"] = h.interactive;
  o["lang"] = h.language;
  // A negative clock means none was kept. It is left out, since ReadHeader refuses a negative
  // value but accepts an absent key.
  if (h.clockStart >= 0) o["clock"] = h.clockStart;
  return o.dump();
}

// Puts the line together by hand instead of building a JSON object for each event. Each form has
// to stay one that ReadLine accepts for the same type.
std::string FormatRecordedEvent(uint64_t frame, const InputEvent& e) {
  std::string s = "{\"f\":" + std::to_string(frame) + ",";
  switch (e.type) {
    case InputEvent::Type::Pointer:
      s += std::string("\"pointer\":\"") + ActionName(e.action) + "\",\"finger\":" + std::to_string(e.fingerId) +
           ",\"x\":" + Num(e.position.x) + ",\"y\":" + Num(e.position.y);
      break;
    case InputEvent::Type::Key:
      s += "\"key\":\"" + std::string(KeyName(e.key)) + "\",\"down\":" + (e.down ? "true" : "false");
      break;
    // Typed text can be a quote or a backslash, which json escapes; written raw it would break the
    // line.
    case InputEvent::Type::Text: s += "\"text\":" + json(std::string(e.text.data())).dump(); break;
    case InputEvent::Type::Stick: s += "\"stick\":[" + Num(e.position.x) + "," + Num(e.position.y) + "]"; break;
    case InputEvent::Type::Pause: s += std::string("\"pause\":") + (e.down ? "true" : "false"); break;
    case InputEvent::Type::Quit: s += "\"quit\":true"; break;
    case InputEvent::Type::Resize: s += "\"resize\":[" + Num(e.position.x) + "," + Num(e.position.y) + "]"; break;
  }
  return s + "}";
}

std::string FormatRecordingEnd(uint64_t frame) { return "{\"f\":" + std::to_string(frame) + ",\"end\":true}"; }

}  // namespace engine
