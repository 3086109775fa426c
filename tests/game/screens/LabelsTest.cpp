/*
 * Checks the label table from two sides. One test reads the shipped JSON directly and looks up the
 * ids gathered from the screen templates, while the others go through Labels::Get with a Runtime
 * alive, since that call takes no folder and depends on the running one. Broken tables are written
 * to a temporary folder, where a lookup must fall back to the id and leave a complaint in the log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/screens/Labels.h"
#include "tests/engine/store/TempFolder.h"

namespace kelvora::test {
namespace {

// A file that can't be opened gives empty text, which, like malformed JSON, parses to a discarded
// value instead of throwing, so callers must check the result.
nlohmann::json ReadJson(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return nlohmann::json::parse(s.str(), nullptr, false);
}

// Walks depth first and appends to `out` without clearing it; an id used twice is listed twice.
void CollectLabelIds(const nlohmann::json& j, std::vector<std::string>& out) {
  if (j.is_object()) {
    if (j.value("type", "") == "LabelText" && j.contains("id")) out.push_back(j["id"].get<std::string>());
    for (auto& [key, value] : j.items()) CollectLabelIds(value, out);
  } else if (j.is_array()) {
    for (const auto& v : j) CollectLabelIds(v, out);
  }
}

// Every label a screen template names, and every one the screens' code asks for, is in the table.
TEST(LabelsTest, EveryLabelOfTheScreensIsInTheTable) {
  const std::string assets = engine::DefaultAssetsDir();
  const nlohmann::json table = ReadJson(Labels::PathIn(assets));
  ASSERT_TRUE(table.contains("labels"));
  std::vector<std::string> ids = {"loading.1", "loading.2", "loading.3", "home.level", "ingame.level", "unlock.skin"};
  for (const auto& entry : std::filesystem::directory_iterator(assets + "/templates/ui")) {
    const nlohmann::json t = ReadJson(entry.path().string());
    ASSERT_FALSE(t.is_discarded()) << entry.path();
    CollectLabelIds(t, ids);
  }
  // Six ids are seeded above, so passing takes at least 15 from the templates; a scan that finds
  // almost nothing can't pass unnoticed.
  ASSERT_GT(ids.size(), 20u);
  for (const std::string& id : ids) EXPECT_TRUE(table["labels"].contains(id)) << "no label '" << id << "'";
}

TEST(LabelsTest, ReadsTheTableOfTheRunningAssetsFolder) {
  engine::Runtime rt({.headless = true, .assetsDir = engine::DefaultAssetsDir()});
  EXPECT_EQ(Labels::Get("loading.1"), "Loading.");
  EXPECT_EQ(Labels::Get("home.level"), "Level ");
}

struct BadTable {
  const char* name;
  const char* text;  // null: no file
  const char* complaint;
};

class BadLabelsTest : public ::testing::TestWithParam<BadTable> {};

TEST_P(BadLabelsTest, NamesTheFileAndShowsIds) {
  const BadTable c = GetParam();
  engine::test::TempFolder folder;
  std::filesystem::create_directory(folder.path("lang"));
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // Runtime starts.
  if (c.text) std::ofstream(folder.path("lang/labels.json")) << c.text;
  engine::Log::SetEcho(false);
  engine::Log::Capture log;
  {
    engine::Runtime rt({.headless = true, .assetsDir = folder.root()});
    EXPECT_EQ(Labels::Get("home.play"), "home.play");
    EXPECT_EQ(Labels::Get("home.play"), "home.play");
  }
  engine::Log::SetEcho(true);
  EXPECT_TRUE(log.contains(folder.path("lang/labels.json"))) << log.text();
  EXPECT_TRUE(log.contains(c.complaint)) << log.text();
  // A missing label is reported once, not at every use.
  const std::string& all = log.text();
  size_t n = 0;
  // Resuming at `at + 1` steps past the match just counted; two lookups above must still give n =
  // 1.
  for (size_t at = all.find("no label 'home.play'"); at != std::string::npos; at = all.find("no label 'home.play'", at + 1)) ++n;
  EXPECT_EQ(n, 1u);
}

INSTANTIATE_TEST_SUITE_P(Tables, BadLabelsTest,
                         ::testing::Values(BadTable{"Missing", nullptr, "cannot read"},
                                           BadTable{"NotJson", "{labels: oops", "expected an object"},
                                           BadTable{"WrongShape", R"({"labels": ["PLAY"]})", "expected an object"},
                                           BadTable{"TextNotString", R"({"labels": {"home.play": 3}})", "labels.home.play: expected a text"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelvora::test
