/*
 * Launches the shipped game headless and compares the references held by the screens with the
 * objects found at fixed paths in the scene tree. The fixture launches before the body of a test
 * runs, so home is already up when the checks start. ExpectAt does the comparing and relies on
 * FindAny to turn a path into an object, whether that object is shown or hidden. Two of the tests
 * only read what loading left behind; the third has to tap through the settings panel first,
 * because the rating popup does not exist until its button is pressed.
 */
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "game/popups/PopupManager.h"
#include "game/screens/Cinemacine.h"
#include "game/screens/PanelNetwork.h"
#include "game/screens/PanelSetting.h"
#include "game/screens/PanelShop.h"
#include "game/screens/Panel_Home.h"
#include "game/screens/Panel_Rate.h"
#include "game/screens/Panel_UnlockSkin.h"
#include "game/screens/panel_AdsPopup.h"
#include "game/testing/TestManager.h"

#include "tests/support/ShippedGameFixture.h"

namespace kelvora::test {
namespace {

// The shipped scenes hold every panel of the screen holder, and every button and text that the
// screens name sits where tools and scripted taps look for it, named after its field, and is
// the one its screen listens to.
class ScreensWiringTest : public ShippedGameFixture {
 protected:
  void SetUp() override { Launch(); }
  // For panels that the holder keeps as plain objects. The shop, the in-game panel and the skin
  // offer are held as their screen types already, so the tests use those fields directly.
  template <class C>
  C& On(const engine::Ref<engine::GameObject>& panel) {
    C* c = panel ? panel->GetComponent<C>() : nullptr;
    EXPECT_TRUE(c);
    return *c;
  }
  // By path from a root, shown or not.
  engine::GameObject* FindAny(const std::string& path) {
    // Only the first slash splits the path: "Canvas/PanelHome/BtnStart" gives the root "Canvas"
    // and leaves "PanelHome/BtnStart" for Transform::Find. Without a slash, find returns npos,
    // substr keeps the whole string as the root name, and the root itself is the result.
    const size_t slash = path.find('/');
    const std::string root = path.substr(0, slash);
    for (int scene = 0; scene < 2; ++scene)
      for (engine::GameObject* r : rt->world().roots(scene))
        if (r && r->name() == root) {
          engine::Transform* t =
              slash == std::string::npos ? r->transform() : r->transform()->Find(path.substr(slash + 1));
          // A root with the right name but without the rest of the path does not end the search,
          // since a later root of the same name, or one in the other scene, may still hold it.
          if (t) return t->gameObject();
        }
    return nullptr;
  }
  // The object at `path` is the one the field refers to.
  template <class T>
  void ExpectAt(const std::string& path, const engine::Ref<T>& field) {
    engine::GameObject* at = FindAny(path);
    EXPECT_TRUE(at) << "nothing at " << path;
    // An object field can be compared by pointer. A component field is compared through the object
    // that owns it, so a button and an image on the same object both match one path.
    if constexpr (std::is_same_v<T, engine::GameObject>)
      EXPECT_EQ(field.get(), at) << path;
    else
      EXPECT_TRUE(field && field->gameObject() == at) << path;
  }
};

TEST_F(ScreensWiringTest, EveryPanelOfTheHolderIsInTheLoadingScene) {
  CanvasManager& h = holder();
  // The references have different types, so they are reduced to bool beside a name. EXPECT in the
  // loop lets one run report all the missing ones by name.
  const std::vector<std::pair<const char*, bool>> panels = {
      {"panelLoading", bool(h.panelLoading)},       {"panelHome", bool(h.panelHome)},
      {"panelSetting", bool(h.panelSetting)},       {"panelEndGame", bool(h.panelEndGame)},
      {"panelIngame", bool(h.panelIngame)},         {"panelNetwork", bool(h.panelNetwork)},
      {"panelUnlockSkin", bool(h.panelUnlockSkin)}, {"panelShop", bool(h.panelShop)},
      {"objAdsSplash", bool(h.objAdsSplash)},       {"objAdsWarning", bool(h.objAdsWarning)},
      {"panelAdsPopup", bool(h.panelAdsPopup)},     {"Cinemacine", bool(Cinemacine::ins)},
      {"TestManager", bool(TestManager::ins)}};
  for (const auto& [name, set] : panels) EXPECT_TRUE(set) << name;
  EXPECT_TRUE(holder().panelAdsPopup->GetComponent<panel_AdsPopup>());
  EXPECT_EQ(holder().panelShop->gameObject()->sceneIndex(), 0);  // kept across loads of Main
}

TEST_F(ScreensWiringTest, ButtonsAreNamedAfterTheirFieldsWhereScriptsTapThem) {
  const Panel_Home& home = On<Panel_Home>(holder().panelHome);
  ExpectAt("Canvas/PanelHome/BtnStart", home.btnStart);
  ExpectAt("Canvas/PanelHome/BtnSetting", home.btnSetting);
  ExpectAt("Canvas/PanelHome/BtnShop", home.btnShop);
  ExpectAt("Canvas/PanelHome/BtnAddSize", home.btnAddSize);
  ExpectAt("Canvas/PanelHome/TestLevels/BtnNextLv", home.btnNextLv);
  ExpectAt("Canvas/PanelHome/TestLevels/BtnPreLv", home.btnPreLv);
  ExpectAt("Canvas/PanelHome/TestLevels/BtnResetLv", home.btnResetLv);
  // This button sits among the home screen's level buttons, but it is TestManager that holds it,
  // as btnOpen.
  ExpectAt("Canvas/PanelHome/TestLevels/BtnTest", TestManager::ins->btnOpen);
  ExpectAt("Canvas/PanelIngame/BtnHome", holder().panelIngame->btnHome);

  const PanelShop& shop = *holder().panelShop;
  ExpectAt("Canvas/PanelShop/BtnUnlockCoin", shop.btnUnlockCoin);
  ExpectAt("Canvas/PanelShop/BtnUnlockAds", shop.btnUnlockAds);
  ExpectAt("Canvas/PanelShop/BtnClose", shop.btnClose);
  ExpectAt("Canvas/PanelShop/Gold/TxtGold", shop.txtGold);
  // Must stop the test on a mismatch, because the loop below indexes listItem up to
  // kPlayerSkinCount.
  ASSERT_EQ(shop.listItem.size(), size_t(kPlayerSkinCount));
  for (int i = 0; i < kPlayerSkinCount; ++i) {
    ExpectAt("Canvas/PanelShop/Grid/Cells/Item" + std::to_string(i), shop.listItem[size_t(i)]);
    EXPECT_EQ(int(shop.listItem[size_t(i)]->skin), i);  // cell i shows skin i
    EXPECT_EQ(shop.listItem[size_t(i)]->imgIcon->picture, "Skin_" + std::to_string(i));
  }

  const Panel_UnlockSkin& offer = *holder().panelUnlockSkin;
  ExpectAt("Canvas/PanelUnlockSkin/Box/BtnNoThanks", offer.objNoThanks);
  ExpectAt("Canvas/PanelUnlockSkin/Box/BtnUnLock", offer.btnUnLock);

  const PanelSetting& setting = On<PanelSetting>(holder().panelSetting);
  // Switch button and coloured image are one object, so both fields are expected at the same path;
  // the vibration switch is built alike.
  ExpectAt("Canvas/PanelSetting/Box/Sound/BtnSound", setting.btnSound);
  ExpectAt("Canvas/PanelSetting/Box/Sound/BtnSound", setting.imgSound);
  ExpectAt("Canvas/PanelSetting/Box/Vibration/BtnVibra", setting.btnVibra);
  ExpectAt("Canvas/PanelSetting/Box/Vibration/BtnVibra", setting.imgVibra);
  ExpectAt("Canvas/PanelSetting/Box/BtnRate", setting.btnRate);
  ExpectAt("Canvas/PanelSetting/Box/BtnClose", setting.btnClose);

  const TestManager& test = *TestManager::ins;
  const std::string panel = "Canvas/TestManager/TestPanel/Box/";
  ExpectAt(panel + "BtnAddGold", test.btnAddGold);
  ExpectAt(panel + "BtnAddGem", test.btnAddGem);
  ExpectAt(panel + "BtnAddEnergy", test.btnAddEnergy);
  ExpectAt(panel + "BtnOpenLevel", test.btnOpenLevel);
  ExpectAt(panel + "BtnClearGameData", test.btnClearGameData);
  ExpectAt(panel + "BtnClose", test.btnClose);
  ExpectAt(panel + "ToggleEnable", test.toggleEnable);
  ExpectAt(panel + "TxtGold", test.txtGold);
}

TEST_F(ScreensWiringTest, RatingPanelIsAPopupMadeFromItsTemplateWhenOpened) {
  EXPECT_FALSE(holder().panelRate);  // no popup until one is asked for
  ASSERT_TRUE(Tap("Canvas/PanelHome/BtnSetting"));
  ASSERT_TRUE(Tap("Canvas/PanelSetting/Box/BtnRate"));
  auto* manager = PopupSystem::PopupManager::Preload();
  ASSERT_TRUE(manager);
  ASSERT_TRUE(holder().panelRate);
  const Panel_Rate& rate = *holder().panelRate->GetComponent<Panel_Rate>();
  const std::string box = "[PopupManager]/Container/PanelRate/Box/";
  ExpectAt(box + "BtnRate", rate.btnRate);
  ExpectAt(box + "BtnClose", rate.btnClose);
  ASSERT_EQ(rate.listStar.size(), 5u);
  for (int i = 0; i < 5; ++i) ExpectAt(box + "Stars/Star" + std::to_string(i), rate.listStar[size_t(i)]);
  // The settings panel is still open underneath but is not a popup, so the stack holds the rating
  // panel alone.
  EXPECT_EQ(manager->popupStacks.size(), 1u);
  EXPECT_TRUE(manager->transparent->gameObject()->activeSelf());
  // The popups have a canvas of their own, which has to sort above the screen holder's canvas to
  // be drawn over the settings panel.
  EXPECT_GT(manager->canvas->sortingOrder, holder().GetComponent<engine::Canvas>()->sortingOrder);
}

}  // namespace
}  // namespace kelvora::test
