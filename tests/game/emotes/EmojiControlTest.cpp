#include <algorithm>
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/render/Billboard.h"
#include "engine/runtime/Runtime.h"

#include "game/emotes/Emoji.h"
#include "game/emotes/EmojiControl.h"
#include "game/racers/CharacterEvent.h"
#include "game/racers/SnowHitManager.h"

#include "tests/game/animals/IslandLifeFixture.h"

namespace kelvora::test {
namespace {

class Emotes : public IslandLife {
 protected:
  void SetUp() override {
    IslandLife::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Emoji::ins);
    bot = bots[0];
    bubbles = bot->emojiControl.get();
    ASSERT_TRUE(bubbles);
  }
  // Until the racers' start emotes have come and gone.
  void WaitForClosedBubbles() {
    rt.RunFor(3);
    ASSERT_TRUE(game.RunUntil(
        [&] {
          for (CharacterBase* r : Racers())
            if (r->emojiControl->isShowingLeft || r->emojiControl->isShowingRight) return false;
          return true;
        },
        60 * 5));
    rt.RunFrames(2);  // the closing pictures' end-of-frame clean-up
  }
  std::vector<CharacterBase*> Racers() {
    std::vector<CharacterBase*> racers;
    rt.world().FindObjectsOfType<CharacterBase>(racers);
    return racers;
  }
  static bool Shown(const engine::Ref<engine::Transform>& bubble) { return bubble->gameObject()->activeSelf(); }
  // Shown and not shut: a closed bubble stays shown at scale 0 until the next emote hides it.
  static bool Open(const engine::Ref<engine::Transform>& bubble) { return Shown(bubble) && bubble->localScale().x > 0; }
  static int Pictures(const engine::Ref<engine::Transform>& root) {
    int n = 0;
    for (engine::Transform* child : root->children())
      n += child->gameObject()->GetComponent<engine::Billboard>() ? 1 : 0;
    return n;
  }
  std::vector<nlohmann::json> EmotesOf(int racer, double since) {
    std::vector<nlohmann::json> out;
    for (const nlohmann::json& e : Records("emote"))
      if (e["racer"] == racer && e["gt"].get<double>() >= since - 1e-6) out.push_back(e);
    return out;
  }

  AIPlayer* bot = nullptr;
  EmojiControl* bubbles = nullptr;
};

// The shipped scenes give every racer its two bubbles and its snow spray, the level its animal
// spawner, and the first scene the emote pictures with emotes switched on; each racer cheers
// once as the level starts.
TEST_F(Emotes, TheShippedSceneGivesEveryRacerBubblesAndSpray) {
  EXPECT_EQ(AnimalController::ins->gameObject()->sceneIndex(), 1) << "the spawner lives in the level scene";
  EXPECT_EQ(AnimalController::ins->gameObject()->name(), "AnimalSpawner");
  EXPECT_TRUE(Emoji::ins->isUseEmoji);
  EXPECT_EQ(Emoji::ins->gameObject()->sceneIndex(), 0) << "kept across scene loads";
  ASSERT_FALSE(Emoji::ins->emojiFun.empty());
  ASSERT_FALSE(Emoji::ins->emojiSad.empty());
  for (const auto* list : {&Emoji::ins->emojiFun, &Emoji::ins->emojiSad})
    for (const engine::TemplateRef& picture : *list) {
      ASSERT_TRUE(picture) << picture.name();
      EXPECT_TRUE(picture->prototype()->GetComponent<engine::Billboard>()) << picture.name();
    }

  const std::vector<CharacterBase*> racers = Racers();
  ASSERT_EQ(racers.size(), 4u);
  for (CharacterBase* racer : racers) {
    SCOPED_TRACE(racer->gameObject()->name());
    EmojiControl* e = racer->emojiControl.get();
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->transLeft && e->transRight && e->transRootLeft && e->transRootRight);
    EXPECT_TRUE(e->transRootLeft->IsChildOf(e->transLeft.get()));
    EXPECT_TRUE(e->transRootRight->IsChildOf(e->transRight.get()));
    SnowHitManager* spray = racer->GetComponent<SnowHitManager>();
    ASSERT_TRUE(spray);
    EXPECT_EQ(spray->character.get(), racer);
    EXPECT_EQ(spray->transParent.get(), racer->objSnow.get());
    EXPECT_TRUE(spray->objSnowHit && spray->transRoot && spray->transNeo);
  }
  EXPECT_EQ(player->emojiControl->transFollower.get(), player->charEvent->transHead.get())
      << "the player's bubbles follow the worn skin's head";

  rt.RunFor(3.5);
  for (CharacterBase* racer : racers) {
    const auto asked = EmotesOf(racer->idCharacter, 0);
    ASSERT_FALSE(asked.empty()) << "lane " << racer->idCharacter << " cheered at the start";
    EXPECT_TRUE(asked[0]["fun"].get<bool>());
    EXPECT_NE(asked[0]["side"], "dropped");
  }
}

// A bubble opens in 0.5 s, stays open timeShow seconds from the start of the opening, closes in
// 0.5 s and is free again 0.5 s after it began closing. The picture stays in its root until the
// racer's next emote clears it.
TEST_F(Emotes, ABubbleOpensStaysClosesAndItsPictureWaitsForTheNext) {
  WaitForClosedBubbles();
  const engine::TemplateRef* happy = Emoji::ins->GetFun();
  bubbles->ShowLeft(happy);
  EXPECT_TRUE(bubbles->isShowingLeft);
  EXPECT_TRUE(Shown(bubbles->transLeft));
  EXPECT_EQ(Pictures(bubbles->transRootLeft), 1);
  rt.RunFor(EmojiControl::kPopSeconds + 0.02);
  EXPECT_NEAR(bubbles->transLeft->localScale().x, EmojiControl::kOpenScale, 1e-4f);
  rt.RunFor(bubbles->timeShow - EmojiControl::kPopSeconds - 0.1);
  EXPECT_NEAR(bubbles->transLeft->localScale().x, EmojiControl::kOpenScale, 1e-4f) << "still open";
  rt.RunFor(0.1 + EmojiControl::kPopSeconds + 0.02);
  EXPECT_NEAR(bubbles->transLeft->localScale().x, 0, 1e-4f) << "closed";
  EXPECT_FALSE(bubbles->isShowingLeft);
  EXPECT_EQ(Pictures(bubbles->transRootLeft), 1) << "the picture waits for the next emote";

  bubbles->ShowRight(Emoji::ins->GetSad());
  rt.Frame();
  EXPECT_EQ(Pictures(bubbles->transRootLeft), 0);
  EXPECT_FALSE(Shown(bubbles->transLeft));
  EXPECT_EQ(Pictures(bubbles->transRootRight), 1);
  EXPECT_TRUE(Shown(bubbles->transRight));
}

// Two emotes asked for in the same frame: the first is shown, the second dropped, whichever side
// each would take.
struct TwoEmotes {
  const char* name;
  bool firstLeft, secondLeft;
};

class SameFrame : public Emotes, public ::testing::WithParamInterface<TwoEmotes> {};

TEST_P(SameFrame, TheFirstIsShownTheSecondDropped) {
  WaitForClosedBubbles();
  const TwoEmotes& c = GetParam();
  auto show = [&](bool left, const engine::TemplateRef* picture) {
    if (left)
      bubbles->ShowLeft(picture);
    else
      bubbles->ShowRight(picture);
  };
  show(c.firstLeft, Emoji::ins->GetFun());
  show(c.secondLeft, Emoji::ins->GetSad());
  rt.Frame();
  EXPECT_EQ(Shown(bubbles->transLeft), c.firstLeft);
  EXPECT_EQ(Shown(bubbles->transRight), !c.firstLeft);
  EXPECT_EQ(Pictures(bubbles->transRootLeft) + Pictures(bubbles->transRootRight), 1);
  EXPECT_EQ(c.firstLeft ? bubbles->isShowingLeft : bubbles->isShowingRight, true);
  EXPECT_EQ(c.firstLeft ? bubbles->isShowingRight : bubbles->isShowingLeft, false);
}

INSTANTIATE_TEST_SUITE_P(Cases, SameFrame,
                         ::testing::Values(TwoEmotes{"LeftThenRight", true, false},
                                           TwoEmotes{"RightThenLeft", false, true},
                                           TwoEmotes{"LeftThenLeft", true, true},
                                           TwoEmotes{"RightThenRight", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Emotes, ShowEmojiTracesTheSideAndTheDrop) {
  WaitForClosedBubbles();
  const double since = rt.time().time;
  bubbles->ShowEmoji(true, false);
  bubbles->ShowEmoji(false, false);
  const auto asked = EmotesOf(bot->idCharacter, since);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0]["fun"], true);
  EXPECT_EQ(asked[0]["side"], bubbles->isShowingLeft ? "left" : "right");
  EXPECT_EQ(asked[1]["fun"], false);
  EXPECT_EQ(asked[1]["side"], "dropped");
}

// With emotes switched off nothing is shown or traced, and not a single random number is drawn,
// so the rest of the game's draws stay as they were.
TEST_F(Emotes, SwitchedOffShowNothingAndDrawNoRandomNumbers) {
  WaitForClosedBubbles();
  Emoji::ins->isUseEmoji = false;
  const double since = rt.time().time;
  const engine::Random before = engine::Random::Global();
  bubbles->ShowEmoji(true, false);
  bubbles->ShowEmoji(false, true);
  engine::Random expected = before;
  EXPECT_EQ(engine::Random::Global().Next(), expected.Next()) << "no draw was made";
  EXPECT_FALSE(bubbles->isShowingLeft || bubbles->isShowingRight);
  EXPECT_FALSE(Open(bubbles->transLeft) || Open(bubbles->transRight));
  EXPECT_TRUE(EmotesOf(bot->idCharacter, since).empty());
}

// The holder follows the worn skin's head wherever the racer goes.
// The bubbles follow the head across the island and keep above the racer's name, so an open
// bubble never covers it: standing, and knocked down with the head on the snow.
TEST_F(Emotes, TheBubblesFollowTheHeadAndNeverCoverTheName) {
  EmojiControl* holder = player->emojiControl.get();
  ASSERT_TRUE(holder->transFollower && player->txtName);
  Teleport(*player, {4, 0, 6});
  rt.Frame();
  // Within a few millimetres: the skin's poser may still nod the head after the holder moved.
  const glm::vec3 at = holder->transform()->position(), head = holder->transFollower->position();
  EXPECT_LT(glm::distance(glm::vec2(at.x, at.z), glm::vec2(head.x, head.z)), 0.01f);
  EXPECT_GT(at.y, 1) << "above the racer's head";

  WaitForClosedBubbles();
  if (HasFatalFailure()) return;
  // The name's line reaches half an em and its outline above the label's centre.
  const auto nameTop = [](const CharacterBase& r) {
    return r.txtName->transform()->position().y + r.txtName->size * (0.6f + r.txtName->outlineWidth);
  };
  const auto bubbleBottom = [](const EmojiControl& e, const engine::Ref<engine::Transform>& side) {
    float lowest = side->position().y;
    for (engine::Transform* child : (side == e.transLeft ? e.transRootLeft : e.transRootRight)->children())
      if (const auto* picture = child->gameObject()->GetComponent<engine::Billboard>())
        lowest = std::min(lowest, child->position().y - picture->pivot.y * picture->size * side->localScale().y);
    return lowest;
  };
  for (bool down : {false, true}) {
    for (CharacterBase* racer : Racers()) {
      if (down)
        racer->GetHit(racer->transform(), false);
      else
        racer->emojiControl->ShowEmoji(true, false);
    }
    rt.RunFor(EmojiControl::kPopSeconds + 0.2f);  // open, and a knocked-down head on the snow
    for (CharacterBase* racer : Racers()) {
      const EmojiControl& e = *racer->emojiControl;
      for (const engine::Ref<engine::Transform>& side : {e.transLeft, e.transRight}) {
        if (!Open(side)) continue;
        EXPECT_GT(bubbleBottom(e, side), nameTop(*racer))
            << racer->gameObject()->name() << (down ? " knocked down" : " standing") << ": the bubble covers the name";
      }
    }
    WaitForClosedBubbles();
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace kelvora::test
