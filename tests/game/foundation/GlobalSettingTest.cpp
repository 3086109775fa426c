/*
 * Checks how the stored show_ads value becomes canShowAds, and that one GlobalSetting stays in
 * charge when its scene is loaded again. The second test changes the stored value between two
 * loads to tell a kept value from one read anew.
 */
#include <optional>

#include "engine/store/SettingsStore.h"

#include "game/foundation/GlobalSetting.h"

#include "tests/game/foundation/FoundationFixture.h"

namespace kelvora::test {
namespace {

using FoundationGlobalSetting = FoundationFixture;

TEST(FoundationGlobalSettingStore, CanShowAdsFollowsStoredShowAds) {
  struct Case {
    std::optional<int> stored;
    bool expected;
  };
  // Only 1 or an absent key allows ads. The 2 is there because a plain non-zero check would
  // wrongly accept it.
  for (const Case& c : {Case{std::nullopt, true}, Case{1, true}, Case{0, false}, Case{2, false}}) {
    engine::Runtime rt({.headless = true, .seed = 1, .assetsDir = engine::DefaultAssetsDir()});
    // Stored before the component is added, since canShowAds is checked straight after
    // AddComponent, without a frame in between.
    if (c.stored) rt.settings().SetInt("show_ads", *c.stored);
    auto* setting = rt.world().CreateObject("Global")->AddComponent<GlobalSetting>();
    EXPECT_EQ(setting->canShowAds, c.expected) << "show_ads = " << (c.stored ? *c.stored : -1);
    EXPECT_EQ(GlobalSetting::ins.get(), setting);
    EXPECT_EQ(setting->gameObject()->sceneIndex(), 0);  // kept across scene loads
  }
}

TEST_F(FoundationGlobalSetting, SecondInstanceDestroysItsOwnObjectAndFirstKeepsItsValues) {
  const std::string loading = R"({"name": "Global", "components": [{"type": "GlobalSetting", "isShowPopup": true}]})";
  rt.settings().SetInt("show_ads", 0);
  LoadScene("Loading", loading);
  engine::Ref<GlobalSetting> first = GlobalSetting::ins;
  ASSERT_TRUE(first);
  EXPECT_FALSE(first->canShowAds);

  // Reloading the first scene brings a second one; the stored value has changed meanwhile.
  rt.settings().SetInt("show_ads", 1);
  LoadScene("Loading", loading);
  std::vector<GlobalSetting*> live;
  world().FindObjectsOfType(live);
  ASSERT_EQ(live.size(), 2u);  // the second's object goes at the end of the frame
  // Nothing here relies on the order of FindObjectsOfType, so the second is whichever is not
  // first.
  engine::Ref<engine::GameObject> secondObject = live[0] == first.get() ? live[1]->gameObject() : live[0]->gameObject();

  rt.Frame();
  EXPECT_FALSE(secondObject);
  live.clear();
  world().FindObjectsOfType(live);
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(live[0], first.get());
  EXPECT_EQ(GlobalSetting::ins, first);
  // Still false although the store now holds 1.
  EXPECT_FALSE(first->canShowAds);
  EXPECT_TRUE(first->isShowPopup);
}

}  // namespace
}  // namespace kelvora::test
