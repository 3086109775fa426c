#include <gtest/gtest.h>
#include <optional>

#include "game/lang/LanguageTable.h"

namespace kelvora::test {
namespace {

struct TableCase {
  const char* name;
  const char* text;
  const char* code;
  const char* key;
  std::optional<std::string> expected;  // nullopt: the language has no text for the key
  size_t problems = 0;
  bool codeMissing = false;  // no table at all for `code`
};

class LanguageTableCases : public ::testing::TestWithParam<TableCase> {};

TEST_P(LanguageTableCases, ReadsAsWritten) {
  const TableCase& c = GetParam();
  LanguageTable::Languages languages;
  std::vector<std::string> problems;
  LanguageTable::Parse(c.text, "test table", languages, &problems);
  EXPECT_EQ(problems.size(), c.problems);
  for (const std::string& p : problems) EXPECT_EQ(p.rfind("test table: ", 0), 0u) << p;
  auto table = languages.find(c.code);
  ASSERT_EQ(table == languages.end(), c.codeMissing);
  if (c.codeMissing) return;
  auto text = table->second.find(c.key);
  if (!c.expected) {
    EXPECT_EQ(text, table->second.end()) << "unexpected text '" << text->second << "'";
    return;
  }
  ASSERT_NE(text, table->second.end());
  EXPECT_EQ(text->second, *c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Parser, LanguageTableCases,
    ::testing::Values(
        // CR LF line ends: the carriage return stays in the last field and in the last code.
        TableCase{"CrLfFirstLanguage", "Key;EN;VI\r\nk;a;b\r\n", "EN", "k", "a"},
        TableCase{"CrLfLastLanguageKeepsTheReturn", "Key;EN;VI\r\nk;a;b\r\n", "VI\r", "k", "b\r"},
        TableCase{"CrLfLastCodeIsNotThePlainCode", "Key;EN;VI\r\nk;a;b\r\n", "VI", "k", std::nullopt, 0, true},
        // A short row gives the first languages only.
        TableCase{"ShortRowFirstLanguage", "Key;EN;VI\nk;a\n", "EN", "k", "a"},
        TableCase{"ShortRowMissingLanguage", "Key;EN;VI\nk;a\n", "VI", "k", std::nullopt},
        // The first row of a key wins, in every language.
        TableCase{"DuplicateKeyFirstWins", "Key;EN;VI\nk;first;một\nk;second;hai\n", "VI", "k", "một"},
        // A language with no column has no table.
        TableCase{"MissingColumn", "Key;EN;VI\nk;a;b\n", "FR", "k", std::nullopt, 0, true},
        TableCase{"BlankLinesSkipped", "Key;EN\n\nk;a\n\n", "EN", "k", "a"},
        TableCase{"TextsNotTrimmed", "Key;EN\nk; spaced  \n", "EN", "k", " spaced  "},
        TableCase{"EmptyFieldGivesEmptyText", "Key;EN;VI\nk;;b\n", "EN", "k", ""},
        TableCase{"KeysAreCaseSensitive", "Key;EN\nK;a\n", "EN", "k", std::nullopt},
        TableCase{"NoTrailingLineFeed", "Key;EN\nk;a", "EN", "k", "a"},
        // Malformed: said, and read the sound way.
        TableCase{"ExtraFieldsDropped", "Key;EN\nk;a;stray\n", "EN", "k", "a", 1},
        TableCase{"DuplicateCodeKeepsFirstColumn", "Key;EN;EN\nk;a;b\n", "EN", "k", "a", 1},
        TableCase{"EmptyTable", "", "EN", "k", std::nullopt, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelvora::test
