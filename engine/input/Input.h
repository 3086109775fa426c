#pragma once
#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/input/Key.h"

namespace engine {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

// One finger (or the mouse, finger 0) as seen during this frame.
struct Touch {
  int fingerId = 0;            // 0 is the mouse; fingers of a touch screen count from 1
  glm::vec2 position{0};       // screen pixels, origin top-left, y down
  glm::vec2 deltaPosition{0};  // movement since the previous frame, pixels
  TouchPhase phase = TouchPhase::Began;
};

enum class PointerAction : uint8_t { Down, Move, Up, Cancel };

// One event in the input queue: what a window, a replay or the pilot hands the game. The same
// record is what a recording stores, so a replayed event is the event that was played.
// The application moments a window delivers (pause, quit) and its resizes travel the same way,
// so a replay meets them at the frame they happened.
struct InputEvent {
  enum class Type : uint8_t { Pointer, Key, Text, Stick, Pause, Quit, Resize } type = Type::Pointer;
  PointerAction action = PointerAction::Down;  // Pointer
  Key key = Key::Unknown;                      // Key
  bool down = false;                           // Key: pressed; Pause: paused (false: resumed)
  int fingerId = 0;                            // Pointer: 0 the mouse, 1 and up fingers
  glm::vec2 position{0};                       // Pointer: pixels, top-left origin; Stick: axes;
                                               // Resize: the new screen size in pixels
  std::array<char, 8> text{};                  // Text: one UTF-8 sequence, zero-terminated
};

class Input final : public EngineModule {
 public:
  static constexpr int kMaxTouches = 10;

  explicit Input(Runtime& runtime);
  ~Input() override;
  static Input* Current();

  // Primary pointer: the earliest touch still down (or released this frame); the mouse is one.
  static bool pointerDown();           // went down this frame
  static bool pointerHeld();           // is down now (true on the frame it went down, false on the frame up)
  static bool pointerUp();             // went up (or was cancelled) this frame
  static bool pointerCanceled();       // was cancelled this frame (it clicks nothing)
  static glm::vec2 pointerPosition();  // last known position, pixels, top-left origin

  // Every touch of the frame in the order they began, including those ended this frame.
  static int touchCount();
  static const Touch& GetTouch(int index);  // index in [0, touchCount())

  static bool GetKey(Key key);              // held
  static bool GetKeyDown(Key key);          // pressed this frame
  static bool GetKeyUp(Key key);            // released this frame
  static const std::string& inputString();  // UTF-8 text typed this frame, for an edit field
  // A game controller's left stick, x right and y up, each in [-1, 1]; zero without one.
  static glm::vec2 controllerStick();

  // Screen (drawable) size in pixels; 540 x 960 until a window or a test says otherwise.
  static int screenWidth();
  static int screenHeight();
  static void SetScreenSize(int width, int height);  // takes effect at once

  // Feeding: queued, applied at the next input moment in order of arrival.
  static void InjectPointer(int fingerId, PointerAction action, glm::vec2 position);
  static void InjectKey(Key key, bool down);
  static void InjectText(std::string_view utf8);
  static void InjectStick(glm::vec2 axes);
  // A finger's tap: a press and a release on one point, applied together.
  static void InjectTap(int fingerId, glm::vec2 position);

  void Queue(const InputEvent& event);
  void QueuePointer(int fingerId, PointerAction action, glm::vec2 position);
  void QueueKey(Key key, bool down);
  void QueueText(std::string_view utf8);
  void QueueStick(glm::vec2 axes);
  void QueueTap(int fingerId, glm::vec2 position);
  void QueuePause(bool paused);  // applied as the application pause or resume moment
  void QueueQuit();              // applied as a request to stop the runtime
  void QueueResize(int width, int height);

  // Starts the frame (once per frame, whoever calls first): last frame's presses and releases
  // end, and the queued events are applied in order.
  void BeginFrame();

  // Sees every event as it is applied, with the frame it belongs to (a recording). One observer;
  // null removes it.
  using Observer = std::function<void(uint64_t frame, const InputEvent& event)>;
  void SetObserver(Observer observer) { _observer = std::move(observer); }

  void OnPhase(FramePhase phase, Runtime& runtime) override;
  // Going away cancels the fingers on the screen and lets go of every key; while away only the
  // application's own events (resume, quit, resize) are applied: nobody touches a game that is
  // not there.
  void OnApplicationPause(bool paused, Runtime& runtime) override;

 private:
  struct Slot {
    Touch touch;
    bool began = false;  // this frame
    bool ended = false;  // this frame (up or cancel); removed at the next frame
  };
  void Apply(const InputEvent& e);
  void ApplyPointer(int fingerId, PointerAction action, glm::vec2 position);
  void ApplyKey(Key key, bool down);
  const Slot* primary() const;
  Slot* find(int fingerId);

  Runtime& _runtime;
  Input* _previous = nullptr;
  uint64_t _frameStarted = ~uint64_t(0);
  std::array<Slot, kMaxTouches> _slots{};
  int _slotCount = 0;
  glm::vec2 _lastPointer{0};
  std::bitset<size_t(Key::Count)> _held, _downNow, _upNow;
  std::string _text;
  glm::vec2 _controllerStick{0};
  std::vector<InputEvent> _queue;
  std::vector<InputEvent> _applying;
  Observer _observer;
  int _width = 540, _height = 960;
};

}  // namespace engine
