/*
 * Takes a popup from show to removal and keeps the manager's stack, backdrop and open and close
 * events in step with it. Show puts the popup on the stack and AnimateShow plays its clip; Hide
 * starts the hide clip, and Destroy removes the popup when that ends. Timed steps run as routines
 * that hold a Ref and test it, since the popup may be gone by then. isShowed turns false when
 * hiding starts, not when it ends, so a popup can be on the stack and no longer count as shown.
 */
#include "game/popups/BasePopup.h"

#include <algorithm>

#include "engine/core/Trace.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"

#include "game/popups/PopupManager.h"

namespace kelvora::PopupSystem {

ENGINE_COMPONENT(BasePopup);

namespace {
bool Contains(const PopupStack& stack, const BasePopup* popup) {
  return std::any_of(stack.begin(), stack.end(), [popup](const engine::Ref<BasePopup>& p) { return p.get() == popup; });
}

void TracePopup(std::string_view action, const engine::Component& popup) {
  if (auto r = engine::Trace::Begin("popup")) r.Str("action", action).Str("name", popup.name());
}

// Scale the panel grows from while its show clip plays (and shrinks to while hiding).
constexpr float kAnimatedScale = 0.85f;
}  // namespace

PopupStack* BasePopup::refStacks() {
  PopupManager* manager = PopupManager::Instance();
  return manager ? &manager->popupStacks : nullptr;
}

void BasePopup::Awake() {
  isShowed = false;
  animator = GetComponent<engine::Animator>();
  mTransform = transform();
  mSortOrder = transform()->GetSiblingIndex();
  // Called for its side effect: the manager is made here if none exists yet.
  PopupManager::Instance();
}

// For a popup already showing, the new callbacks and overlay flag are not stored; it replays its
// show clip and, when it is not on top, moves there.
void BasePopup::Show(Action showCompleted, bool overlayOthers, Action hideCompleted) {
  PopupStack* managed = refStacks();
  if (!managed) return;  // logged by the manager
  PopupStack& stack = *managed;
  if (isShowed) {
    Reshow();
    if (stack.size() >= 2 && stack.back() && stack.back()->SortOrder() != mSortOrder) {
      MoveElementToTopStack(stack, mSortOrder);
      // The move renumbers the popups above the backdrop; put it back under this one, the top.
      if (PopupManager* manager = PopupManager::Instance()) manager->ChangeTransparentOrder(mTransform.get(), true);
    }
    return;
  }
  showCompletedCallback = std::move(showCompleted);
  hideCompletedCallback = std::move(hideCompleted);
  overlay = overlayOthers;
  // Set before any wait, so a second Show during the wait takes the branch above instead of
  // scheduling another opening.
  isShowed = true;
  float wait = 0;
  // With a hide clip of 0.25 seconds on this popup and two entries on the stack, wait becomes 0.5.
  if (!overlay && !stack.empty()) ForceHideAllCurrent(wait);
  if (!Contains(stack, this)) stack.push_back(engine::Ref<BasePopup>(this));
  if (!stack.empty() && stack.back()) ChangeSortOrder(stack.back()->SortOrder() + 1);
  // There is no wait when overlaying, when the stack was empty or when this popup has no hide
  // clip; it then opens within this call.
  if (wait == 0) {
    AnimateShow();
    return;
  }
  engine::Ref<BasePopup> self(this);
  StartRoutine(RunMethod(wait, [self] {
    if (self) self->AnimateShow();
  }));
}

void BasePopup::Queue(Action action) {
  // Stored before the manager is asked, as the manager may call ActivePopup, which runs
  // InitAction, before it returns.
  InitAction = std::move(action);
  if (PopupManager* manager = PopupManager::Instance()) manager->OderPopup(this);
}

void BasePopup::ActivePopup() {
  if (InitAction) InitAction();
  Show(nullptr, true, nullptr);
}

// With a show clip, showCompletedCallback waits for OnShowFinish; without an animator or clip it
// runs here, ahead of the open event. Either way the open event goes out as the show starts, not
// when the clip ends.
void BasePopup::AnimateShow() {
  TakePresses(true);
  const float length = GetAnimationClipDuration(showAnimationClip);
  if (animator && !showAnimationClip.empty()) {
    // A clip name the controller lacks has length 0, so presses are not held, yet OnShowFinish
    // still runs through the routine.
    HoldPresses(length > 0);
    engine::Ref<BasePopup> self(this);
    StartRoutine(RunMethod(length, [self] {
      if (self) self->OnShowFinish();
    }));
    animator->Play(showAnimationClip);
    Animate(true, length);
  } else if (showCompletedCallback) {
    showCompletedCallback();
  }
  TracePopup("show", *this);
  if (PopupManager* manager = PopupManager::Instance()) {
    manager->ChangeTransparentOrder(mTransform.get(), true);
    manager->OnPopupOpen(this);
  }
}

// Also ends a Reshow. The callback is kept after the call, so a replay of the show clip runs it
// again.
void BasePopup::OnShowFinish() {
  HoldPresses(false);
  if (showCompletedCallback) showCompletedCallback();
}

void BasePopup::Reshow() {
  if (animator && !showAnimationClip.empty()) {
    animator->Play(showAnimationClip, 0);
    const float length = GetAnimationClipDuration(showAnimationClip);
    HoldPresses(length > 0);
    engine::Ref<BasePopup> self(this);
    StartRoutine(RunMethod(length, [self] {
      if (self) self->OnShowFinish();
    }));
    Animate(true, length);
  }
  if (PopupManager* manager = PopupManager::Instance()) manager->ChangeTransparentOrder(mTransform.get(), true);
}

// The isShowed test makes a second call do nothing, so a double click on close raises one close
// event.
void BasePopup::Hide() {
  if (!isShowed) return;
  isShowed = false;
  AnimateHide();
}

// The callback is stored even when the popup is already hiding; it then replaces the earlier one
// and runs from Destroy.
void BasePopup::Hide(Action hideCompleted) {
  hideCompletedCallback = std::move(hideCompleted);
  Hide();
}

void BasePopup::AnimateHide() {
  TracePopup("hide", *this);
  TakePresses(false);
  HoldPresses(false);
  // Listeners first: the manager opens the next queued popup at this moment.
  if (PopupManager* manager = PopupManager::Instance()) manager->OnPopupClose(this);
  if (animator && !hideAnimationClip.empty()) {
    animator->Play(hideAnimationClip);
    const float length = GetAnimationClipDuration(hideAnimationClip);
    Animate(false, length);
    engine::Ref<BasePopup> self(this);
    StartRoutine(RunMethod(length, [self] {
      // Shown again while its hide clip played: it stays.
      if (self && !self->isShowed) self->Destroy();
    }));
    return;
  }
  Destroy();
}

void BasePopup::Destroy() {
  // This popup's own entry: several popups may be ending their hide clips at once, and the top
  // entry need not be the one that finished.
  if (PopupStack* stack = refStacks())
    std::erase_if(*stack, [this](const engine::Ref<BasePopup>& p) { return p.get() == this; });
  // Taken into a local before the object is removed, so the call below does not depend on this
  // popup's members.
  Action done = std::move(hideCompletedCallback);
  engine::GameObject* object = gameObject();
  // The object is switched off below, so a repeated call skips detaching and destroying it again.
  if (object->activeSelf()) {
    // Out of the container at once, so the backdrop below is placed against the popups that
    // remain; the object itself goes at the end of the frame, as a click handler may still be
    // running on it.
    engine::Tween::KillAll(object);
    object->SetActive(false);
    transform()->SetParent(nullptr, false);
    object->world().Destroy(object);
  }
  // Runs once the popup is out of the container but before the backdrop is placed, so a popup
  // opened here is counted in that placing.
  if (done) done();
  if (PopupManager* manager = PopupManager::Instance()) {
    // With three children left, the backdrop and two popups, the backdrop gets index 1, between
    // the two.
    manager->ChangeTransparentOrder(nullptr, false);
    manager->ResetOrder();
  }
}

void BasePopup::ChangeSortOrder(int newSortOrder) {
  if (newSortOrder == -1) return;
  if (mTransform) mTransform->SetSiblingIndex(newSortOrder);
  mSortOrder = newSortOrder;
}

float BasePopup::GetAnimationClipDuration(const std::string& clip) const {
  if (!animator || clip.empty()) return 0;
  return animator->clipLength(clip);
}

// Both parameters are taken by value, so the routine's frame keeps its own copies for the whole
// wait.
engine::Routine BasePopup::RunMethod(float delay, Action action) {
  co_await engine::WaitForSecondsRealtime{delay};
  if (action) action();
}

// Each pass takes an entry off before hiding it, so the loop moves on even past a null entry or a
// popup whose Hide does nothing because it is already hiding.
void BasePopup::ForceHideAllCurrent(float& waitTime) {
  PopupStack* stack = refStacks();
  while (stack && !stack->empty()) {
    engine::Ref<BasePopup> top = stack->back();
    stack->pop_back();
    waitTime += GetAnimationClipDuration(hideAnimationClip);
    if (top) top->Hide();
  }
}

// Empties the manager's stack and refills the one passed in, which for Show is the same stack;
// null entries are dropped. With orders 1, 2, 3 from the bottom and order 2 asked for, the first
// keeps 1, the popup at 3 becomes 2 and the target becomes 3.
void BasePopup::MoveElementToTopStack(PopupStack& stack, int order) {
  PopupStack* managedStack = refStacks();
  if (!managedStack) return;
  PopupStack& managed = *managedStack;
  engine::Ref<BasePopup> target;
  PopupStack others;  // top first
  int lowest = 0;
  while (!managed.empty()) {
    engine::Ref<BasePopup> p = managed.back();
    managed.pop_back();
    if (!p) continue;
    if (p->SortOrder() == order) {
      target = p;
    } else {
      others.push_back(p);
      // Overwritten on each pass; popping runs from the top down, so the value left is that of the
      // bottom-most of the others.
      lowest = p->SortOrder();
    }
  }
  int next = lowest;
  while (!others.empty()) {
    engine::Ref<BasePopup> p = others.back();
    others.pop_back();
    p->ChangeSortOrder(next++);
    stack.push_back(p);
  }
  if (target) {
    target->ChangeSortOrder(next);
    stack.push_back(target);
  }
}

void BasePopup::TakePresses(bool take) {
  // Out of the pointer's way rather than switched off, so its buttons keep their colours.
  if (engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>()) group->blocksRaycasts = take;
}

void BasePopup::HoldPresses(bool hold) {
  if (engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>()) group->holdsPresses = hold;
}

void BasePopup::Animate(bool showing, float seconds) {
  engine::Transform* t = transform();
  engine::GameObject* object = gameObject();
  engine::Tween::KillAll(object);
  if (seconds <= 0) {
    t->setLocalScale(glm::vec3(1));
    return;
  }
  // A show starts from 0.85, while a hide starts from the current scale, so closing a half-open
  // popup does not make it jump.
  if (showing) t->setLocalScale(glm::vec3(kAnimatedScale));
  // Real time matches the wait in RunMethod, so the drawing and the end of the clip stay together
  // while the game is paused.
  engine::Tween::Scale(t, showing ? 1.0f : kAnimatedScale, seconds).SetRealTime().SetTarget(object);
  if (engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>()) {
    if (showing) group->setAlpha(0);
    engine::Tween::Fade(group, showing ? 1.0f : 0.0f, seconds).SetRealTime().SetTarget(object);
  }
}

}  // namespace kelvora::PopupSystem
