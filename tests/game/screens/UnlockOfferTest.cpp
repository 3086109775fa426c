#include <gtest/gtest.h>

#include <string>

#include "game/ads/ADSShowManager.h"
#include "game/ads/AdsManager.h"
#include "game/profile/StoredKeys.h"
#include "game/profile/DataManager.h"
#include "game/screens/Cinemacine.h"
#include "game/screens/PanelShop.h"
#include "game/screens/Panel_UnlockSkin.h"
#include "tests/game/screens/ScreensFixture.h"
#include "tests/game/screens/TapAt.h"

namespace kelvora::test {
namespace {

using services::AdFormat;

const std::string kOffer = "Canvas/PanelUnlockSkin/Box/";

// The ways to a skin that go through a rewarded ad: the end-of-level offer and the shop's ad
// button. These need the ad layer's objects, which this fixture's Loading scene has.
class UnlockOfferTest : public ScreensFixture {
 protected:
  void SetUp() override {
    StoredKeys::SetText(StoredKeys::PLAYER_DATA, R"({"coinCollected":100,"skinUsed":0,"skinCollected":[0]})");
    BootToHome();
  }
  // As the end of a won level opens it: the home screen is gone for the race.
  void Offer(PlayerSkin skin) {
    holder().panelHome->SetActive(false);
    holder().panelUnlockSkin->OnShow([this] { ++closed; }, skin);
    rt.Frame();
  }
  bool Owns(PlayerSkin skin) { return DataManager::ins->playerData.CheckSkinCollected(skin); }
  bool Tap(const std::string& path) { return TapAt(rt, path); }
  int closed = 0;
};

TEST_F(UnlockOfferTest, OfferShowsTheSkinOnTheStageAndDeclineAppearsAfterTwoSecondsOfGameTime) {
  Offer(PlayerSkin::Skin_4);
  EXPECT_EQ(Cinemacine::ins->shownSkin(), PlayerSkin::Skin_4);
  EXPECT_TRUE(active(Cinemacine::ins->objFx));
  EXPECT_FALSE(Reachable(rt, kOffer + "BtnNoThanks"));
  rt.RunFor(1.9);
  EXPECT_FALSE(Reachable(rt, kOffer + "BtnNoThanks"));
  rt.RunFor(0.15);
  EXPECT_TRUE(Reachable(rt, kOffer + "BtnNoThanks"));
  ASSERT_TRUE(Tap(kOffer + "BtnNoThanks"));
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(active(holder().panelUnlockSkin));
  EXPECT_FALSE(active(Cinemacine::ins->objLayout));
  EXPECT_FALSE(Owns(PlayerSkin::Skin_4));
}

struct DeclineCase {
  const char* name;
  bool spam;
  float countAfter;
};

class DeclineTest : public UnlockOfferTest, public ::testing::WithParamInterface<DeclineCase> {};

TEST_P(DeclineTest, DecliningResetsTheAdPacingCounterOnlyWhenSpamIsOff) {
  const DeclineCase c = GetParam();
  AdsManager::Instance->isSpamAds = c.spam;
  ADSShowManager::ins->_countTime = 12;
  Offer(PlayerSkin::Skin_2);
  rt.RunFor(2.1);
  ADSShowManager::ins->_countTime = 12;
  ASSERT_TRUE(Tap(kOffer + "BtnNoThanks"));
  EXPECT_FLOAT_EQ(ADSShowManager::ins->_countTime, c.countAfter);
  EXPECT_EQ(closed, 1);
}

INSTANTIATE_TEST_SUITE_P(Spam, DeclineTest,
                         ::testing::Values(DeclineCase{"SpamOff", false, 0}, DeclineCase{"SpamOn", true, 12}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnlockOfferTest, OfferUnlocksOnlyWhenTheAdReportsItsReward) {
  Offer(PlayerSkin::Skin_6);
  ASSERT_TRUE(Tap(kOffer + "BtnUnLock"));
  ASSERT_EQ(fakes.ads->shows(AdFormat::Rewarded), 1);
  fakes.ads->Close(AdFormat::Rewarded);  // closed early: no reward
  rt.RunFrames(3);
  EXPECT_FALSE(Owns(PlayerSkin::Skin_6));
  EXPECT_TRUE(active(holder().panelUnlockSkin));
  EXPECT_EQ(closed, 0);

  rt.RunFor(2);  // the ad is loaded again
  ASSERT_TRUE(Tap(kOffer + "BtnUnLock"));
  ASSERT_EQ(fakes.ads->shows(AdFormat::Rewarded), 2);
  fakes.ads->WatchToEnd();
  rt.RunFrames(3);
  EXPECT_TRUE(Owns(PlayerSkin::Skin_6));
  EXPECT_EQ(DataManager::ins->playerData.skinUsed, PlayerSkin::Skin_6);
  EXPECT_NE(StoredKeys::GetText(StoredKeys::PLAYER_DATA).find("\"skinUsed\":6"), std::string::npos);
  EXPECT_FALSE(active(holder().panelUnlockSkin));
  EXPECT_FALSE(active(Cinemacine::ins->objLayout));
  EXPECT_EQ(closed, 1);
}

struct NoAdCase {
  const char* name;
  bool online;
  bool loaded;
};

class NoAdTest : public UnlockOfferTest, public ::testing::WithParamInterface<NoAdCase> {
 protected:
  void SetUp() override {
    fakes.ads->SetFill(AdFormat::Rewarded, GetParam().loaded);
    UnlockOfferTest::SetUp();
  }
};

TEST_P(NoAdTest, WithoutAnAdTheOffersButtonDoesNothing) {
  const NoAdCase c = GetParam();
  fakes.network->SetReachable(c.online);
  Offer(PlayerSkin::Skin_3);
  ASSERT_TRUE(Tap(kOffer + "BtnUnLock"));
  rt.RunFrames(2);
  EXPECT_EQ(fakes.ads->shows(AdFormat::Rewarded), 0) << c.name;
  EXPECT_TRUE(active(holder().panelUnlockSkin));
  EXPECT_FALSE(Owns(PlayerSkin::Skin_3));
  EXPECT_EQ(closed, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, NoAdTest,
                         ::testing::Values(NoAdCase{"Offline", false, true}, NoAdCase{"NotLoaded", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// (Offline, the network panel covers the shop and its ad button is drawn off as well.)
class NoRewardLoadedTest : public UnlockOfferTest {
 protected:
  void SetUp() override {
    fakes.ads->SetFill(AdFormat::Rewarded, false);
    UnlockOfferTest::SetUp();
  }
};

TEST_F(NoRewardLoadedTest, ShopAdButtonIsOffAndATapOnItShowsNothing) {
  ASSERT_TRUE(Tap("Canvas/PanelHome/BtnShop"));
  EXPECT_FALSE(Reachable(rt, "Canvas/PanelShop/BtnUnlockAds"));
  ASSERT_TRUE(Tap("Canvas/PanelShop/BtnUnlockAds"));
  rt.RunFrames(2);
  EXPECT_EQ(fakes.ads->shows(AdFormat::Rewarded), 0);
  EXPECT_FALSE(holder().panelShop->reelRunning());
}

TEST_F(UnlockOfferTest, ShopAdButtonStartsTheReelFreeOnceTheRewardIsEarned) {
  ASSERT_TRUE(Tap("Canvas/PanelHome/BtnShop"));
  ASSERT_TRUE(Reachable(rt, "Canvas/PanelShop/BtnUnlockAds"));
  EXPECT_FALSE(Reachable(rt, "Canvas/PanelShop/BtnUnlockCoin"));  // 100 coins
  ASSERT_TRUE(Tap("Canvas/PanelShop/BtnUnlockAds"));
  ASSERT_EQ(fakes.ads->shows(AdFormat::Rewarded), 1);
  EXPECT_FALSE(holder().panelShop->reelRunning());
  fakes.ads->WatchToEnd();
  rt.RunFrames(3);
  EXPECT_TRUE(holder().panelShop->reelRunning());
  rt.RunFor(2.4);
  EXPECT_FALSE(holder().panelShop->reelRunning());
  EXPECT_EQ(DataManager::ins->playerData.skinCollected.size(), 2u);
  EXPECT_EQ(DataManager::ins->playerData.coinCollected, 100);
}

}  // namespace
}  // namespace kelvora::test
