#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"

#include "services/FakeServices.h"
#include "services/ServiceHub.h"

#include "game/foundation/StoredKeys.h"
#include "game/screens/CanvasManager.h"
#include "game/screens/Cinemacine.h"
#include "game/screens/Panel_Loading.h"
#include "game/screens/Panel_UnlockSkin.h"

#include "tests/support/TapControl.h"

namespace kelvora::test {
namespace {

// The shop, the offer, the settings and the rating panel as the real renderer draws them in a
// hidden window over the shipped scenes. The shop and the offer stand the skin on the preview
// stage above their buttons: its camera's picture fills the screen behind them, with the model
// drawn where the stage camera sees it. Needs a display (the test run uses xvfb-run) and skips
// without one. KELVORA_RENDER_TEST_PNG=<folder> keeps the pictures, drawn at the size of the
// screenshots in docs/ (540 x 960; the test alone draws a quarter of that, which is quicker).
class ShopPictureTest : public ::testing::Test {
 protected:
  const char* keep = std::getenv("KELVORA_RENDER_TEST_PNG");
  const int kWidth = keep ? 540 : 270, kHeight = keep ? 960 : 480;

  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::Capture quiet;
    window =
        engine::CreateWindowModule(rt, {.width = kWidth, .height = kHeight, .title = "shop picture", .hidden = true});
    if (!window) GTEST_SKIP() << "no display for OpenGL: " << quiet.text();
    auto fakes = services::MakeFakeServices(rt.mainThread());
    services::ServiceHub::Install(rt, std::move(fakes.set));
    StoredKeys::SetText(StoredKeys::PLAYER_DATA, R"({"coinCollected":7250,"skinUsed":2,"skinCollected":[0,2,3,5]})");
    rt.world().LoadScene(0);
    for (int i = 0; i < 60 * 30 && !(Panel_Loading::ins && Panel_Loading::ins->isLoadingDone); ++i) rt.Frame();
    rt.RunFor(0.6);
  }
  void TearDown() override { engine::Log::SetEcho(true); }

  void Tap(const std::string& path) {
    engine::GameObject* go = rt.world().Find(path);
    engine::UiPlacement at;
    ASSERT_TRUE(go && engine::UiSystem::Current()->Locate(*go, at)) << path;
    engine::Input::InjectPointer(0, engine::PointerAction::Down, at.screenCenter());
    rt.Frame();
    engine::Input::InjectPointer(0, engine::PointerAction::Up, at.screenCenter());
    rt.Frame();
  }
  void Shoot(const std::string& name) {
    ASSERT_TRUE(window->Capture(pixels));
    if (keep) engine::Screenshot::SavePng(std::string(keep) + "/" + name + ".png", kWidth, kHeight, pixels);
  }
  glm::vec3 At(int x, int y) const {
    const uint8_t* p =
        &pixels[(size_t(std::clamp(y, 0, kHeight - 1)) * kWidth + size_t(std::clamp(x, 0, kWidth - 1))) * 4];
    return glm::vec3(p[0], p[1], p[2]) / 255.0f;
  }
  // The model stands where the stage camera sees it, in the upper half, drawn unlike the
  // backdrop around it.
  void ExpectModelOnStage() {
    Cinemacine& stage = *Cinemacine::ins;
    ASSERT_TRUE(stage.anim);
    auto* camera = stage.objLayout->GetComponentInChildren<engine::Camera>();
    ASSERT_TRUE(camera);
    const glm::vec3 head = camera->WorldToScreenPoint(stage.anim->transform()->position() + glm::vec3(0, 0.7f, 0));
    EXPECT_GT(head.y, kHeight * 0.12f);
    EXPECT_LT(head.y, kHeight * 0.5f);
    const glm::vec3 backdrop = At(int(head.x) + 120, int(head.y));
    int unlike = 0;
    for (int dy = -10; dy <= 10; dy += 2)
      for (int dx = -10; dx <= 10; dx += 2)
        unlike += glm::length(At(int(head.x) + dx, int(head.y) + dy) - backdrop) > 0.25f;
    EXPECT_GT(unlike, 11 * 11 / 2) << "the model is drawn on the stage";
  }

  engine::Runtime rt{{.headless = true, .seed = 5, .assetsDir = engine::DefaultAssetsDir()}};
  engine::Window* window = nullptr;
  std::vector<uint8_t> pixels;
};

TEST_F(ShopPictureTest, ShopAndOfferStandTheSkinOnTheStageSettingsAndRatingOverHome) {
  Tap("Canvas/PanelHome/BtnShop");
  rt.RunFor(0.5);
  Shoot("shop");
  ExpectModelOnStage();
  Tap("Canvas/PanelShop/BtnClose");

  Tap("Canvas/PanelHome/BtnSetting");
  Tap("Canvas/PanelSetting/Box/Sound/BtnSound");
  rt.RunFor(0.3);
  Shoot("settings");
  Tap("Canvas/PanelSetting/Box/BtnRate");
  rt.RunFor(0.4);
  Tap("[PopupManager]/Container/PanelRate/Box/Stars/Star3");
  rt.RunFor(0.2);
  Shoot("rate");
  Tap("[PopupManager]/Container/PanelRate/Box/BtnClose");
  rt.RunFor(0.3);  // its hide clip
  Tap("Canvas/PanelSetting/Box/BtnClose");
  RevealLevelTestButtons();
  Tap("Canvas/PanelHome/TestLevels/BtnTest");
  Shoot("testpanel");
  Tap("Canvas/TestManager/TestPanel/Box/BtnClose");

  // The offer as the end of a won level opens it, with the home screen gone for the race.
  CanvasManager::ins->panelHome->SetActive(false);
  CanvasManager::ins->panelUnlockSkin->OnShow([] {}, PlayerSkin::Skin_7);
  rt.RunFor(2.2);
  Shoot("offer");
  ExpectModelOnStage();
}

}  // namespace
}  // namespace kelvora::test
