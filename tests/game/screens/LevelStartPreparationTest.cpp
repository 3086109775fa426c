#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "engine/text/Font.h"

#include "services/FakeServices.h"
#include "services/ServiceHub.h"

#include "game/autoplay/AutoPilot.h"
#include "game/level/GameManager.h"

#include "tests/support/PilotedGameWindow.h"

namespace kelvora::test {
namespace {

// The characters of `font` rasterized so far, of the planes the game's texts use.
std::vector<uint32_t> Rasterized(const engine::Font& font) {
  std::vector<uint32_t> out;
  for (uint32_t cp = 0x20; cp < 0x3000; ++cp)
    if (font.hasRasterized(cp)) out.push_back(cp);
  return out;
}

std::string Describe(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after) {
  std::string added;
  for (uint32_t cp : after)
    if (std::find(before.begin(), before.end(), cp) == before.end()) {
      char name[16];
      std::snprintf(name, sizeof name, " U+%04X", unsigned(cp));
      added += name;
    }
  return added;
}

// The shipped game in a hidden window: the loading screen has the renderer rasterize, a few a
// frame, the glyphs of what the level shows first (the racers' names over their heads, the
// finish's numbers, the home, in-race and ad screens' texts), so from the frame "Main" is built
// to a second into the race no glyph is rasterized. Needs a display and skips without one.
TEST(LevelStartPreparation, TheLevelsFirstFramesRasterizeNoGlyph) {
  engine::Runtime rt({.headless = true, .seed = 5, .assetsDir = engine::DefaultAssetsDir()});
  std::string why;
  engine::Window* window =
      StartPilotedGameInWindow(rt, {.width = 270, .height = 480, .title = "level start", .hidden = true}, why);
  if (!window) GTEST_SKIP() << why;

  int frame = 0;
  for (; frame < 60 * 30 && rt.world().activeSceneName() != "Main"; ++frame) rt.Frame();
  ASSERT_EQ(rt.world().activeSceneName(), "Main") << "the loading screen never loaded the level";
  EXPECT_TRUE(window->renderer().prepared());
  EXPECT_EQ(engine::Font::queuedGlyphs(), 0u) << "every queued glyph was rasterized on the loading screen";
  const engine::Font* fonts[] = {engine::Font::Get("DejaVuSans-Bold"), engine::Font::Get("DejaVuSans")};
  std::vector<uint32_t> before[2];
  for (int i = 0; i < 2; ++i) {
    ASSERT_NE(fonts[i], nullptr);
    before[i] = Rasterized(*fonts[i]);
  }

  int racing = 0;
  for (; frame < 60 * 60 && racing < 60; ++frame) {
    rt.Frame();
    if (GameManager* gm = GameManager::ins.get(); gm && gm->isGamePlaying) ++racing;
  }
  engine::Log::SetEcho(true);
  ASSERT_EQ(racing, 60) << "the race never got going";
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(Rasterized(*fonts[i]), before[i])
        << fonts[i]->name() << " rasterized at the level's start:" << Describe(before[i], Rasterized(*fonts[i]));
}

}  // namespace
}  // namespace kelvora::test
