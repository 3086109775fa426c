/*
 * Holds GlyphSdf to two references computed by stb_truetype: its own distance field where outlines
 * are quadratic, and its bitmap rasterizer for CJK glyphs. Both tests load a face through
 * LoadedFace, map the em to 48 pixels and use the same padding, edge value and distance scale. The
 * fonts are read from fixed system paths, so a missing font fails the test.
 */
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

#include "engine/text/detail/GlyphSdf.h"

using namespace engine;

namespace {

struct LoadedFace {
  // stbtt_InitFont keeps a pointer to these bytes, not a copy, so they must stay alive and
  // unchanged while info is in use.
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  bool Load(const std::string& path, int face) {
    std::ifstream in(path, std::ios::binary);
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !data.empty() && stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), face));
  }
};

constexpr int kPadding = 6;
constexpr uint8_t kOnEdge = 128;
// About 21.3 levels per pixel, so the value falls from 128 on the edge to 0 six pixels outside,
// just where the padding ends.
constexpr float kDistScale = 128.0f / kPadding;

}  // namespace

TEST(GlyphSdfTest, MatchesStbOnQuadraticOutlines) {
  LoadedFace sans;
  ASSERT_TRUE(sans.Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0));
  const float scale = stbtt_ScaleForMappingEmToPixels(&sans.info, 48);
  for (int cp : {int('a'), int('W'), int('@'), 0xE9 /* é */}) {
    SCOPED_TRACE(cp);
    const int glyph = stbtt_FindGlyphIndex(&sans.info, cp);
    ASSERT_FALSE(HasCubicSegments(sans.info, glyph));
    int sw = 0, sh = 0, sx = 0, sy = 0;
    unsigned char* stb = stbtt_GetGlyphSDF(&sans.info, scale, glyph, kPadding, kOnEdge, kDistScale, &sw, &sh, &sx, &sy);
    ASSERT_NE(stb, nullptr);
    std::vector<uint8_t> ours;
    int w = 0, h = 0, x = 0, y = 0;
    ASSERT_TRUE(GlyphSdf(sans.info, scale, glyph, kPadding, kOnEdge, kDistScale, ours, w, h, x, y));
    EXPECT_EQ(w, sw);
    EXPECT_EQ(h, sh);
    EXPECT_EQ(x, sx);
    EXPECT_EQ(y, sy);
    int worst = 0;
    for (size_t i = 0; i < ours.size() && i < size_t(sw * sh); ++i)
      worst = std::max(worst, std::abs(int(ours[i]) - int(stb[i])));
    EXPECT_LE(worst, 12);  // under half a pixel of distance: the curves are flattened
    stbtt_FreeSDF(stb, nullptr);
  }
}

TEST(GlyphSdfTest, CubicOutlinesOfTheCjkFaceComeOutRight) {
  LoadedFace cjk;
  ASSERT_TRUE(cjk.Load("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 2));
  const float scale = stbtt_ScaleForMappingEmToPixels(&cjk.info, 48);
  int cubic = 0;
  for (int cp :
       {0x96EA /* 雪: straight strokes only */, 0x7403 /* 球 */, 0x8D5B /* 赛 */, 0x3042 /* あ */, 0xD55C /* 한 */}) {
    SCOPED_TRACE(cp);
    const int glyph = stbtt_FindGlyphIndex(&cjk.info, cp);
    // Glyph 0 stands for a missing character; its box would compare well and prove nothing.
    ASSERT_NE(glyph, 0);
    cubic += HasCubicSegments(cjk.info, glyph);
    std::vector<uint8_t> sdf;
    int w = 0, h = 0, x = 0, y = 0;
    ASSERT_TRUE(GlyphSdf(cjk.info, scale, glyph, kPadding, kOnEdge, kDistScale, sdf, w, h, x, y));
    // The rasterizer (which does handle cubics) decides what is ink: the field must agree
    // wherever a pixel is clearly inside or clearly outside.
    int bw = 0, bh = 0, bx = 0, by = 0;
    unsigned char* ink = stbtt_GetGlyphBitmap(&cjk.info, scale, scale, glyph, &bw, &bh, &bx, &by);
    ASSERT_NE(ink, nullptr);
    EXPECT_EQ(bx, x + kPadding);
    EXPECT_EQ(by, y + kPadding);
    // Coverage from 25 to 230 is an edge pixel and is not judged. Elsewhere a field of exactly 128
    // counts as wrong on either side.
    int wrong = 0, inked = 0;
    for (int r = 0; r < bh; ++r) {
      for (int c = 0; c < bw; ++c) {
        const int coverage = ink[r * bw + c];
        // The field has kPadding extra pixels on every side, so ink pixel (0, 0) is field pixel
        // (6, 6).
        const int field = sdf[size_t(r + kPadding) * size_t(w) + size_t(c + kPadding)];
        if (coverage > 230) {
          ++inked;
          wrong += field <= kOnEdge;
        }
        if (coverage < 25) wrong += field >= kOnEdge;
      }
    }
    // Without enough solid pixels, zero mismatches would say little.
    EXPECT_GT(inked, 50);
    EXPECT_EQ(wrong, 0);
    stbtt_FreeBitmap(ink, nullptr);
  }
  EXPECT_GE(cubic, 3);
}
