// The house ads as a player sees them, drawn by the real renderer into a hidden window: the
// interstitial's card over a dark backdrop, and the banner strip across the bottom of the home
// screen. Needs a display (the test run uses xvfb-run) and skips without one.
// KELVORA_RENDER_TEST_PNG=<folder> keeps the pictures (interstitial.png, banner.png).
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/Window.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"

#include "services/FakeServices.h"
#include "services/ServiceHub.h"
#include "services/ads/LocalAdMediation.h"

#include "game/ads/AdsManager.h"
#include "game/foundation/StoredKeys.h"
#include "game/screens/Panel_Loading.h"

namespace kelvora::test {
namespace {

using services::AdFormat;

class HouseAdPictureTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 270, kHeight = 480;
  glm::vec3 At(int x, int y) const {
    const uint8_t* p = &pixels[(size_t(y) * kWidth + size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
  }
  static glm::vec3 Hex(unsigned rgb) {
    return {float((rgb >> 16) & 255) / 255, float((rgb >> 8) & 255) / 255, float(rgb & 255) / 255};
  }
  bool Near(glm::vec3 a, glm::vec3 b) const {
    const glm::vec3 d = glm::abs(a - b);
    return d.x + d.y + d.z < 0.12f;
  }
  void Keep(const char* name) {
    if (const char* dir = std::getenv("KELVORA_RENDER_TEST_PNG"))
      engine::Screenshot::SavePng(std::string(dir) + "/" + name, kWidth, kHeight, pixels);
  }
  std::vector<uint8_t> pixels;
};

TEST_F(HouseAdPictureTest, TheInterstitialAndTheBannerAreDrawnOverTheGame) {
  engine::Log::SetEcho(false);
  engine::Runtime rt({.headless = true, .seed = 3, .assetsDir = engine::DefaultAssetsDir()});
  engine::Window* window = nullptr;
  {
    engine::Log::Capture quiet;
    window = engine::CreateWindowModule(rt, {.width = kWidth, .height = kHeight, .title = "house ads", .hidden = true});
    if (!window) {
      engine::Log::SetEcho(true);
      GTEST_SKIP() << "no display for OpenGL: " << quiet.text();
    }
  }
  auto fakes = services::MakeFakeServices(rt.mainThread());
  auto local = std::make_unique<services::LocalAdMediation>(rt.mainThread(),
                                                            services::LocalAdMediation::Options{.appOpenSeconds = 1});
  services::LocalAdMediation& ads = *local;
  fakes.set.ads = std::move(local);
  services::ServiceHub::Install(rt, std::move(fakes.set));
  rt.world().LoadScene(0);
  for (int i = 0; i < 3000 && !(Panel_Loading::ins && Panel_Loading::ins->isLoadingDone); ++i) rt.Frame();
  rt.RunFor(1.5);  // the app-open ad is over, the banner has loaded
  ASSERT_FALSE(ads.IsShowing(AdFormat::AppOpen));
  ASSERT_TRUE(ads.IsShowing(AdFormat::CollapsibleBanner));
  ASSERT_TRUE(window->Capture(pixels));
  engine::Log::SetEcho(true);
  Keep("banner.png");
  // The strip across the bottom, its opened part above it, the home screen above that.
  EXPECT_TRUE(Near(At(kWidth / 2, kHeight - 4), Hex(0x1B3A5C))) << "the strip";
  EXPECT_TRUE(Near(At(8, kHeight - 40 - 8), Hex(0x38B6FF))) << "its opened part";

  StoredKeys::SetInt(StoredKeys::INTER_TIME, 0);
  AdsManager::Instance->ShowInterstitial(nullptr, false, false);
  rt.RunFrames(3);
  ASSERT_TRUE(ads.IsShowing(AdFormat::Interstitial));
  ASSERT_TRUE(window->Capture(pixels));
  Keep("interstitial.png");
  EXPECT_TRUE(Near(At(6, kHeight / 2), Hex(0x0E1B33))) << "the backdrop covers the game";
  EXPECT_TRUE(Near(At(kWidth / 2 - 100, kHeight / 2 + 60), Hex(0x38B6FF))) << "the card";
  EXPECT_TRUE(Near(At(kWidth - 28, 14), Hex(0xFFFFFF))) << "the close button, top right";
  EXPECT_TRUE(Near(At(kWidth / 2, kHeight - 4), Hex(0x0E1B33))) << "over the banner";
}

}  // namespace
}  // namespace kelvora::test
