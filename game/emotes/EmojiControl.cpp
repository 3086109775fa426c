/*
 * Keeps the holder above the racer's head and name label and runs its emotes. ShowEmoji picks a
 * picture and a side; Show drops the request while either showing flag is up, else clears both
 * sides, puts a pooled picture under the chosen root and starts ie_Show, which holds that side's
 * flag until the bubble has closed. The picture then stays under its root until the next CloseAll.
 */
#include "game/emotes/EmojiControl.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

#include "game/emotes/Emoji.h"
#include "game/foundation/SimplePool.h"
#include "game/foundation/Yielders.h"
#include "game/racers/CharacterBase.h"

namespace kelvora {

ENGINE_COMPONENT(EmojiControl);

void EmojiControl::Awake() {
  _racer = gameObject()->GetComponentInParent<CharacterBase>();
  // A bubble holds one picture at a time; its list and the waits are made now, not at the
  // racer's first emote in a race.
  for (engine::Transform* root : {transRootLeft.get(), transRootRight.get()})
    if (root) root->ReserveChildren(1);
  Yielders::Get(timeShow);
  Yielders::Get(kPopSeconds);
}

void EmojiControl::LateUpdate() {
  engine::Transform* head = transFollower.get();
  engine::Transform* name = transAbove.get();
  if (!head && !name) return;
  glm::vec3 at = head ? head->position() : transform()->position();
  // Without a head, x and z stay as they are and the label sets the height. With the label at 2.0
  // and clearance 0.45, a head at 1.2 gives 2.45 and one at 2.6 keeps 2.6.
  if (name) at.y = std::max(head ? at.y : 0.0f, name->position().y + clearance);
  if (at != transform()->position()) transform()->setPosition(at);
}

void EmojiControl::ShowEmoji(bool isFun, bool isLock) {
  (void)isLock;
  const Emoji* emoji = Emoji::ins.get();
  if (!emoji || !emoji->isUseEmoji) return;
  // 0 to 49 goes left, 50 to 99 right: even odds. Both draws are made even when the emote is then
  // dropped.
  const int a = engine::Random::Global().Range(0, 99);
  const engine::TemplateRef* picture = isFun ? emoji->GetFun() : emoji->GetSad();
  const bool left = a <= 49;
  // Comes before Show, whose routine raises the flags read here.
  Record(isFun, isShowingLeft || isShowingRight ? "dropped" : left ? "left" : "right");
  if (left)
    ShowLeft(picture);
  else
    ShowRight(picture);
}

void EmojiControl::ShowLeft(const engine::TemplateRef* emoji) { Show(emoji, true); }
void EmojiControl::ShowRight(const engine::TemplateRef* emoji) { Show(emoji, false); }

// Leaves the showing flags and a running ie_Show alone, so after a call in mid-show new emotes are
// still dropped until that routine ends.
void EmojiControl::CloseAll() {
  for (engine::Transform* bubble : {transLeft.get(), transRight.get()})
    if (bubble) bubble->setLocalScale(glm::vec3(0));
  // The old pictures go back to their pools rather than being destroyed, so an emote reuses one
  // instead of building a picture anew every time.
  for (engine::Transform* root : {transRootLeft.get(), transRootRight.get()}) {
    if (!root) continue;
    // Runs backwards because detaching a child shortens the list.
    for (int i = root->childCount() - 1; i >= 0; --i) {
      engine::GameObject* picture = root->GetChild(i)->gameObject();
      picture->transform()->SetParent(nullptr);
      SimplePool::Despawn(picture);
    }
  }
  for (engine::Transform* bubble : {transLeft.get(), transRight.get()})
    if (bubble) bubble->gameObject()->SetActive(false);
}

void EmojiControl::Show(const engine::TemplateRef* emoji, bool left) {
  if (isShowingLeft || isShowingRight) return;  // one bubble at a time: this one is dropped
  CloseAll();
  engine::Transform* root = left ? transRootLeft.get() : transRootRight.get();
  engine::Transform* bubble = left ? transLeft.get() : transRight.get();
  if (!root || !bubble) {
    engine::Log::Error("emote holder '" + gameObject()->name() + "': EmojiControl needs transLeft, transRight, " +
                       "transRootLeft and transRootRight; no emote shown");
    return;
  }
  if (!emoji || !*emoji) {
    engine::Log::Error("emote holder '" + gameObject()->name() + "': the emote list is empty or names no template (" +
                       (emoji ? emoji->name() : std::string("none")) + "); no emote shown");
    return;
  }
  engine::GameObject* picture = SimplePool::Spawn(*emoji, root->position(), root->rotation());
  if (!picture) return;
  engine::Transform* t = picture->transform();
  // A reused picture may carry the pose and size of its last use, so they are set afresh; anchors
  // from 0 to 1 with no offset stretch it over the root.
  t->SetParent(root, false);
  t->setLocalPosition(glm::vec3(0));
  t->setLocalRotation(glm::quat(1, 0, 0, 0));
  if (auto* rect = picture->GetComponent<engine::RectTransform>()) {
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->anchoredPosition = {0, 0};
    rect->sizeDelta = {0, 0};
  }
  t->setLocalScale(glm::vec3(1));
  if (left)
    i_ShowLeft = StartRoutine(ie_Show(true));
  else
    i_ShowRight = StartRoutine(ie_Show(false));
}

// With timeShow 3 the bubble grows until 0.5 s, starts to shrink at 3 s and frees the racer for a
// new emote at 3.5 s.
engine::Routine EmojiControl::ie_Show(bool left) {
  bool& showing = left ? isShowingLeft : isShowingRight;
  engine::Transform* bubble = left ? transLeft.get() : transRight.get();
  showing = true;
  bubble->gameObject()->SetActive(true);
  engine::Tween::Scale(bubble, kOpenScale, kPopSeconds);
  co_await Yielders::Get(timeShow);
  // Looked up again because the bubble may be gone after the wait.
  if (engine::Transform* b = left ? transLeft.get() : transRight.get()) engine::Tween::Scale(b, 0, kPopSeconds);
  co_await Yielders::Get(kPopSeconds);
  showing = false;
}

void EmojiControl::Record(bool isFun, const char* side) const {
  auto r = engine::Trace::Begin("emote");
  if (!r) return;
  r.Int("racer", _racer ? _racer->idCharacter : -1).Bool("fun", isFun).Str("side", side);
}

}  // namespace kelvora
