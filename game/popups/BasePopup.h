#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace kelvora::PopupSystem {

class BasePopup;
class PopupManager;

// The manager's open popups; back() is the top, the front-most one.
using PopupStack = std::vector<engine::Ref<BasePopup>>;

// A popup drawn on the popup manager's canvas: shown over (overlay) or in place of the popups
// already open, with a show clip and a hide clip played on its own animator, and removed when
// it has hidden (showing it again needs a new instance). Clip lengths come from the animator's
// controller, so the waits follow the authored clips; a popup without an animator or clips
// shows and hides at once. Every wait is real time, so popups work while the game is paused.
class BasePopup : public engine::Component {
 public:
  using Action = std::function<void()>;

  // Found at creation: the Animator on this object, if any.
  engine::Ref<engine::Animator> animator;
  // Clip names of the animator's controller; a state of the same name plays each.
  std::string showAnimationClip;
  std::string hideAnimationClip;
  bool isShowed = false;
  // This popup's sibling index under the manager's container.
  int mSortOrder = 0;
  engine::Ref<engine::Transform> mTransform;
  // Shown over the popups already open (true) or hiding them first (false).
  bool overlay = true;
  Action hideCompletedCallback;
  Action showCompletedCallback;
  // Runs before a queued popup opens.
  Action InitAction;

  static void reflect(engine::Reflector& r) {
    r.field("showAnimationClip", &BasePopup::showAnimationClip)
        .field("hideAnimationClip", &BasePopup::hideAnimationClip)
        .field("overlay", &BasePopup::overlay);
  }

  // The creation step.
  void Awake() override;

  void Show(Action showCompleted = nullptr, bool overlay = true, Action hideCompleted = nullptr);
  // Opens now when no popup is showing, else waits hidden in the manager's queue.
  void Queue(Action action);
  // Runs InitAction, then shows over what is open.
  void ActivePopup();
  // Replays the show clip of a popup already showing and puts the backdrop under it.
  void Reshow();
  virtual void Hide();
  void Hide(Action hideCompleted);
  void OnCloseClick() { Hide(); }

  bool IsShowed() const { return isShowed; }
  int SortOrder() const { return mSortOrder; }
  // Sets the sibling index and mSortOrder; -1 leaves both.
  void ChangeSortOrder(int newSortOrder);
  // Seconds of the named clip of this popup's controller; 0 with no animator, an empty name or
  // no such clip.
  float GetAnimationClipDuration(const std::string& clip) const;
  // Waits `delay` seconds of real time, then runs `action`. Static, so an action that removes the
  // popup leaves nothing of it to touch afterwards.
  static engine::Routine RunMethod(float delay, Action action);
  // Hides every open popup; adds this popup's hide clip length to waitTime for each.
  void ForceHideAllCurrent(float& waitTime);
  // Moves the popup of sort order `order` to the top of `stack`, renumbering the rest upward
  // from the lowest.
  void MoveElementToTopStack(PopupStack& stack, int order);

  // The manager's stack; null when there is no manager.
  PopupStack* refStacks();

 private:
  void AnimateShow();
  void OnShowFinish();
  void AnimateHide();
  // The end of hiding: off the stack, out of the container, the backdrop moved or hidden.
  void Destroy();
  // A hiding popup is on its way out: its controls take no presses and let them through.
  void TakePresses(bool take);
  // A popup takes no press until it has opened: under a finger that tapped twice to open it, a
  // button of its own must not fire while its show clip plays (the rating popup's RATE, with
  // five stars chosen, would send the player to the store).
  void HoldPresses(bool hold);
  // A show and a hide clip are drawn as a scale and fade of the panel over the clip's length.
  void Animate(bool showing, float seconds);
};

}  // namespace kelvora::PopupSystem
