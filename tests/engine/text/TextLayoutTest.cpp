/*
 * Checks how TextLayout breaks text into lines, aligns the block in its box and places carets,
 * using DejaVuSans at sizes 30 to 40. A layout is built first and then read back through its
 * lines, glyphs, extent and caret positions. Expected positions come from the font's metrics or
 * from a second, unwrapped layout, not from fixed pixel values.
 */
#include <gtest/gtest.h>

#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"

using namespace engine;

namespace {

const Font& Sans() {
  const Font* f = Font::Get("DejaVuSans");
  EXPECT_NE(f, nullptr) << "DejaVuSans.ttf is a build dependency";
  return *f;
}

// The characters of each line, in order (spaces included).
std::vector<std::string> Lines(const TextLayout& layout) {
  std::vector<std::string> out;
  for (const TextLine& line : layout.lines()) {
    std::string s;
    // A line is a range in the layout's one glyph array, so an empty line gives an empty string.
    for (uint32_t k = line.firstGlyph; k < line.firstGlyph + line.glyphCount; ++k)
      utf8::Append(s, layout.glyphs()[k].codepoint);
    out.push_back(s);
  }
  return out;
}

}  // namespace

TEST(TextLayoutTest, LongLineWrapsAtSpacesInsideANarrowBox) {
  const std::string text = "the quick brown fox jumps over the lazy dog";
  TextLayout layout;
  const float width = 200;
  layout.Build(text, {&Sans(), 36, TextAlignment::UpperLeft, true}, {width, 1000});
  const auto lines = Lines(layout);
  ASSERT_GE(lines.size(), 3u);
  std::string joined;
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    EXPECT_LE(layout.lines()[i].width, width);
    EXPECT_NE(lines[i].front(), ' ');  // breaks eat no letters and start no line with a space
    joined += lines[i];
    // Each line is as full as it may be: the next line's first word would not have fitted.
    if (i + 1 < lines.size()) {
      // When the next line has no space, find returns npos and substr takes the whole line.
      const std::string next = lines[i + 1].substr(0, lines[i + 1].find(' '));
      TextLayout probe;
      // Wrapping is off, so the extent is the full width of the line plus that word. The line
      // still ends with its space, so the two join as they stood in the text.
      probe.Build(lines[i] + next, {&Sans(), 36, TextAlignment::UpperLeft, false}, {0, 0});
      EXPECT_GT(probe.extent().x, width);
    }
  }
  // Nothing is dropped or repeated at a break: as no line starts with a space, the space at a
  // break stays at the end of the line before.
  EXPECT_EQ(joined, text);
  EXPECT_FALSE(layout.splitWord());
  // Lines stack one line height apart, inside the box's width.
  for (size_t i = 1; i < lines.size(); ++i)
    EXPECT_FLOAT_EQ(layout.lines()[i].baseline - layout.lines()[i - 1].baseline, layout.lineHeight());
  // The font's line height is per em, so it is multiplied by the size.
  EXPECT_FLOAT_EQ(layout.lineHeight(), Sans().lineHeight() * 36);
}

TEST(TextLayoutTest, WordsWiderThanTheBoxAndCjkTextBreakBetweenCharacters) {
  struct Case {
    const char* text;
    float width;
    bool splitsWord;
  };
  // Only a break inside a spaced word counts as splitting it; breaks between CJK characters leave
  // splitWord false, even in mixed text.
  const Case cases[] = {
      {"Supercalifragilistic", 150, true},
      {"雪球比赛开始了请准备好", 100, false},  // no spaces: breaks between characters
      {"Level 12 雪球比赛开始了", 160, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TextLayout layout;
    layout.Build(c.text, {&Sans(), 36, TextAlignment::UpperLeft, true}, {c.width, 1000});
    EXPECT_GE(layout.lines().size(), 2u);
    size_t glyphs = 0;
    for (const TextLine& line : layout.lines()) {
      EXPECT_GT(line.glyphCount, 0u);
      EXPECT_LE(line.width, c.width);
      glyphs += line.glyphCount;
    }
    // Spaces at the breaks count as glyphs too.
    EXPECT_EQ(glyphs, utf8::Length(c.text));
    EXPECT_EQ(layout.splitWord(), c.splitsWord);
  }
}

// Full stops, commas and closing marks never start a line: they go down with the character
// before them, at every width that holds two characters.
TEST(TextLayoutTest, CjkClosingMarksStayWithTheCharacterBefore) {
  const std::string text = "広告のおかげで無料です。広告パートナーがこの端末のデータを使って、表示します！";
  // At size 36 a full-width character takes about 36 units, so a width of 100 holds two (72) but
  // not three (108). The step of 7 moves the breaks to different places in the text.
  for (float width = 100; width <= 700; width += 7) {  // at least two characters a line
    TextLayout layout;
    layout.Build(text, {&Sans(), 36, TextAlignment::UpperLeft, true}, {width, 1000});
    for (const std::string& line : Lines(layout)) {
      size_t at = 0;
      // The whole code point is compared, as each of these marks takes three bytes in UTF-8.
      // 0x30FC is the long vowel mark ー, as in データ, which may not start a line either.
      const uint32_t first = utf8::Next(line, at);
      EXPECT_TRUE(first != 0x3002 && first != 0x3001 && first != 0xFF01 && first != 0x30FC)
          << "width " << width << ": line starts with a closing mark: " << line;
    }
  }
}

TEST(TextLayoutTest, AlignmentPlacesTheBlockInTheBox) {
  const glm::vec2 box(600, 300);
  TextLayout probe;
  // Measures the block once; the cases below derive their offsets from this extent.
  probe.Build("Start", {&Sans(), 40, TextAlignment::UpperLeft, false}, box);
  const glm::vec2 e = probe.extent();
  const float ascent = Sans().ascent() * 40;
  struct Case {
    TextAlignment alignment;
    float left, baseline;
  };
  // The spare room is the box less the block: none of it goes before the block at upper left, half
  // when centred, all at lower right. A block 100 wide in the 600 box would start at 0, 250 and
  // 500.
  const Case cases[] = {
      {TextAlignment::UpperLeft, 0, ascent},
      {TextAlignment::MiddleCenter, (box.x - e.x) / 2, (box.y - e.y) / 2 + ascent},
      {TextAlignment::LowerRight, box.x - e.x, box.y - e.y + ascent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.alignment));
    TextLayout layout;
    layout.Build("Start", {&Sans(), 40, c.alignment, false}, box);
    ASSERT_EQ(layout.lines().size(), 1u);
    EXPECT_NEAR(layout.lines()[0].left, c.left, 1e-3f);
    EXPECT_NEAR(layout.lines()[0].baseline, c.baseline, 1e-3f);
    // Pen positions already include the alignment offset; they are measured from the box, not from
    // the line.
    EXPECT_NEAR(layout.glyphs()[0].pen.x, c.left, 1e-3f);
  }
}

TEST(TextLayoutTest, ExplicitBreaksAndCaretPositions) {
  TextLayout layout;
  layout.Build("ab\n\ncd", {&Sans(), 30, TextAlignment::UpperLeft, true}, {500, 500});
  ASSERT_EQ(layout.lines().size(), 3u);
  EXPECT_EQ(layout.lines()[1].glyphCount, 0u);  // the empty middle line keeps its height
  EXPECT_FLOAT_EQ(layout.lines()[2].baseline - layout.lines()[0].baseline, 2 * layout.lineHeight());
  // The indices are a 0, b 1, the line breaks 2 and 3, c 4 and d 5. So 3 is the caret on the empty
  // line and 6 the one after the last character.
  const auto a = layout.CaretAt(0), b = layout.CaretAt(1), end = layout.CaretAt(6), empty = layout.CaretAt(3);
  EXPECT_FLOAT_EQ(a.x, 0);
  EXPECT_GT(b.x, a.x);
  EXPECT_GT(end.x, 0);
  EXPECT_FLOAT_EQ(end.top, a.top + 2 * layout.lineHeight());
  EXPECT_FLOAT_EQ(empty.x, 0);
  EXPECT_FLOAT_EQ(empty.top, a.top + layout.lineHeight());
}
