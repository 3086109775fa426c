/*
 * Registered canvases are walked depth-first, each node handing its placement, opacity and
 * blocking down to its children. Hit-testing, drawing and the search by name all use that one
 * walk, so what is drawn last is also what a press hits. Once a frame the pointer state becomes
 * calls on the pressed control, the dragged joystick and the focused field, which are held as Refs
 * from one frame to the next. Hit-testing measures against Input's screen size, drawing against
 * the size its caller passes.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// After the Input module (order 0), so a frame's pointer is read after it was applied.
ENGINE_MODULE(UiSystem, 5);

namespace {
// The newest UiSystem takes this over and its destructor puts back the one it replaced: with A and
// then B alive, destroying B makes A current again.
UiSystem* g_current = nullptr;
}  // namespace

// What a node hands its children while walking: where it sits and what its groups say.
struct UiNodeState {
  UiPlacement at;
  float alpha = 1;
  bool blocks = true;
};

UiSystem::UiSystem(Runtime& runtime) : _runtime(runtime), _previous(g_current) {
  g_current = this;
  _canvases.reserve(16);
  _sorted.reserve(16);
}

UiSystem::~UiSystem() {
  if (g_current == this) g_current = _previous;
}

UiSystem* UiSystem::Current() { return g_current; }

void UiSystem::OnPhase(FramePhase phase, Runtime&) {
  if (phase == FramePhase::PollInput) ProcessInput();
}

glm::vec2 UiSystem::screenSize() const { return {float(Input::screenWidth()), float(Input::screenHeight())}; }

void UiSystem::SetScreenSize(int width, int height) { Input::SetScreenSize(width, height); }

void UiSystem::RegisterCanvas(Canvas* canvas) {
  // A canvas listed twice would be walked and drawn twice, so a repeated call changes nothing and
  // the canvas keeps its first place.
  if (std::find(_canvases.begin(), _canvases.end(), canvas) == _canvases.end()) _canvases.push_back(canvas);
}

void UiSystem::UnregisterCanvas(Canvas* canvas) { std::erase(_canvases, canvas); }

const std::vector<Canvas*>& UiSystem::SortedRoots() const {
  _sorted.clear();
  // Only roots start a walk; a canvas below another is reached as an ordinary child, so listing it
  // here too would visit it twice.
  for (Canvas* c : _canvases)
    if (c->isActiveAndEnabled() && c->isRoot()) _sorted.push_back(c);
  // Insertion sort: stable (equal orders keep enabling order) and allocation-free.
  for (size_t i = 1; i < _sorted.size(); ++i)
    for (size_t j = i; j > 0 && _sorted[j - 1]->sortingOrder > _sorted[j]->sortingOrder; --j)
      std::swap(_sorted[j - 1], _sorted[j]);
  return _sorted;
}

template <class Visitor>
void UiSystem::WalkNode(const GameObject& object, const UiNodeState& parent, bool root, Visitor& visit) const {
  // Children are visited only from here, so an inactive object takes its whole subtree out of
  // drawing and hit-testing.
  if (!object.activeInHierarchy()) return;
  const RectTransform* rect = nullptr;
  const CanvasGroup* group = nullptr;
  for (const auto& c : object.components()) {
    if (!rect) rect = dynamic_cast<const RectTransform*>(c.get());
    if (!group) group = dynamic_cast<const CanvasGroup*>(c.get());
  }
  UiNodeState state = parent;
  // A root already holds the placement Walk took from its canvas. Other nodes are placed from the
  // parent's, and rect may be null here.
  if (!root) state.at = PlaceChild(parent.at, object, rect);
  if (group && group->enabled()) {
    // Alphas multiply down the tree: 0.5 inside 0.5 gives 0.25, and a value of 1.5 counts as 1.
    state.alpha *= std::clamp(group->alpha(), 0.0f, 1.0f);
    // Once an outer group stops blocking, no group inside it can turn blocking back on.
    state.blocks = state.blocks && group->blocksRaycasts;
  }
  // Visiting before descending puts a parent beneath its children and a later sibling over an
  // earlier one.
  visit(object, state);
  for (const Transform* child : object.transform()->children()) WalkNode(*child->gameObject(), state, false, visit);
}

template <class Visitor>
void UiSystem::Walk(glm::vec2 screenSize, Visitor& visit) const {
  for (const Canvas* canvas : SortedRoots()) {
    // A fresh state per root keeps one canvas's opacity and blocking from reaching the next.
    UiNodeState root;
    root.at = canvas->RootPlacement(screenSize);
    WalkNode(*canvas->gameObject(), root, true, visit);
  }
}

UiSystem::Hit UiSystem::Raycast(glm::vec2 screen) const {
  Hit hit;
  auto visit = [&](const GameObject& object, const UiNodeState& s) {
    if (!s.blocks) return;
    bool inside = false, tested = false;
    for (const auto& c : object.components()) {
      Graphic* g = dynamic_cast<Graphic*>(c.get());
      Joystick* j = g ? nullptr : dynamic_cast<Joystick*>(c.get());
      // A disabled graphic, or one with raycastTarget off, is looked through, so a target beneath
      // it can still be hit.
      if (!(g && g->enabled() && g->raycastTarget) && !(j && j->enabled())) continue;
      // The point test inverts a matrix, so it runs at most once per object, and not at all for an
      // object without a target.
      if (!tested) {
        inside = s.at.ContainsScreenPoint(screen);
        tested = true;
      }
      if (!inside) return;
      // Later in the walk is drawn later, hence on top: keep overwriting.
      hit = {const_cast<GameObject*>(&object), g, j, nullptr};
    }
  };
  Walk(screenSize(), visit);
  if (hit && !hit.joystick) {
    // The climb starts at the hit object itself, so pressing a label inside a button finds the
    // button. Disabled controls are passed over, but one that is not interactable is still
    // returned; callers must check IsInteractable.
    for (const Transform* t = hit.object->transform(); t; t = t->parent()) {
      const GameObject* go = t->gameObject();
      if (auto* s = go->GetComponent<Selectable>(); s && s->enabled()) {
        hit.selectable = s;
        break;
      }
      // Checked after the control on the same object, so a control on the root canvas counts but
      // nothing above it does.
      if (auto* c = go->GetComponent<Canvas>(); c && c->enabled() && c->isRoot()) break;
    }
  }
  return hit;
}

// Recurses up to the nearest enabled root canvas and places each level on the way back: for
// Canvas/Panel/Button, first the canvas, then Panel in it, then Button in Panel. Active state is
// not looked at, and out is untouched on false.
bool UiSystem::Locate(const GameObject& object, UiPlacement& out) const {
  if (auto* c = object.GetComponent<Canvas>(); c && c->enabled() && c->isRoot()) {
    out = c->RootPlacement(screenSize());
    return true;
  }
  const Transform* parent = object.transform()->parent();
  if (!parent) return false;
  UiPlacement above;
  if (!Locate(*parent->gameObject(), above)) return false;
  out = PlaceChild(above, object, object.GetComponent<RectTransform>());
  return true;
}

void UiSystem::ProcessInput() {
  const uint64_t frame = _runtime.time().frameCount;
  // _processedFrame starts at the largest uint64_t, so frame 0 is not mistaken for one already
  // handled.
  if (frame == _processedFrame) return;
  _processedFrame = frame;
  if (Input* input = Input::Current()) input->BeginFrame();  // in case we run first

  const glm::vec2 pos = Input::pointerPosition();
  const bool down = Input::pointerDown();
  const bool up = Input::pointerUp();

  if (down) {
    const Hit hit = Raycast(pos);
    // A press anywhere but on the focused field ends its edit, before the newly hit control hears
    // of the press.
    if (InputField* f = _focused.get(); f && hit.selectable != f) Focus(nullptr);
    if (hit.selectable && hit.selectable->IsInteractable() && !hit.selectable->TakesPresses()) {
      // Held (its popup still opening): the press is swallowed here.
    } else if (hit.selectable && hit.selectable->IsInteractable()) {
      _pressed = hit.selectable;
      hit.selectable->SetPressed(true);
      hit.selectable->OnPointerDown(pos);
    } else if (hit.joystick) {
      UiPlacement at;
      const float scale = Locate(*hit.object, at) ? at.scale().x : 1.0f;
      _joystick = hit.joystick;
      hit.joystick->BeginDrag(pos, scale);
    }
  } else {
    // The pressed control keeps getting drags even when the pointer has left its rectangle; no new
    // raycast is made until release.
    if (Selectable* s = _pressed.get()) {
      if (s->IsInteractable()) s->OnDrag(pos);
    }
    if (Joystick* j = _joystick.get()) j->Drag(pos);
  }

  // Released this frame, or the pointer is simply gone (a cancelled touch, a new runtime).
  if (up || !Input::pointerHeld()) {
    // Not an else of the press above: a press and release within one frame goes through both, so a
    // quick tap still clicks.
    if (Selectable* s = _pressed.get()) {
      // Cleared before the calls below, so pressed() is already null while they run.
      _pressed.reset();
      s->SetPressed(false);
      s->OnPointerUp(pos);
      // A click needs a true release, not a cancel, and a new raycast, since the pointer may have
      // moved or something may have covered the control since the press.
      if (up && !Input::pointerCanceled() && s->IsInteractable() && Raycast(pos).selectable == s) s->OnClick();
    }
    _pressed.reset();
    if (Joystick* j = _joystick.get()) j->EndDrag();
    _joystick.reset();
  }

  // Comes after the pointer, so a field focused by this frame's press or click gets this frame's
  // keys. The frame is noted before typing because ProcessTyping may end the edit.
  if (InputField* f = _focused.get()) {
    _typingFrame = frame;
    f->ProcessTyping();
  }
}

void UiSystem::Focus(InputField* field) {
  InputField* old = _focused.get();
  if (old == field) return;
  // Changed before either callback, so a Focus(nullptr) made inside EndEdit while focus is being
  // cleared returns at once instead of ending the edit again.
  _focused = field;
  if (old) old->EndEdit();
  if (field) field->BeginEdit();
}

Selectable* UiSystem::pressed() const { return _pressed.get(); }
InputField* UiSystem::focused() const { return _focused.get(); }
Joystick* UiSystem::draggingJoystick() const { return _joystick.get(); }

const UiDrawList* UiSystem::BuildUiDrawList(int screenW, int screenH) {
  _builder.Begin(_drawList);
  auto visit = [&](const GameObject& object, const UiNodeState& s) {
    const auto& components = object.components();
    // Controls first, so their tint reaches a graphic on the same object this frame.
    for (const auto& c : components)
      if (auto* sel = dynamic_cast<Selectable*>(c.get()); sel && sel->enabled()) sel->Refresh();
    // The same component order as in Raycast, where the last target on an object wins.
    for (const auto& c : components) {
      if (auto* g = dynamic_cast<Graphic*>(c.get())) {
        if (g->enabled()) g->Populate(_builder, s.at, s.alpha);
      } else if (auto* j = dynamic_cast<Joystick*>(c.get())) {
        if (j->enabled()) j->Populate(_builder, s.alpha);
      }
    }
  };
  Walk(glm::vec2(float(screenW), float(screenH)), visit);
  _builder.End();
  return &_drawList;
}

Button* UiSystem::FindButton(std::string_view path) {
  World* world = World::Current();
  GameObject* go = world ? world->Find(path) : nullptr;
  return go ? go->GetComponent<Button>() : nullptr;
}

namespace {
// A control a finger could press now at its centre: active, interactable and on top there.
bool TappableAt(const UiSystem& ui, const GameObject& go, glm::vec2& screen) {
  const Selectable* s = go.GetComponent<Selectable>();
  if (!s || !s->enabled() || !s->IsInteractable()) return false;
  UiPlacement at;
  if (!ui.Locate(go, at)) return false;
  screen = at.screenCenter();
  // The raycast must lead back to this control: a label of its own on top still counts, since
  // Raycast climbs from it, while a foreign cover does not. screen is already written even when
  // this is false.
  return ui.Raycast(screen).selectable == s;
}
}  // namespace

bool UiSystem::IsTappable(const GameObject& object) {
  UiSystem* ui = Current();
  glm::vec2 at;
  return ui && object.activeInHierarchy() && TappableAt(*ui, object, at);
}

bool UiSystem::TapPoint(std::string_view path, glm::vec2& screen) {
  UiSystem* ui = Current();
  World* world = World::Current();
  GameObject* go = world ? world->Find(path) : nullptr;
  return ui && go && go->activeInHierarchy() && TappableAt(*ui, *go, screen);
}

GameObject* UiSystem::FindTappable(std::string_view name, glm::vec2& screen) {
  UiSystem* ui = Current();
  if (!ui) return nullptr;
  GameObject* found = nullptr;
  auto visit = [&](const GameObject& object, const UiNodeState&) {
    // A local point, so a later match that cannot be tapped leaves the earlier match's screen
    // position alone.
    glm::vec2 at;
    // Later in the walk is drawn on top; the last match is the one a finger reaches.
    if (object.name() == name && TappableAt(*ui, object, at)) {
      found = const_cast<GameObject*>(&object);
      screen = at;
    }
  };
  ui->Walk(ui->screenSize(), visit);
  return found;
}

bool UiSystem::Tap(std::string_view path) {
  glm::vec2 at;
  if (!TapPoint(path, at)) return false;
  Input::InjectTap(0, at);
  return true;
}

}  // namespace engine
