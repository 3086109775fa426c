#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "engine/text/Font.h"
#include "engine/text/FontCatalog.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

TEST(FontTest, GlyphsAreDistanceFieldsInTheAtlas) {
  const Font* font = Font::Get("DejaVuSans");
  ASSERT_NE(font, nullptr);
  const uint32_t before = font->atlasVersion();
  const Font::Glyph& g = font->glyph('W');
  EXPECT_GT(g.advance, 0.5f);
  EXPECT_LT(g.y0, 0);  // above the baseline, y down
  EXPECT_GT(g.x1, g.x0);
  EXPECT_GT(g.u1, g.u0);
  EXPECT_GE(font->atlasVersion(), before);
  // The field is "inside" (above the edge value) in the middle of a stroke and "outside" at the
  // quad's corner, which lies in the padding.
  const int size = font->atlasSize();
  const auto at = [&](float u, float v) { return font->atlas()[size_t(v * size) * size_t(size) + size_t(u * size)]; };
  EXPECT_LT(at(g.u0, g.v0), 100);
  const Font::Glyph& l = font->glyph('l');
  EXPECT_GT(at((l.u0 + l.u1) / 2, (l.v0 + l.v1) / 2), 160);
  EXPECT_EQ(&font->glyph('W'), &g);                     // cached
  EXPECT_EQ(font->glyph(' ').x1, font->glyph(' ').x0);  // a space has no quad
  EXPECT_LT(font->kerning('A', 'V'), 0);                // the classic kerned pair
}

TEST(FontTest, LatinFontFallsBackToCjkGlyphsOnlyWhenMissing) {
  const Font* sans = Font::Get("DejaVuSans");
  const Font* cjk = Font::Get("NotoSansCJK");
  ASSERT_NE(sans, nullptr);
  ASSERT_NE(cjk, nullptr);
  EXPECT_TRUE(sans->HasGlyph(0x96EA));  // 雪, from the fallback
  const Font::Glyph& snow = sans->glyph(0x96EA);
  EXPECT_GT(snow.x1, snow.x0);
  EXPECT_NEAR(snow.advance, 1.0f, 0.05f);  // a full-width character, one em
  // A Latin letter keeps DejaVu's own shape: its advance differs from Noto's.
  EXPECT_NE(sans->glyph('m').advance, cjk->glyph('m').advance);
}

TEST(FontTest, MissingFontFileFallsBackToTheDefaultWithAnError) {
  Runtime rt{{.headless = true}};
  FontCatalog::Shared().Register("BrokenSans", {"/nonexistent/fonts/BrokenSans.ttf", 0, {}});
  Log::Capture capture;
  EXPECT_EQ(Font::Get("BrokenSans"), nullptr);
  EXPECT_TRUE(capture.contains("error: font 'BrokenSans': cannot read font file /nonexistent/fonts/BrokenSans.ttf"))
      << capture.text();

  // A label asking for it is drawn with DejaVuSans.
  GameObject* canvas = rt.world().CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* label = rt.world().CreateObject("Label", canvas->transform());
  auto* text = label->AddComponent<Text>();
  text->font = "BrokenSans";
  text->text = "Hello";
  ASSERT_NE(text->resolvedFont(), nullptr);
  EXPECT_EQ(text->resolvedFont()->name(), "DejaVuSans");
  const UiDrawList& list = *UiSystem::Current()->BuildUiDrawList(1080, 1920);
  size_t glyphVertices = 0;
  for (const UiBatch& b : list.batches)
    if (b.texture == UiBatch::Texture::FontAtlas && b.font == text->resolvedFont()) glyphVertices += b.vertexCount;
  EXPECT_EQ(glyphVertices, 5u * 6u);

  // An unknown name is an error too, logged once however often it is asked for.
  capture.clear();
  EXPECT_EQ(Font::GetOrDefault("NoSuchFont"), Font::Get("DejaVuSans"));
  Font::GetOrDefault("NoSuchFont");
  EXPECT_TRUE(capture.contains("error: font 'NoSuchFont' is not listed in")) << capture.text();
  EXPECT_EQ(capture.text().find("error:"), capture.text().rfind("error:"));
}

TEST(FontTest, MalformedFontListNamesTheFileAndFieldAndKeepsTheStockFonts) {
  struct Case {
    const char* json;
    const char* message;
  };
  const Case cases[] = {
      {R"({"fonts": )", "fonts.json: not valid JSON"},
      {R"({"fonts": []})", "fonts.json: \"fonts\" must be an object"},
      {R"({"fonts": {"Title": {"face": 1}}})", "fonts.json: fonts.Title: needs a \"path\""},
      {R"({"fonts": {"Title": {"path": "t.ttf", "face": -2}}})", "fonts.json: fonts.Title.face"},
      {R"({"fonts": {"Title": {"path": "t.ttf", "fallbacks": "NotoSansCJK"}}})", "fonts.json: fonts.Title.fallbacks"},
      {R"({"fonts": {"Title": {"path": "t.ttf", "face": 1e400}}})", "fonts.json: the number 1e400 at byte"},
      {R"({"fonts": {"Title": {"path": "t.ttf", "face": 4294967296}}})", "fonts.json: fonts.Title.face"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    Log::Capture capture;
    const FontCatalog catalog = FontCatalog::Parse(c.json, "assets/fonts/fonts.json", "/assets");
    EXPECT_TRUE(capture.contains(c.message)) << capture.text();
    ASSERT_NE(catalog.Find("DejaVuSans"), nullptr);
    EXPECT_EQ(catalog.Find("DejaVuSans")->fallbacks, std::vector<std::string>{"NotoSansCJK"});
  }
  const FontCatalog good =
      FontCatalog::Parse(R"({"fonts": {"Title": {"path": "fonts/t.ttf", "face": 1}}})", "fonts.json", "/assets");
  ASSERT_NE(good.Find("Title"), nullptr);
  EXPECT_EQ(good.Find("Title")->path, "/assets/fonts/t.ttf");  // relative to the assets folder
  EXPECT_EQ(good.Find("Title")->face, 1);
}

// Glyphs queued ahead of need are rasterized a few at a time, in order, each once; a character
// drawn in the meantime costs the queue nothing, and one rasterized already is not queued.
TEST(FontTest, PreparedGlyphsAreRasterizedAFewAtATimeEachOnce) {
  std::vector<const Font*> changed;
  Font::RasterizeQueued(1 << 20, changed);  // whatever an earlier test left queued
  const Font* font = Font::Get("DejaVuSans-Bold");
  ASSERT_NE(font, nullptr);
  const std::u32string greek = U"ΔΘΛΞΠΣΦΨΩ";  // drawn by no other test in this font
  for (char32_t c : greek) ASSERT_FALSE(font->hasRasterized(c));
  const std::string text = "ΔΘΛΞΠΣΦΨΩ";
  Font::Prepare("DejaVuSans-Bold", text + "\n" + text);  // a control character and repeats
  EXPECT_EQ(Font::queuedGlyphs(), 9u);

  changed.clear();
  EXPECT_EQ(Font::RasterizeQueued(4, changed), 5u);
  EXPECT_EQ(changed, std::vector<const Font*>{font}) << "the font whose atlas grew, once";
  for (size_t i = 0; i < greek.size(); ++i) EXPECT_EQ(font->hasRasterized(greek[i]), i < 4) << i;

  font->glyph(U'Π');  // drawn before the queue reached it
  changed.clear();
  EXPECT_EQ(Font::RasterizeQueued(4, changed), 0u) << "Π took no place among the four";
  for (char32_t c : greek) EXPECT_TRUE(font->hasRasterized(c));

  Font::Prepare("DejaVuSans-Bold", text);
  EXPECT_EQ(Font::queuedGlyphs(), 0u);
  changed.clear();
  EXPECT_EQ(Font::RasterizeQueued(4, changed), 0u);
  EXPECT_TRUE(changed.empty());
}

// A font that cannot be opened is named once, when the queue reaches it, and its characters
// drain away; once it has failed, nothing more is queued for it.
TEST(FontTest, PreparingAnUnknownFontNamesItOnceAndDrainsAway) {
  Log::SetEcho(false);
  std::vector<const Font*> changed;
  Font::RasterizeQueued(1 << 20, changed);
  Log::Capture log;
  Font::Prepare("NoSuchFontForPreparing", "abc");
  EXPECT_EQ(Font::queuedGlyphs(), 3u);
  EXPECT_EQ(Font::RasterizeQueued(8, changed), 0u);
  EXPECT_TRUE(changed.empty());
  EXPECT_TRUE(log.contains("font 'NoSuchFontForPreparing' is not listed")) << log.text();
  Font::Prepare("NoSuchFontForPreparing", "xyz");
  EXPECT_EQ(Font::queuedGlyphs(), 0u);
  Log::SetEcho(true);
}
