/*
 * Gathers input events in a queue and turns them, once per frame, into the state that the static
 * getters read. The Queue and Inject calls only append; BeginFrame clears last frame's edges, then
 * passes each event to the observer and to Apply, which updates touches, keys, text, stick or
 * screen size, or calls the runtime. The getters go through one shared current instance and fall
 * back to neutral values when there is none.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cstring>
#include <glm/common.hpp>

#include "engine/runtime/Runtime.h"

namespace engine {
namespace {
Input* g_current = nullptr;
const Touch kNoTouch{};
const std::string kNoText;

// Clamps to the last key's bit, so an out-of-range value cannot index past the bitsets.
size_t KeyIndex(Key key) { return std::min(size_t(key), size_t(Key::Count) - 1); }

// Length of the UTF-8 sequence that starts with `lead` (1 for stray continuation bytes).
size_t Utf8Length(unsigned char lead) {
  // Tested from the highest lead down: 0xE2 fails the first test, passes the second and gives 3.
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}
}  // namespace

ENGINE_MODULE(Input, 0);

// Instances nest: the newest becomes current and remembers the one before it, which the destructor
// puts back.
Input::Input(Runtime& runtime) : _runtime(runtime), _previous(g_current) {
  g_current = this;
  _queue.reserve(64);
  _applying.reserve(64);
  _text.reserve(64);
}

Input::~Input() {
  if (g_current == this) g_current = _previous;
}

Input* Input::Current() { return g_current; }

void Input::OnPhase(FramePhase phase, Runtime&) {
  if (phase == FramePhase::PollInput) BeginFrame();
}

void Input::BeginFrame() {
  const uint64_t frame = _runtime.time().frameCount;
  // The counter starts at all ones, so frame 0 is not mistaken for one already started. It is
  // stored before any event is applied, which makes a nested call in the same frame return here.
  if (frame == _frameStarted) return;
  _frameStarted = frame;

  // Touches that ended last frame leave the list; the rest become stationary until moved.
  int kept = 0;
  // Compacts in place and keeps the order: with A, B (ended), C, the result is A, C. Since the
  // order survives, slot 0 remains the earliest touch, which primary() relies on.
  for (int i = 0; i < _slotCount; ++i) {
    Slot s = _slots[size_t(i)];
    if (s.ended) continue;
    s.began = false;
    s.touch.phase = TouchPhase::Stationary;
    s.touch.deltaPosition = {0, 0};
    _slots[size_t(kept++)] = s;
  }
  _slotCount = kept;
  _downNow.reset();
  _upNow.reset();
  _text.clear();

  // Everything gathered for this frame (window, replay, pilot, tests) lands now, in order.
  _applying.swap(_queue);
  // The swap left _queue empty, so an event queued from inside this loop waits for the next frame
  // instead of growing the vector being walked. Both vectors keep their capacity for reuse.
  for (const InputEvent& e : _applying) {
    // The observer runs before Apply, so it also sees player input that Apply drops while the
    // runtime is suspended.
    if (_observer) _observer(frame, e);
    Apply(e);
  }
  _applying.clear();
}

void Input::OnApplicationPause(bool paused, Runtime&) {
  if (!paused) return;
  // Cancelled touches stay in the list, marked ended, so the game can still read them until the
  // next BeginFrame. A touch that had already ended keeps its own phase.
  for (int i = 0; i < _slotCount; ++i) {
    Slot& s = _slots[size_t(i)];
    if (s.ended) continue;
    s.touch.phase = TouchPhase::Canceled;
    s.ended = true;
  }
  // Each held key reports a release. With _held cleared afterwards, a late key-up event finds
  // nothing held and does not report a second one.
  for (size_t k = 0; k < _held.size(); ++k)
    if (_held[k]) _upNow[k] = true;
  _held.reset();
  _controllerStick = {0, 0};
}

void Input::Apply(const InputEvent& e) {
  const bool playerInput = e.type == InputEvent::Type::Pointer || e.type == InputEvent::Type::Key ||
                           e.type == InputEvent::Type::Text || e.type == InputEvent::Type::Stick;
  // Pause, Quit and Resize pass this check; if Pause did not, a queued resume could never be
  // applied.
  if (playerInput && _runtime.suspended()) return;
  switch (e.type) {
    case InputEvent::Type::Pointer: ApplyPointer(e.fingerId, e.action, e.position); break;
    case InputEvent::Type::Key: ApplyKey(e.key, e.down); break;
    case InputEvent::Type::Text: _text.append(e.text.data()); break;
    // Each axis is clamped on its own, so (1, 1) stays as it is. The value lasts until the next
    // stick event or a pause; a new frame does not reset it.
    case InputEvent::Type::Stick: _controllerStick = glm::clamp(e.position, glm::vec2(-1), glm::vec2(1)); break;
    case InputEvent::Type::Pause: _runtime.SendApplicationPause(e.down); break;
    case InputEvent::Type::Quit: _runtime.Quit(); break;
    case InputEvent::Type::Resize:
      // A size below one pixel on either axis is ignored and the last usable size stays.
      if (e.position.x >= 1 && e.position.y >= 1) {
        _width = int(e.position.x);
        _height = int(e.position.y);
      }
      break;
  }
}

// Ended slots are skipped, so a finger that lifts and lands again within one frame gets a second
// slot and the first press keeps its own ending.
Input::Slot* Input::find(int fingerId) {
  for (int i = 0; i < _slotCount; ++i)
    if (_slots[size_t(i)].touch.fingerId == fingerId && !_slots[size_t(i)].ended) return &_slots[size_t(i)];
  return nullptr;
}

// An ended first touch keeps slot 0 until the next frame, so a second finger still down takes over
// as primary one frame later.
const Input::Slot* Input::primary() const { return _slotCount > 0 ? &_slots[0] : nullptr; }

void Input::ApplyPointer(int fingerId, PointerAction action, glm::vec2 position) {
  Slot* s = find(fingerId);
  switch (action) {
    case PointerAction::Down:
      if (s) {  // a second press without a release: treat it as a move
        s->touch.deltaPosition += position - s->touch.position;
        s->touch.position = position;
        break;
      }
      // Touches that ended this frame still count towards the limit.
      if (_slotCount == kMaxTouches) break;  // more fingers than anyone uses; ignore the extra
      _slots[size_t(_slotCount++)] = Slot{{fingerId, position, {0, 0}, TouchPhase::Began}, true, false};
      break;
    case PointerAction::Move:
      if (!s) break;  // hovering mouse: only the position is remembered
      // Deltas add up over the frame's events: moves from x 10 to 14 to 20 give 4 + 6 = 10.
      s->touch.deltaPosition += position - s->touch.position;
      s->touch.position = position;
      // A touch that lands and moves in the same frame still reads Began; its delta shows the
      // movement.
      if (!s->began) s->touch.phase = TouchPhase::Moved;
      break;
    case PointerAction::Up:
    case PointerAction::Cancel:
      if (!s) break;
      s->touch.deltaPosition += position - s->touch.position;
      s->touch.position = position;
      s->touch.phase = action == PointerAction::Up ? TouchPhase::Ended : TouchPhase::Canceled;
      s->ended = true;
      break;
  }
  // Finger 0 and the primary touch update the remembered position, as does any finger while the
  // list is empty. A second finger from 1 up leaves it alone.
  if (fingerId == 0 || !primary() || primary()->touch.fingerId == fingerId) _lastPointer = position;
}

// A press and release in one frame sets both edges and leaves the key up: GetKeyDown and GetKeyUp
// are true, GetKey is false.
void Input::ApplyKey(Key key, bool down) {
  const size_t k = KeyIndex(key);
  if (down) {
    if (!_held[k]) _downNow[k] = true;  // key repeat does not press again
    _held[k] = true;
  } else {
    if (_held[k]) _upNow[k] = true;
    _held[k] = false;
  }
}

void Input::Queue(const InputEvent& event) { _queue.push_back(event); }

void Input::QueuePointer(int fingerId, PointerAction action, glm::vec2 position) {
  InputEvent e;
  e.type = InputEvent::Type::Pointer;
  e.fingerId = fingerId;
  e.action = action;
  e.position = position;
  _queue.push_back(e);
}

void Input::QueueKey(Key key, bool down) {
  InputEvent e;
  e.type = InputEvent::Type::Key;
  e.key = key;
  e.down = down;
  _queue.push_back(e);
}

void Input::QueueText(std::string_view utf8) {
  // One event per character, so the fixed-size event never splits a sequence.
  size_t i = 0;
  while (i < utf8.size()) {
    // The cap keeps a sequence cut off at the end of the input from being read past it.
    size_t n = std::min(Utf8Length(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
    InputEvent e;
    e.type = InputEvent::Type::Text;
    // At most 4 bytes go into the 8 zeroed ones, so the terminator that Apply's append needs is
    // always there.
    std::memcpy(e.text.data(), utf8.data() + i, n);
    _queue.push_back(e);
    i += n;
  }
}

void Input::QueueStick(glm::vec2 axes) {
  InputEvent e;
  e.type = InputEvent::Type::Stick;
  e.position = axes;
  _queue.push_back(e);
}

// Both events land in one frame, in one slot. If it is the primary touch, pointerDown and
// pointerUp are both true that frame and pointerHeld is false.
void Input::QueueTap(int fingerId, glm::vec2 position) {
  QueuePointer(fingerId, PointerAction::Down, position);
  QueuePointer(fingerId, PointerAction::Up, position);
}

void Input::QueuePause(bool paused) {
  InputEvent e;
  e.type = InputEvent::Type::Pause;
  e.down = paused;
  _queue.push_back(e);
}

void Input::QueueQuit() {
  InputEvent e;
  e.type = InputEvent::Type::Quit;
  _queue.push_back(e);
}

void Input::QueueResize(int width, int height) {
  InputEvent e;
  e.type = InputEvent::Type::Resize;
  e.position = {float(width), float(height)};
  _queue.push_back(e);
}

// Static faces.
bool Input::pointerDown() {
  // Looks at slot 0 alone, so a second finger landing while the first is down does not count as a
  // press.
  const Slot* p = g_current ? g_current->primary() : nullptr;
  return p && p->began;
}
bool Input::pointerHeld() {
  const Slot* p = g_current ? g_current->primary() : nullptr;
  return p && !p->ended;
}
bool Input::pointerUp() {
  const Slot* p = g_current ? g_current->primary() : nullptr;
  return p && p->ended;
}
bool Input::pointerCanceled() {
  const Slot* p = g_current ? g_current->primary() : nullptr;
  return p && p->ended && p->touch.phase == TouchPhase::Canceled;
}
glm::vec2 Input::pointerPosition() {
  if (!g_current) return {0, 0};
  const Slot* p = g_current->primary();
  return p ? p->touch.position : g_current->_lastPointer;
}
int Input::touchCount() { return g_current ? g_current->_slotCount : 0; }
const Touch& Input::GetTouch(int index) {
  // The reference points into the slot array, which BeginFrame rewrites; copy the touch to keep it
  // beyond the frame.
  if (!g_current || index < 0 || index >= g_current->_slotCount) return kNoTouch;
  return g_current->_slots[size_t(index)].touch;
}
bool Input::GetKey(Key key) { return g_current && g_current->_held[KeyIndex(key)]; }
bool Input::GetKeyDown(Key key) { return g_current && g_current->_downNow[KeyIndex(key)]; }
bool Input::GetKeyUp(Key key) { return g_current && g_current->_upNow[KeyIndex(key)]; }
const std::string& Input::inputString() { return g_current ? g_current->_text : kNoText; }
glm::vec2 Input::controllerStick() { return g_current ? g_current->_controllerStick : glm::vec2(0); }
int Input::screenWidth() { return g_current ? g_current->_width : 540; }
int Input::screenHeight() { return g_current ? g_current->_height : 960; }
void Input::SetScreenSize(int width, int height) {
  // Bypasses the queue, so the observer does not see this change, unlike one made through
  // QueueResize.
  if (!g_current || width <= 0 || height <= 0) return;
  g_current->_width = width;
  g_current->_height = height;
}
// The Inject calls drop their event when there is no current instance.
void Input::InjectPointer(int fingerId, PointerAction action, glm::vec2 position) {
  if (g_current) g_current->QueuePointer(fingerId, action, position);
}
void Input::InjectKey(Key key, bool down) {
  if (g_current) g_current->QueueKey(key, down);
}
void Input::InjectText(std::string_view utf8) {
  if (g_current) g_current->QueueText(utf8);
}
void Input::InjectStick(glm::vec2 axes) {
  if (g_current) g_current->QueueStick(axes);
}
void Input::InjectTap(int fingerId, glm::vec2 position) {
  if (g_current) g_current->QueueTap(fingerId, position);
}

}  // namespace engine
