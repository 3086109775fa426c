/*
 * Checks that auto-sized text gets the largest font size that fits its box without splitting a
 * word, and that a fixed size is left alone.
 */
#include <gtest/gtest.h>

#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"

using namespace engine;

TEST(TextTest, AutoSizePicksTheLargestSizeThatFits) {
  Runtime rt{{.headless = true}};
  auto* text = rt.world().CreateObject("Label")->AddComponent<Text>();
  text->autoSize = true;
  text->minSize = 10;
  text->maxSize = 80;
  struct Case {
    const char* text;
    glm::vec2 box;
  };
  const Case cases[] = {
      {"OK", {300, 100}},                                 // short: height decides
      {"Watch an ad for a bigger snowball", {300, 100}},  // wraps: lines decide
      {"Supercalifragilistic", {200, 400}},               // one word: shrinks rather than break it
  };
  // The cases must stay ordered from largest to smallest resulting size, because each is checked
  // against the one before; the huge start value lets the first pass.
  float previous = 1e9f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    text->text = c.text;
    const TextLayout& layout = text->Layout(c.box);
    const float size = text->resolvedSize();
    EXPECT_GE(size, 10);
    EXPECT_LE(size, 80);
    EXPECT_LE(layout.extent().x, c.box.x + 0.01f);
    EXPECT_LE(layout.extent().y, c.box.y + 0.01f);
    EXPECT_FALSE(layout.splitWord());
    // At 80 the upper limit decides, and a larger size might well fit, so the check is skipped.
    if (size < 80) {  // one size larger would not fit
      TextLayout bigger;
      bigger.Build(c.text, {text->resolvedFont(), size + 1, text->alignment, true}, c.box);
      EXPECT_TRUE(bigger.extent().x > c.box.x + 0.01f || bigger.extent().y > c.box.y + 0.01f || bigger.splitWord());
    }
    EXPECT_LT(size, previous + 1e-3f);
    previous = size;
  }
  // Without auto-size the asked size is used, fitting or not.
  text->autoSize = false;
  // 90 is above maxSize and so also shows that the limits apply only to auto-sizing.
  text->fontSize = 90;
  text->Layout({300, 100});
  EXPECT_EQ(text->resolvedSize(), 90);
}
