#include <algorithm>
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"

#include "game/ads/ADSShowManager.h"
#include "game/ads/AdsManager.h"
#include "game/foundation/StoredKeys.h"
#include "game/level/GameManager.h"
#include "game/profile/DataManager.h"
#include "game/racers/CharacterBase.h"
#include "game/screens/SwitchScene.h"

#include "tests/support/SmallLevelScreensFixture.h"
#include "tests/support/TapControl.h"

namespace kelvora::test {
namespace {

using services::AdFormat;

class EndGameTest : public SmallLevelScreensFixture {
 protected:
  // Plays level `level` up to its end: boots, starts the race by the start button.
  void StartRace(int level, const std::string& extra = "") {
    StoredKeys::SetInt(StoredKeys::LEVEL, level);
    BootToHome(extra);
    ASSERT_TRUE(TapControl("Canvas/PanelHome/BtnStart"));
  }
  CharacterBase* Racer(const char* name) {
    engine::GameObject* go = rt.world().Find(name);
    return go ? go->GetComponent<CharacterBase>() : nullptr;
  }
  void Finish(int id) { GameManager::ins->SetEndGame(id, Racer(id == 0 ? "Player" : "Bot")); }
  int EventCount(const std::string& name) const {
    int n = 0;
    for (const auto& e : fakes.analytics->events) n += e.name == name ? 1 : 0;
    return n;
  }
  bool Switching() { return SwitchScene::ins->canvas->blocksRaycasts; }
  bool Offered() { return active(holder().panelUnlockSkin); }
};

struct WinCase {
  int level;  // index played
  bool ownsAll;
  bool offers;  // the skin offer opens
};

class WinTest : public EndGameTest, public ::testing::WithParamInterface<WinCase> {};

TEST_P(WinTest, StoresTheNextLevelLogsTheWinAndOffersASkinAfterOddNewIndices) {
  const WinCase c = GetParam();
  StartRace(c.level);
  std::vector<PlayerSkin>& owned = DataManager::ins->playerData.skinCollected;
  if (c.ownsAll)
    for (int s = 1; s < kPlayerSkinCount; ++s) owned.push_back(PlayerSkin(s));

  Finish(0);
  EXPECT_EQ(StoredKeys::GetInt(StoredKeys::LEVEL), c.level + 1);
  EXPECT_EQ(GameManager::ins->level, c.level + 1);
  EXPECT_EQ(EventCount("win_level_" + std::string(c.level + 1 < 10 ? "00" : "0") + std::to_string(c.level + 1)), 1);
  EXPECT_EQ(Offered(), c.offers);
  EXPECT_EQ(Switching(), !c.offers);  // no offer: the scene switch starts at once

  if (c.offers) {
    const PlayerSkin offered = holder().panelUnlockSkin->skinId;
    EXPECT_EQ(std::count(owned.begin(), owned.end(), offered), 0) << "offered skin " << int(offered) << " is owned";
    // Taken or declined, closing the offer runs the switch; the decline button comes after 2 s.
    EXPECT_FALSE(TapControl("Canvas/PanelUnlockSkin/Box/BtnNoThanks"));
    rt.RunFor(2.05);
    ASSERT_TRUE(TapControl("Canvas/PanelUnlockSkin/Box/BtnNoThanks"));
    EXPECT_FALSE(Offered());
    EXPECT_TRUE(Switching());
  }
  const engine::ObjectId played = GameManager::ins.id();
  rt.RunFor(0.8);
  EXPECT_NE(GameManager::ins.id(), played);  // "Main" was loaded anew
  EXPECT_EQ(GameManager::ins->level, c.level + 1);
  EXPECT_TRUE(active(holder().panelHome));
  EXPECT_FALSE(Switching());
}

INSTANTIATE_TEST_SUITE_P(Levels, WinTest,
                         ::testing::Values(WinCase{0, false, true}, WinCase{1, false, false}, WinCase{2, false, true},
                                           WinCase{9, false, false}, WinCase{0, true, false}),
                         [](const auto& info) {
                           return "Level" + std::to_string(info.param.level) + (info.param.ownsAll ? "OwningAll" : "");
                         });

TEST_F(EndGameTest, LossFliesTheCameraToTheWinnerPosesItAndReloadsTwoSecondsLater) {
  StartRace(3);
  CharacterBase* bot = Racer("Bot");
  ASSERT_TRUE(bot && bot->transCam && bot->anim);
  engine::Camera* camera = engine::Camera::main();
  ASSERT_TRUE(camera);
  // The camera point looks somewhere the camera does not yet.
  bot->transCam->setRotation(engine::EulerToQuat({15, 30, 0}));
  const glm::vec3 target = bot->transCam->position();
  const glm::quat pointTurn = bot->transCam->rotation();
  ASSERT_GT(glm::distance(camera->transform()->rotation() * glm::vec3(0, 0, 1), pointTurn * glm::vec3(0, 0, 1)), 0.1f);

  Finish(1);
  EXPECT_FALSE(GameManager::ins->isGamePlaying);
  EXPECT_EQ(camera->transform()->parent(), nullptr);
  rt.RunFor(1.4);
  EXPECT_GT(glm::distance(camera->transform()->position(), target), 1e-3f);
  EXPECT_NE(bot->anim->GetInteger("stage"), PanelEndGame::kLossPoseStage);

  rt.RunFor(0.15);  // the move ends at 1.5 s
  EXPECT_LT(glm::distance(camera->transform()->position(), target), 1e-3f);
  // It has turned as the camera point looks.
  EXPECT_LT(glm::distance(camera->transform()->rotation() * glm::vec3(0, 0, 1), pointTurn * glm::vec3(0, 0, 1)), 1e-4f);
  EXPECT_EQ(bot->anim->GetInteger("stage"), PanelEndGame::kLossPoseStage);
  EXPECT_NEAR(bot->anim->transform()->eulerAngles().y, 180.0f, 1e-3f);

  rt.RunFor(1.9);
  EXPECT_FALSE(Switching());
  rt.RunFor(0.15);
  EXPECT_TRUE(Switching());
  rt.RunFor(0.8);
  EXPECT_TRUE(active(holder().panelHome));
  EXPECT_EQ(StoredKeys::GetInt(StoredKeys::LEVEL), 3);  // a loss passes nothing
  for (const auto& e : fakes.analytics->events) EXPECT_EQ(e.name.rfind("win_level_", 0), std::string::npos) << e.name;
}

// The ad notice after a level: only without the spam flag, with an interstitial loaded, and when
// the interstitial is due within 3 s ("inter_time" 25: 22.5 s since the last one is enough).
struct NoticeCase {
  const char* name;
  bool spam;
  bool loaded;
  float timeInter;
  bool shown;
};

class AdNoticeTest : public EndGameTest, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(AdNoticeTest, RaisesTheNoticeWhenAnInterstitialIsLoadedAndDue) {
  const NoticeCase c = GetParam();
  fakes.ads->SetFill(AdFormat::Interstitial, c.loaded);
  // The notice panel itself comes with the settings and ad panels; a plain object stands in.
  StartRace(1, R"({"name": "AdsPopup", "components": [{"type": "DontDestroy"}]})");
  holder().panelAdsPopup = rt.world().Find("AdsPopup");
  ASSERT_TRUE(holder().panelAdsPopup);
  holder().panelAdsPopup->SetActive(false);
  StoredKeys::SetInt(StoredKeys::INTER_TIME, 25);
  AdsManager::Instance->isSpamAds = c.spam;
  AdsManager::Instance->_timeInter = c.timeInter;
  ADSShowManager::ins->_countTime = 7;

  Finish(0);  // a win at index 1: no skin offer
  EXPECT_EQ(active(holder().panelAdsPopup), c.shown) << c.name;
  EXPECT_FLOAT_EQ(ADSShowManager::ins->_countTime, c.spam ? 7.0f : 0.0f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, AdNoticeTest,
                         ::testing::Values(NoticeCase{"DueInThreeSeconds", false, true, 22.5f, true},
                                           NoticeCase{"NotYetDue", false, true, 21.9f, false},
                                           NoticeCase{"NothingLoaded", false, false, 40.0f, false},
                                           NoticeCase{"SpamFlag", true, true, 40.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelvora::test
