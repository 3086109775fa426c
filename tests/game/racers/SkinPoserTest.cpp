#include <algorithm>
#include <gtest/gtest.h>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"

#include "game/racers/SkinPoser.h"

namespace kelvora {
namespace {

// Every skin model, posed by the real racer controller through its SkinPoser, headless.
class SkinPoserTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    const engine::Template* t = rt.world().LoadTemplate("skins/Skin_" + std::to_string(GetParam()));
    ASSERT_NE(t, nullptr);
    skin = rt.world().Instantiate(*t);
    ASSERT_NE(skin->GetComponent<SkinPoser>(), nullptr) << "every skin template carries a poser";
    animator = skin->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    rt.RunFrames(2);
    for (const char* part : {"LegL", "LegR", "ArmL", "ArmR", "Body", "Head", "HeadAnchor"}) {
      ASSERT_NE(Part(part), nullptr) << part;
    }
    const engine::Transform* rest = t->prototype()->transform();
    restHead = rest->Find("Head")->localPosition();
    const engine::Transform* leg = rest->Find("LegL");
    restHipToBody = glm::distance(leg->localPosition() + glm::vec3(0, 0.5f * leg->localScale().y, 0),
                                  rest->Find("Body")->localPosition());
  }
  engine::Transform* Part(const char* name) const { return skin->transform()->Find(name); }
  // Pitch of a part's down axis in the skin's frame: positive when its lower end points ahead (+z).
  float Reach(const char* name) const {
    const glm::vec3 down = Part(name)->localRotation() * glm::vec3(0, -1, 0);
    return glm::degrees(std::atan2(down.z, -down.y));
  }
  engine::Runtime rt{{.headless = true, .seed = 1, .assetsDir = engine::DefaultAssetsDir()}};
  engine::GameObject* skin = nullptr;
  engine::Animator* animator = nullptr;
  glm::vec3 restHead{0};
  float restHipToBody = 0;  // from the top of the left leg to the body's centre, as authored
};

TEST_P(SkinPoserTest, RunningSwingsLegsAndArmsInOppositionAndLeansIn) {
  animator->SetInteger("stage", 2);  // the racers' "run fast"
  rt.RunFrames(20);                  // through the blend into the run
  float legMin = 0, legMax = 0;
  float highestBody = -1e9f, lowestBody = 1e9f;
  for (int i = 0; i < 40; ++i) {  // over a whole stride
    rt.Frame();
    const float l = Reach("LegL"), r = Reach("LegR");
    legMin = std::min(legMin, l);
    legMax = std::max(legMax, l);
    EXPECT_NEAR(l, -r, 1.0f) << "legs mirror each other";
    // Against the left leg (the lean tips both arms forward a little, so only at full stride).
    if (std::abs(l) > 20) {
      EXPECT_LT(Reach("ArmL") * l, 0.0f) << "the left arm swings against the left leg";
    }
    const float y = Part("Body")->localPosition().y;
    highestBody = std::max(highestBody, y);
    lowestBody = std::min(lowestBody, y);
  }
  EXPECT_GT(legMax, 25) << "the left foot reaches well ahead";
  EXPECT_LT(legMin, -25) << "and well behind";
  EXPECT_GT(highestBody - lowestBody, 0.02f) << "the body bobs";
  EXPECT_GT(Part("Head")->localPosition().z, restHead.z + 0.03f) << "leaning into the run, the head is ahead";
  // The legs turn about their tops, which stay joined to the body however it leans and bobs.
  auto top = [&](const char* name) {
    const engine::Transform* leg = Part(name);
    return leg->localPosition() + leg->localRotation() * glm::vec3(0, 0.5f * leg->localScale().y, 0);
  };
  for (int i = 0; i < 20; ++i) {
    rt.Frame();
    EXPECT_NEAR(top("LegL").y, top("LegR").y, 1e-4f);
    EXPECT_NEAR(glm::distance(top("LegL"), Part("Body")->localPosition()), restHipToBody, 0.05f);
  }
}

TEST_P(SkinPoserTest, KnockedDownItLiesOnItsBackAndTheEmoteAnchorGoesWithTheHead) {
  animator->SetInteger("stage", 5);
  rt.RunFor(1.0);
  const glm::vec3 head = Part("Head")->localPosition();
  EXPECT_LT(head.y, 0.45f) << "the head is down near the ground";
  EXPECT_LT(head.z, -0.7f) << "behind the feet: fallen backward";
  EXPECT_NEAR(glm::distance(Part("HeadAnchor")->localPosition(), head), glm::distance(glm::vec3(0, 1.55f, 0), restHead),
              0.05f)
      << "the anchor keeps its place over the head";

  animator->SetInteger("stage", 0);  // back on its feet
  rt.RunFor(1.0);
  EXPECT_NEAR(Part("Head")->localPosition().y, restHead.y, 0.06f);
  EXPECT_NEAR(Part("Head")->localPosition().z, restHead.z, 0.06f);
}

TEST_P(SkinPoserTest, TheKickWhipsTheRightLegForwardAtItsEvent) {
  animator->SetInteger("stage", 6);
  float windUp = 0, through = 0;
  for (int i = 0; i < 54; ++i) {  // 0.9 s clip
    rt.Frame();
    if (animator->pose().phase < 0.3f) windUp = std::min(windUp, Reach("LegR"));
    through = std::max(through, Reach("LegR"));
  }
  EXPECT_LT(windUp, -20) << "drawn back first";
  EXPECT_GT(through, 45) << "then kicked well forward";
  EXPECT_LT(std::abs(Reach("LegL")), 15) << "standing on the left";
}

INSTANTIATE_TEST_SUITE_P(EverySkin, SkinPoserTest, ::testing::Range(0, 8));

TEST(SkinPoserRigTest, OnLavaTheArmsGoWideAndTheFeetKeepPaddling) {
  engine::AnimatorPose idle;
  idle.name = "idle";
  float paddle = 0;
  for (float t = 0; t < 1; t += 0.05f) {
    const SkinPoser::Rig r = SkinPoser::Evaluate(idle, true, t);
    EXPECT_LT(r.armRoll[0], -45) << "left arm out to the left";
    EXPECT_GT(r.armRoll[1], 45);
    paddle = std::max(paddle, std::abs(r.legPitch[0]));
  }
  EXPECT_GT(paddle, 15);
  const SkinPoser::Rig rest = SkinPoser::Evaluate({}, false, 0.5f);
  EXPECT_EQ(rest.lean, 0);
  EXPECT_EQ(rest.legPitch[0], 0);
}

}  // namespace
}  // namespace kelvora
