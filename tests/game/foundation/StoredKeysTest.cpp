// The stored-keys table, walked entry by entry, and a scan of the game's sources for keys that
// bypass it.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/InputField.h"

#include "game/foundation/StoredKeys.h"
#include "game/screens/Panel_Home.h"

#include "tests/services/ServiceRun.h"

namespace kelvora {
namespace {

class StoredKeysTest : public services::test::ServiceRun {};

TEST_F(StoredKeysTest, EveryKeyHasANameATypeAndADefaultThatAnEmptyStoreAnswers) {
  std::set<std::string_view> names;
  for (const StoredKey* key : StoredKeys::all) {
    SCOPED_TRACE(std::string(key->name));
    EXPECT_FALSE(key->name.empty());
    EXPECT_FALSE(key->meaning.empty());
    EXPECT_TRUE(names.insert(key->name).second) << "listed twice";
    EXPECT_EQ(StoredKeys::Find(key->name), key);
    EXPECT_FALSE(StoredKeys::Has(*key));
    switch (key->type) {
      case StoredType::Int:
        EXPECT_EQ(StoredKeys::GetInt(*key), key->intDefault);
        EXPECT_TRUE(key->textDefault.empty()) << "an integer key has no text default";
        break;
      case StoredType::Flag:
        EXPECT_TRUE(key->intDefault == 0 || key->intDefault == 1);
        EXPECT_TRUE(!key->seededAtStart || key->seedValue == 0 || key->seedValue == 1);
        EXPECT_EQ(StoredKeys::GetFlag(*key), key->intDefault == 1);
        break;
      case StoredType::Text:
        EXPECT_EQ(StoredKeys::GetText(*key), key->textDefault);
        EXPECT_FALSE(key->seededAtStart) << "no text key is written at start";
        break;
    }
  }
  EXPECT_EQ(StoredKeys::Find("level"), nullptr) << "names are case-sensitive";
}

TEST_F(StoredKeysTest, EveryKeyIsStoredAsItsType) {
  engine::SettingsStore& store = rt->settings();
  for (const StoredKey* key : StoredKeys::all) {
    SCOPED_TRACE(std::string(key->name));
    if (key->type == StoredType::Text) {
      StoredKeys::SetText(*key, "ä text");
      EXPECT_EQ(StoredKeys::GetText(*key), "ä text");
      EXPECT_EQ(store.GetString(key->name), "ä text");
    } else {
      StoredKeys::SetInt(*key, 1);
      EXPECT_EQ(StoredKeys::GetInt(*key), 1);
      EXPECT_EQ(store.GetInt(key->name, -1), 1) << "kept as an integer";
      EXPECT_EQ(store.GetString(key->name, "none"), "none") << "not as a text";
    }
    EXPECT_TRUE(StoredKeys::Has(*key));
  }
}

TEST_F(StoredKeysTest, StartValuesAreWrittenOnlyWhereTheKeyIsAbsent) {
  for (const StoredKey* key : StoredKeys::all) {
    SCOPED_TRACE(std::string(key->name));
    StoredKeys::SeedIfAbsent(*key);
    EXPECT_EQ(StoredKeys::Has(*key), key->seededAtStart);
    if (!key->seededAtStart) continue;
    EXPECT_EQ(StoredKeys::GetInt(*key), key->seedValue);
    StoredKeys::SetInt(*key, key->seedValue + 40);
    StoredKeys::SeedIfAbsent(*key);
    EXPECT_EQ(StoredKeys::GetInt(*key), key->seedValue + 40) << "a present value is left alone";
  }
}

// The table is the whole list: a literal key handed straight to the settings store
// (`settings().GetInt("...")` and the like) anywhere in the game's code must be one of its names.
TEST_F(StoredKeysTest, TheGameUsesNoKeyOutsideTheTable) {
  const std::regex call(
      R"re(settings\(\)\s*(\.|->)\s*(GetInt|SetInt|GetFloat|SetFloat|GetString|SetString|HasKey|DeleteKey)\s*\(\s*"([^"]*)")re");
  std::vector<std::string> strays;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(KELVORA_SOURCE_DIR) + "/game")) {
    const auto ext = entry.path().extension();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    for (std::sregex_iterator it(s.begin(), s.end(), call), end; it != end; ++it)
      if (!StoredKeys::Find((*it)[3].str())) strays.push_back(entry.path().string() + ": \"" + (*it)[3].str() + "\"");
  }
  EXPECT_TRUE(strays.empty()) << ::testing::PrintToString(strays);
}

// And the table is the only way in: no file of the game but the table's own reaches the
// settings store, so a key cannot be read with another type or default than the table's.
TEST_F(StoredKeysTest, NothingInTheGameReachesTheStoreButTheTable) {
  const std::regex bypass(R"re(settings\(\)\s*(\.|->)|engine/store/SettingsStore\.h|SettingsStore\s*&)re");
  std::vector<std::string> bypasses;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(KELVORA_SOURCE_DIR) + "/game")) {
    const auto ext = entry.path().extension();
    if ((ext != ".cpp" && ext != ".h") || entry.path().stem() == "StoredKeys") continue;
    std::ifstream in(entry.path());
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
      ++lineNo;
      if (std::regex_search(line, bypass)) bypasses.push_back(entry.path().string() + ":" + std::to_string(lineNo));
    }
  }
  EXPECT_TRUE(bypasses.empty()) << ::testing::PrintToString(bypasses);
}

// A stored name longer than the field that writes it (a million characters from an edited
// store) is cut where it is read to the field's characters, counted in code points.
TEST_F(StoredKeysTest, AStoredNameIsCutToTheNameFieldsCharacters) {
  engine::SettingsStore& store = rt->settings();
  std::string e16;
  for (int i = 0; i < 16; ++i) e16 += "\xC3\xA9";  // é, two bytes each
  const struct {
    std::string stored, read;
    bool warned;
  } cases[] = {
      {std::string(1000000, 'x'), std::string(16, 'x'), true},
      {e16 + e16, e16, true},
      {e16, e16, false},
      {"Player\xE4\xBD\xA0", "Player\xE4\xBD\xA0", false},
  };
  for (const auto& c : cases) {
    store.SetString(StoredKeys::PLAYER_NAME.name, c.stored);
    engine::Log::Capture log;
    EXPECT_EQ(StoredKeys::GetText(StoredKeys::PLAYER_NAME), c.read);
    EXPECT_EQ(log.contains("\"player_name\" is"), c.warned) << log.text();
    EXPECT_EQ(store.GetString(StoredKeys::PLAYER_NAME.name), c.stored) << "the stored text is left as it is";
  }

  // The field that writes the name takes as many characters as a reader gets.
  const engine::Template* home = world().LoadTemplate("ui/PanelHome");
  ASSERT_NE(home, nullptr);
  const Panel_Home* panel = home->prototype()->GetComponentInChildren<Panel_Home>(true);
  ASSERT_TRUE(panel && panel->txtPlayerName);
  EXPECT_EQ(panel->txtPlayerName->characterLimit, StoredKeys::PLAYER_NAME.maxChars);
}

}  // namespace
}  // namespace kelvora
