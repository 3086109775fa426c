/*
 * Checks GameHelper's index padding, integer-to-enum conversion, UTF-8 repair, local clock and
 * child removal. The first four run without an engine, while the child-removal tests build a small
 * hierarchy in the fixture's world and differ in whether a frame must pass before the children are
 * gone. The clock test changes the process-wide time zone, so it goes through a helper that puts
 * the old one back.
 */
#include <cstdlib>
#include <ctime>
#include <optional>

#include "game/foundation/GameHelper.h"

#include "tests/game/foundation/FoundationFixture.h"

namespace kelvora::test {
enum class FoundationNamedKind { Normal, Ice, Lava };
// Has no registered names; its last member marks the end of the range, so 1 converts but 2, the
// value of Count itself, is rejected.
enum class FoundationCountedKind { First, Second, Count };
}  // namespace kelvora::test

// Invoked at global scope with the qualified enum name, which is why the test namespace is closed
// before it and reopened after.
ENGINE_ENUM_NAMES(kelvora::test::FoundationNamedKind, "Normal", "Ice", "Lava");

namespace kelvora::test {
namespace {

TEST(FoundationGameHelper, ConvetIndexPadsToThreeDigits) {
  // Three digits is a minimum width, not a limit: 4567 comes back whole.
  const std::pair<int, const char*> cases[] = {{0, "000"},  {1, "001"},   {9, "009"},   {10, "010"},   {11, "011"},
                                               {99, "099"}, {100, "100"}, {123, "123"}, {4567, "4567"}};
  for (auto [index, text] : cases) EXPECT_EQ(GameHelper::ConvetIndex(index), text) << index;
}

TEST(FoundationGameHelper, ToEnumGivesMembersAndThrowsOnAnythingElse) {
  EXPECT_EQ(GameHelper::ToEnum<FoundationNamedKind>(0), FoundationNamedKind::Normal);
  EXPECT_EQ(GameHelper::ToEnum<FoundationNamedKind>(2), FoundationNamedKind::Lava);
  EXPECT_THROW(GameHelper::ToEnum<FoundationNamedKind>(3), std::invalid_argument);
  EXPECT_THROW(GameHelper::ToEnum<FoundationNamedKind>(-1), std::invalid_argument);

  EXPECT_EQ(GameHelper::ToEnum<FoundationCountedKind>(1), FoundationCountedKind::Second);
  EXPECT_THROW(GameHelper::ToEnum<FoundationCountedKind>(2), std::invalid_argument);
}

TEST(FoundationGameHelper, UTF8TOUnicodeKeepsWellFormedTextAndReplacesBrokenSequences) {
  // The split pair works out as D83D and DE00: 0x10000 + 0x3D * 0x400 + 0x200 = U+1F600, which is
  // F0 9F 98 80 in UTF-8. Literals are broken before "b" because a hex escape would otherwise take
  // it in as another digit.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"Snow Ball 123", "Snow Ball 123"},
      {"Tiếng Việt: Đã lưu", "Tiếng Việt: Đã lưu"},
      {"雪球 ゲーム 눈덩이", "雪球 ゲーム 눈덩이"},
      {"Привет, ¡olé! €", "Привет, ¡olé! €"},
      {"\xF0\x9F\x98\x80 emoji \xF0\x9F\x8F\x86", "\xF0\x9F\x98\x80 emoji \xF0\x9F\x8F\x86"},
      // Surrogates written on their own: unpaired ones become U+FFFD, a split pair joins up.
      {"a\xED\xA0\x80"
       "b",
       "a\xEF\xBF\xBD"
       "b"},
      {"\xED\xB0\x80", "\xEF\xBF\xBD"},
      {"\xED\xA0\xBD\xED\xB8\x80", "\xF0\x9F\x98\x80"},
      // Other malformed bytes: one U+FFFD per bad sequence.
      {"x\xFFy", "x\xEF\xBF\xBDy"},
      {"\xE2\x82", "\xEF\xBF\xBD"},
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                                  // overlong '/'
      {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // above U+10FFFF
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(GameHelper::UTF8TOUnicode(in), out) << in;
}

// Runs body with the process time zone set to tz (POSIX form), then restores it.
template <class Body>
void WithTimeZone(const char* tz, Body body) {
  const char* old = std::getenv("TZ");
  // Copied because setenv may invalidate the pointer from getenv; an empty optional records that
  // TZ was unset, as opposed to set to an empty string.
  std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  setenv("TZ", tz, 1);
  // Makes the C library reread TZ; the same call is needed after restoring it.
  tzset();
  body();
  if (saved)
    setenv("TZ", saved->c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

TEST(FoundationGameHelper, CurrentTimeInSecondIsLocalWallClockSeconds) {
  // POSIX zone names carry the offset with the opposite sign: "UTC-3" is three hours east.
  const std::pair<const char*, int64_t> zones[] = {{"UTC0", 0}, {"UTC-3", 3 * 3600}, {"UTC+5:30", -(5 * 3600 + 1800)}};
  for (auto [tz, offset] : zones) {
    WithTimeZone(tz, [&, offset = offset, tz = tz] {
      // The clock may tick during the call, so the result is bracketed by two readings instead of
      // compared with one. For "UTC+5:30" both bounds are shifted by -19800 seconds.
      const int64_t before = int64_t(std::time(nullptr));
      const int64_t local = GameHelper::CurrentTimeInSecond();
      const int64_t after = int64_t(std::time(nullptr));
      EXPECT_GE(local, before + offset) << tz;
      EXPECT_LE(local, after + offset) << tz;
    });
  }
}

using FoundationGameHelperScene = FoundationFixture;

TEST_F(FoundationGameHelperScene, RemoveAllChildLeavesTheChildrenUntilTheEndOfTheFrame) {
  engine::GameObject* parent = world().CreateObject("Parent");
  // These references turn false once their object is destroyed, so they can still be tested after
  // the removal.
  std::vector<engine::Ref<engine::GameObject>> children;
  for (const char* name : {"A", "B", "C"}) children.emplace_back(world().CreateObject(name, parent->transform()));

  GameHelper::RemoveAllChild(parent->transform());
  EXPECT_EQ(parent->transform()->childCount(), 3);
  for (auto& c : children) EXPECT_TRUE(c);

  rt.Frame();
  EXPECT_EQ(parent->transform()->childCount(), 0);
  for (auto& c : children) EXPECT_FALSE(c);
}

TEST_F(FoundationGameHelperScene, RemoveAllChildOnEditorRemovesTheChildrenAtOnce) {
  engine::GameObject* parent = world().CreateObject("Parent");
  std::vector<engine::Ref<engine::GameObject>> children;
  for (const char* name : {"A", "B", "C"}) children.emplace_back(world().CreateObject(name, parent->transform()));
  // Gives the removal a deeper level to clear; a surviving grandchild would upset the object count
  // at the end.
  world().CreateObject("Grandchild", children[1]->transform());

  GameHelper::RemoveAllChildOnEditor(parent->transform());
  EXPECT_EQ(parent->transform()->childCount(), 0);
  for (auto& c : children) EXPECT_FALSE(c);
  rt.Frame();
  EXPECT_EQ(world().objectCount(), world().roots(1).size() + 1);  // the parent and the template root
}

}  // namespace
}  // namespace kelvora::test
