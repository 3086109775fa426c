#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"
#include "engine/render/UiDrawSource.h"
#include "engine/ui/UiDrawBuilder.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiPlacement.h"

namespace engine {

class Button;
class Canvas;
class GameObject;
class Graphic;
class InputField;
class Joystick;
class Selectable;
struct UiNodeState;

// The screen-space interface of a runtime: finds the enabled canvases, turns the primary
// pointer into presses and clicks on the top-most control under it, drives the joystick and the
// focused edit field, and builds the draw list the renderer shows. Headless runs lay out and
// hit-test exactly as a window does, on Input's screen size.
//
// Pointer rules: on the frame the pointer goes down, the top-most raycast target under it (the
// last one drawn) decides: the nearest control at or above it in the hierarchy is pressed if it
// is interactable, a joystick's area starts a drag, and anything else just swallows the press.
// A release over the pressed control is a click. A group that does not block lets the pointer
// through its elements; one that is not interactable disables its controls.
class UiSystem final : public EngineModule, public UiDrawSource {
 public:
  explicit UiSystem(Runtime& runtime);
  ~UiSystem() override;
  static UiSystem* Current();

  // Runs ProcessInput at the input moment of the frame (after the Input module's).
  void OnPhase(FramePhase phase, Runtime& runtime) override;
  // Reads this frame's pointer and keys once; later calls in the same frame do nothing.
  void ProcessInput();

  // Lays out every canvas for a screen of that size and rebuilds the draw list.
  const UiDrawList* BuildUiDrawList(int screenW, int screenH) override;
  const UiDrawList& drawList() const { return _drawList; }

  // The screen the pointer lives on: Input's size (a window sets it; tests may too).
  glm::vec2 screenSize() const;
  static void SetScreenSize(int width, int height);

  struct Hit {
    GameObject* object = nullptr;      // owner of the top-most target
    Graphic* graphic = nullptr;        // the target, when it is a graphic
    Joystick* joystick = nullptr;      // the target, when it is a joystick's area
    Selectable* selectable = nullptr;  // the control a press there goes to, if any
    explicit operator bool() const { return object != nullptr; }
  };
  // The top-most raycast target under a screen point.
  Hit Raycast(glm::vec2 screen) const;
  // Where an object under a canvas sits on the current screen; false when it is under none.
  bool Locate(const GameObject& object, UiPlacement& out) const;

  // By object path from a root ("Canvas/Home/BtnStart"), for tests and tools.
  static Button* FindButton(std::string_view path);
  // Where a finger would tap the control at that path: the centre of its rectangle, in screen
  // pixels. False when there is no such active control, it is not interactable, or something on
  // top (a cover, a popup) would take the press there instead.
  static bool TapPoint(std::string_view path, glm::vec2& screen);
  // The same for the control of that object name anywhere in the shown interface (the top-most
  // one when several carry the name); null when none is shown and tappable.
  static GameObject* FindTappable(std::string_view name, glm::vec2& screen);
  // Whether a finger could press the control on `object` now (shown, interactable, on top).
  static bool IsTappable(const GameObject& object);
  // Taps the control at that path the way a finger does: a press and a release on its centre,
  // queued into Input, so the click happens at the next input moment like any other. False, and
  // nothing queued, when TapPoint is false.
  static bool Tap(std::string_view path);

  Selectable* pressed() const;
  InputField* focused() const;
  // An edit field had the keys this frame (they were typing, even if Enter just ended it), so
  // key shortcuts leave them alone.
  bool keysTyped() const { return _typingFrame == _processedFrame; }
  Joystick* draggingJoystick() const;
  // Moves the edit focus (null: none), ending the previous field's edit.
  void Focus(InputField* field);

  // Canvases register while enabled.
  void RegisterCanvas(Canvas* canvas);
  void UnregisterCanvas(Canvas* canvas);

 private:
  template <class Visitor>
  void Walk(glm::vec2 screenSize, Visitor& visit) const;
  template <class Visitor>
  void WalkNode(const GameObject& object, const UiNodeState& parent, bool root, Visitor& visit) const;
  const std::vector<Canvas*>& SortedRoots() const;

  Runtime& _runtime;
  UiSystem* _previous = nullptr;
  std::vector<Canvas*> _canvases;        // in the order they were enabled
  mutable std::vector<Canvas*> _sorted;  // scratch: root canvases by sorting order
  UiDrawList _drawList;
  UiDrawBuilder _builder;
  uint64_t _processedFrame = ~uint64_t(0);
  uint64_t _typingFrame = ~uint64_t(1);
  Ref<Selectable> _pressed;
  Ref<InputField> _focused;
  Ref<Joystick> _joystick;
};

}  // namespace engine
