/*
 * Launches the game on a stored profile with 100 coins and skin 0, plays it through taps, game
 * time and the fake ad service, and reads the outcome from the profile, the panels and the count
 * of ads shown. SetUp hands Launch a callback that reads rewardLoaded, so a derived fixture sets
 * that flag before it calls the base SetUp. Offer opens the panel directly and counts its closing
 * callback in closed. Where an ad does show, the test ends it with Close or WatchToEnd and runs a
 * few frames before it checks what the game made of it.
 */
#include <gtest/gtest.h>
#include <string>

#include "game/ads/ADSShowManager.h"
#include "game/ads/AdsManager.h"
#include "game/foundation/StoredKeys.h"
#include "game/level/GameManager.h"
#include "game/profile/DataManager.h"
#include "game/racers/PlayerController.h"
#include "game/screens/Cinemacine.h"
#include "game/screens/PanelShop.h"
#include "game/screens/Panel_UnlockSkin.h"

#include "tests/support/ShippedGameFixture.h"

namespace kelvora::test {
namespace {

using services::AdFormat;

const std::string kOffer = "Canvas/PanelUnlockSkin/Box/";

// The ways to a skin that go through a rewarded ad: the end-of-level offer and the shop's ad
// button, on the shipped scenes with a rewarded ad the fake mediation service fills.
class UnlockOfferTest : public ShippedGameFixture {
 protected:
  void SetUp() override {
    Launch([this] {
      if (!rewardLoaded) game->fakes.ads->SetFill(AdFormat::Rewarded, false);
      StoreProfile(R"({"coinCollected":100,"skinUsed":0,"skinCollected":[0]})");
    });
  }
  // As the end of a won level opens it: the home screen is gone for the race.
  void Offer(PlayerSkin skin) {
    holder().panelHome->SetActive(false);
    holder().panelUnlockSkin->OnShow([this] { ++closed; }, skin);
    rt->Frame();
  }
  bool Owns(PlayerSkin skin) { return DataManager::ins->playerData.CheckSkinCollected(skin); }
  // The template below has the same name and would hide the base class's overload, so it is
  // brought in again here. The qualified call matters: a plain active(o) would call itself without
  // end.
  bool active(const engine::GameObject* o) const { return ShippedGameFixture::active(o); }
  template <class T>
  bool active(const engine::Ref<T>& r) const {
    // A reference to a game object goes to the pointer overload as it is; one to a component is
    // judged by the object that carries it, and a null one counts as inactive.
    if constexpr (std::is_same_v<T, engine::GameObject>)
      return active(r.get());
    else
      return r && active(r->gameObject());
  }
  bool rewardLoaded = true;
  int closed = 0;
};

TEST_F(UnlockOfferTest, OfferShowsTheSkinOnTheStageAndDeclineAppearsAfterTwoSecondsOfGameTime) {
  Offer(PlayerSkin::Skin_4);
  EXPECT_EQ(Cinemacine::ins->shownSkin(), PlayerSkin::Skin_4);
  EXPECT_TRUE(active(Cinemacine::ins->objFx));
  EXPECT_FALSE(Reachable(kOffer + "BtnNoThanks"));
  // The two waits bracket the two seconds: nothing at 1.9, the button at 1.9 + 0.15 = 2.05, give
  // or take the frame Offer has already run.
  rt->RunFor(1.9);
  EXPECT_FALSE(Reachable(kOffer + "BtnNoThanks"));
  rt->RunFor(0.15);
  EXPECT_TRUE(Reachable(kOffer + "BtnNoThanks"));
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
  rt->RunFor(2.1);
  // Set again after the wait, so the counter stands at 12 just before the tap whatever 2.1 seconds
  // of play did to it; 0 or 12 afterwards is then the work of the decline.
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
  ASSERT_EQ(game->fakes.ads->shows(AdFormat::Rewarded), 1);
  game->fakes.ads->Close(AdFormat::Rewarded);  // closed early: no reward
  rt->RunFrames(3);
  EXPECT_FALSE(Owns(PlayerSkin::Skin_6));
  // An ad without a reward leaves the offer open and its callback uncalled, which is what lets the
  // same button be tapped again below.
  EXPECT_TRUE(active(holder().panelUnlockSkin));
  EXPECT_EQ(closed, 0);

  rt->RunFor(2);  // the ad is loaded again
  ASSERT_TRUE(Tap(kOffer + "BtnUnLock"));
  ASSERT_EQ(game->fakes.ads->shows(AdFormat::Rewarded), 2);
  game->fakes.ads->WatchToEnd();
  rt->RunFrames(3);
  EXPECT_TRUE(Owns(PlayerSkin::Skin_6));
  EXPECT_EQ(DataManager::ins->playerData.skinUsed, PlayerSkin::Skin_6);
  // Looks at the saved text as well as the profile in memory, so a skin put on but not written to
  // the store fails here.
  EXPECT_NE(StoredKeys::GetText(StoredKeys::PLAYER_DATA).find("\"skinUsed\":6"), std::string::npos);
  auto* player = dynamic_cast<PlayerController*>(GameManager::ins->player.get());
  ASSERT_TRUE(player && player->anim);
  EXPECT_EQ(player->anim->gameObject()->sourceTemplate()->name(), "skins/Skin_6");  // the racer wears it
  EXPECT_FALSE(active(holder().panelUnlockSkin));
  EXPECT_FALSE(active(Cinemacine::ins->objLayout));
  EXPECT_EQ(closed, 1);
}

// Each case takes away one condition and keeps the other: Offline still has a loaded ad, NotLoaded
// still has the network.
struct NoAdCase {
  const char* name;
  bool online;
  bool loaded;
};

class NoAdTest : public UnlockOfferTest, public ::testing::WithParamInterface<NoAdCase> {
 protected:
  void SetUp() override {
    // Must come before the base SetUp, whose launch callback reads the flag; set later, the ad
    // would already have been filled.
    rewardLoaded = GetParam().loaded;
    UnlockOfferTest::SetUp();
  }
};

TEST_P(NoAdTest, WithoutAnAdTheOffersButtonLooksUnavailableAndDoesNothing) {
  const NoAdCase c = GetParam();
  game->fakes.network->SetReachable(c.online);
  Offer(PlayerSkin::Skin_3);
  rt->Frame();
  EXPECT_FALSE(holder().panelUnlockSkin->btnUnLock->interactable) << c.name << ": drawn unavailable";
  // The result of the tap is left unchecked on purpose of the case: whether or not it lands, the
  // show count, the panel and the profile below must stay as they were.
  Tap(kOffer + "BtnUnLock");
  rt->RunFrames(2);
  EXPECT_EQ(game->fakes.ads->shows(AdFormat::Rewarded), 0) << c.name;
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
    rewardLoaded = false;
    UnlockOfferTest::SetUp();
  }
};

TEST_F(NoRewardLoadedTest, ShopAdButtonIsOffAndATapOnItShowsNothing) {
  ASSERT_TRUE(Tap("Canvas/PanelHome/BtnShop"));
  EXPECT_FALSE(Reachable("Canvas/PanelShop/BtnUnlockAds"));
  // Tap has to succeed here even though Reachable is false for the same button, so the zero shows
  // below come from a tap that was really made.
  ASSERT_TRUE(Tap("Canvas/PanelShop/BtnUnlockAds"));
  rt->RunFrames(2);
  EXPECT_EQ(game->fakes.ads->shows(AdFormat::Rewarded), 0);
  EXPECT_FALSE(holder().panelShop->reelRunning());
}

TEST_F(UnlockOfferTest, ShopAdButtonStartsTheReelFreeOnceTheRewardIsEarned) {
  ASSERT_TRUE(Tap("Canvas/PanelHome/BtnShop"));
  ASSERT_TRUE(Reachable("Canvas/PanelShop/BtnUnlockAds"));
  EXPECT_FALSE(Reachable("Canvas/PanelShop/BtnUnlockCoin"));  // 100 coins
  ASSERT_TRUE(Tap("Canvas/PanelShop/BtnUnlockAds"));
  ASSERT_EQ(game->fakes.ads->shows(AdFormat::Rewarded), 1);
  EXPECT_FALSE(holder().panelShop->reelRunning());
  game->fakes.ads->WatchToEnd();
  rt->RunFrames(3);
  EXPECT_TRUE(holder().panelShop->reelRunning());
  rt->RunFor(2.4);
  EXPECT_FALSE(holder().panelShop->reelRunning());
  // Skin 0 from the stored profile plus the one the reel gave; which one it gave is not checked.
  // The 100 coins staying whole shows that the ad paid for the spin.
  EXPECT_EQ(DataManager::ins->playerData.skinCollected.size(), 2u);
  EXPECT_EQ(DataManager::ins->playerData.coinCollected, 100);
}

}  // namespace
}  // namespace kelvora::test
