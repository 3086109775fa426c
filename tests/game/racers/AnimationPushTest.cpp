#include <gtest/gtest.h>

#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"

#include "game/racers/PlayerController.h"

namespace kelvora::test {
namespace {

// Sentinel written to "stage" before a push, to see the pushes that leave it alone.
constexpr int kUntouched = 42;

struct PushCase {
  const char* name;
  bool bot;
  CharacterStage stage;
  int expected;  // "stage" after the push
  bool booster = false;
  float yaw = 0;  // player: transRotate's local yaw; bot: the root's yaw
  float timeRun = 0;
};

// The player template standing in an empty scene (no level controller, so nothing but the
// animation push touches its animator) and a bare racer of lane 1.
class AnimationPush : public ::testing::TestWithParam<PushCase> {
 protected:
  engine::Runtime rt{{.headless = true, .seed = 1, .assetsDir = engine::DefaultAssetsDir()}};
  CharacterBase* player = nullptr;
  CharacterBase* bot = nullptr;

  void SetUp() override {
    ASSERT_TRUE(rt.world().LoadSceneFromJson("Main", R"({"name": "Main", "objects": [
        {"template": "racers/Player", "name": "Player"}]})"));
    // The shared racer model alone, as a bot's: the push rule without any bot behaviour.
    engine::GameObject* botObject = rt.world().CreateObject("Bot");
    engine::GameObject* skin = rt.world().CreateObject("Skin", botObject->transform());
    auto* botAnim = skin->AddComponent<engine::Animator>();
    botAnim->SetController("Racer");
    bot = botObject->AddComponent<CharacterBase>();
    bot->anim = botAnim;
    bot->idCharacter = 1;
    rt.RunFrames(2);
    player = rt.world().Find("Player")->GetComponent<CharacterBase>();
    ASSERT_TRUE(player && bot && player->anim && bot->anim);
  }

  // Sets the state as a crossing would and runs the frame whose end pushes it.
  int Push(CharacterBase* racer, CharacterStage stage) {
    racer->_stage = stage;
    racer->_oldstage = CharacterStage::None;
    racer->anim->SetInteger("stage", kUntouched);
    rt.Frame();
    return racer->anim->GetInteger("stage");
  }
};

TEST_P(AnimationPush, SendsTheStageValueOfTheState) {
  const PushCase& c = GetParam();
  CharacterBase* racer = c.bot ? bot : player;
  racer->isBooster = c.booster;
  racer->_timeRun = c.timeRun;
  if (c.bot)
    racer->transform()->setEulerAngles({0, c.yaw, 0});
  else
    racer->transRotate->setLocalEulerAngles({0, c.yaw, 0});
  EXPECT_EQ(Push(racer, c.stage), c.expected);
  EXPECT_EQ(racer->_oldstage, c.stage);
}

using S = CharacterStage;
INSTANTIATE_TEST_SUITE_P(
    Table, AnimationPush,
    ::testing::Values(PushCase{"Idle", false, S::Idle, 0}, PushCase{"Run0", false, S::Run0, 1},
                      PushCase{"Run0Boosted", false, S::Run0, 12, true}, PushCase{"Run1", false, S::Run1, 2},
                      PushCase{"Run1Boosted", false, S::Run1, 12, true}, PushCase{"Run2", false, S::Run2, 3},
                      PushCase{"Run2Boosted", false, S::Run2, 12, true}, PushCase{"Die", false, S::Die, 5},
                      PushCase{"Kick", false, S::Kick, 6}, PushCase{"IceMove", false, S::Ice_Move, 7},
                      PushCase{"Jump", false, S::Jump, 8}, PushCase{"Slide", false, S::Slide, 12},
                      PushCase{"LavaMoveLeavesItAlone", false, S::Lava_Move, kUntouched},
                      PushCase{"NoneLeavesItAlone", false, S::None, kUntouched},
                      // The player on an automatic ice crossing: facing back slides, otherwise it runs.
                      PushCase{"AutoIceFacingBack", false, S::Ice_Move_Auto, 7, false, 180},
                      PushCase{"AutoIceFacing90", false, S::Ice_Move_Auto, 7, true, 90},
                      PushCase{"AutoIceBoosted", false, S::Ice_Move_Auto, 12, true, 45},
                      PushCase{"AutoIceShortRun", false, S::Ice_Move_Auto, 1, false, 0, 0.5f},
                      PushCase{"AutoIceRun", false, S::Ice_Move_Auto, 2, false, 0, 4},
                      PushCase{"AutoIceLongRun", false, S::Ice_Move_Auto, 3, false, 0, 4.5f},
                      // A bot decides by its root's heading.
                      PushCase{"BotAutoIceForward", true, S::Ice_Move_Auto, 1, false, 45},
                      PushCase{"BotAutoIceBack", true, S::Ice_Move_Auto, 7, false, 200},
                      PushCase{"BotRun1", true, S::Run1, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimationPush, IdleAlsoSwitchesToTheIdleState) {
  player->anim->Play("Die");
  EXPECT_EQ(Push(player, S::Idle), 0);
  EXPECT_EQ(player->anim->currentStateName(), "Idle");
}

TEST_F(AnimationPush, PushesOnlyWhenTheStateChanged) {
  Push(player, S::Run1);
  player->anim->SetInteger("stage", kUntouched);
  player->_stage = S::Run1;  // the same state again
  rt.Frame();
  EXPECT_EQ(player->anim->GetInteger("stage"), kUntouched);
  player->_oldstage = S::None;  // forces the push, in this very frame
  rt.Frame();
  EXPECT_EQ(player->anim->GetInteger("stage"), 2);
}

}  // namespace
}  // namespace kelvora::test
