// Cost of the screen-space interface per frame: a home screen of panels, buttons, labels and a
// name field (plus a hidden shop panel), laid out and turned into the draw list, and the hit
// test a press makes.
#include <benchmark/benchmark.h>
#include <string>

#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "engine/text/Font.h"
#include "engine/ui/UiSystem.h"

#include "bench/AllocCounter.h"

namespace {
using namespace engine;

// Twelve rows of (rounded image, button, label) under a panel; a hidden panel of the same size.
std::string HomeScreen() {
  auto row = [](int i) {
    const std::string y = std::to_string(800 - i * 130);
    return R"({"name": "Row)" + std::to_string(i) + R"(", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, )" +
           y + R"(], "sizeDelta": [900, 110]},
        {"type": "Image", "color": "#2a3040e0", "cornerRadius": 30}, {"type": "Button"}],
      "children": [{"name": "Label", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, 0]},
        {"type": "Text", "text": "Level )" +
           std::to_string(i + 1) + R"( - snow race", "alignment": "MiddleLeft",
         "fontSize": 44, "outlineWidth": 2}]}]})";
  };
  std::string rows;
  for (int i = 0; i < 12; ++i) rows += (i ? "," : "") + row(i);
  return R"({"name": "Bench", "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Stick", "components": [{"type": "Joystick"}]},
    {"name": "Home", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                    {"type": "CanvasGroup", "alpha": 0.9}], "children": [)" +
         rows + R"(]},
    {"name": "Shop", "active": false, "children": [)" +
         rows + R"(]},
    {"name": "Bar", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
        "sizeDelta": [-100, 60]}, {"type": "Image", "color": "#40c040", "cornerRadius": 30, "fillAmount": 0.6}]}
  ]}]})";
}

void BM_UiBuildDrawList(benchmark::State& state) {
  Runtime rt({.headless = true});
  UiSystem::SetScreenSize(1080, 1920);
  rt.world().LoadSceneFromJson("Bench", HomeScreen());
  UiSystem& ui = *UiSystem::Current();
  ui.BuildUiDrawList(1080, 1920);  // warm: glyphs rasterized, layouts cached, storage grown
  bench::AllocCounter allocations;
  int64_t frames = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ui.BuildUiDrawList(1080, 1920));
    ++frames;
  }
  state.counters["allocs_per_frame"] = double(allocations.count()) / double(frames);
  state.counters["vertices"] = double(ui.drawList().vertices.size());
  state.counters["batches"] = double(ui.drawList().batches.size());
}
BENCHMARK(BM_UiBuildDrawList)->Unit(benchmark::kMicrosecond);

void BM_UiRaycast(benchmark::State& state) {
  Runtime rt({.headless = true});
  UiSystem::SetScreenSize(1080, 1920);
  rt.world().LoadSceneFromJson("Bench", HomeScreen());
  UiSystem& ui = *UiSystem::Current();
  ui.Raycast({540, 960});
  bench::AllocCounter allocations;
  int64_t casts = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ui.Raycast({540, 960 + float(casts % 7) * 10}));
    ++casts;
  }
  state.counters["allocs_per_cast"] = double(allocations.count()) / double(casts);
}
BENCHMARK(BM_UiRaycast)->Unit(benchmark::kMicrosecond);

// A whole headless frame with a finger dragging the stick: input, hit test on the press, drag.
void BM_UiFrameWithDrag(benchmark::State& state) {
  Runtime rt({.headless = true});
  UiSystem::SetScreenSize(1080, 1920);
  rt.world().LoadSceneFromJson("Bench", HomeScreen());
  Input::InjectPointer(0, PointerAction::Down, {60, 1800});
  rt.RunFrames(10);
  bench::AllocCounter allocations;
  int64_t frames = 0;
  for (auto _ : state) {
    Input::InjectPointer(0, PointerAction::Move, {60 + float(frames % 100), 1800});
    rt.Frame();
    ++frames;
  }
  state.counters["allocs_per_frame"] = double(allocations.count()) / double(frames);
}
BENCHMARK(BM_UiFrameWithDrag)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {
// First use of a CJK character: its distance field from cubic outlines (done once per
// character; the atlas keeps it).
void BM_CjkGlyphFirstUse(benchmark::State& state) {
  const engine::Font* font = engine::Font::Get("NotoSansCJK");
  static uint32_t cp = 0x4E00;  // every repetition asks for characters not seen before
  for (auto _ : state) benchmark::DoNotOptimize(font->glyph(cp++).advance);
  state.counters["atlas_px"] = double(font->atlasSize());
}
BENCHMARK(BM_CjkGlyphFirstUse)->Unit(benchmark::kMicrosecond)->Iterations(300);
}  // namespace
