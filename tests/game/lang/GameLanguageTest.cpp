/*
 * Tests how the game picks its language, stores it and applies it to labels, at three levels. The
 * first tests boot the real Loading scene with a chosen locale or language option, on data folders
 * that can outlive a run. ShippedTable then checks the delivered table, templates, scenes and
 * fonts against one another. LanguageOnATable builds a tiny assets folder and scene for failures
 * the shipped data should not contain. A code already stored comes before the device's language,
 * so tests that need a fresh choice use a fresh store.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/text/Font.h"
#include "engine/text/TextMesh.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Text.h"

#include "services/FakeServices.h"
#include "services/ServiceHub.h"

#include "game/foundation/StoredKeys.h"
#include "game/lang/GameLanguage.h"
#include "game/screens/Panel_Loading.h"

#include "tests/engine/core/TraceFile.h"
#include "tests/engine/store/TempFolder.h"

namespace kelvora::test {
namespace {

// The desktop's locale as a process sees it; put back when the test ends.
class Locale {
 public:
  // Copies the values, since the pointers from getenv may not survive a later setenv. An unset
  // variable is kept as nullopt, apart from one that is set but empty.
  Locale() {
    for (const char* v : kVars)
      _saved.push_back(std::getenv(v) ? std::optional<std::string>(std::getenv(v)) : std::nullopt);
  }
  // Variables that were unset are removed again, not left as empty strings, so later tests in the
  // process see the environment as it was.
  ~Locale() {
    for (size_t i = 0; i < std::size(kVars); ++i) {
      if (_saved[i])
        setenv(kVars[i], _saved[i]->c_str(), 1);
      else
        unsetenv(kVars[i]);
    }
  }
  // GNU gettext lets LANGUAGE outrank the others, so it is cleared. The remaining three get the
  // same value, so it does not matter which is read first.
  void Set(const char* locale) {
    unsetenv("LANGUAGE");
    for (const char* v : {"LANG", "LC_ALL", "LC_MESSAGES"}) setenv(v, locale, 1);
  }

 private:
  // The constructor and destructor both walk this list, so entry i of _saved belongs to entry i
  // here.
  static constexpr const char* kVars[] = {"LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES"};
  std::vector<std::optional<std::string>> _saved;
};

// The game's first scene as shipped, on a data folder that lives across runs; a few frames are
// enough for the language to be chosen and the loading screen to show its labels.
struct LoadingRun {
  std::unique_ptr<engine::Runtime> rt;

  // Starts the game anew; calling it again with the same dataDir acts as a restart that finds what
  // the last run stored. An empty deviceLanguage leaves the choice to the locale.
  void Boot(const std::string& dataDir, const std::string& deviceLanguage = "") {
    // Ends the old runtime first. Assigning alone would build the new one while the old one still
    // held the same data folder.
    rt.reset();
    rt = std::make_unique<engine::Runtime>(
        engine::RuntimeConfig{.headless = true, .seed = 1, .dataDir = dataDir, .deviceLanguage = deviceLanguage});
    auto fakes = services::MakeFakeServices(rt->mainThread());
    // Has to come before the scene loads, so its components find the services in place.
    services::ServiceHub::Install(*rt, std::move(fakes.set));
    rt->world().LoadScene("Loading");
    rt->RunFrames(3);
  }
  // A missing object or label gives a text with the path in it, so the comparison fails readably
  // instead of crashing on a null pointer.
  std::string Shown(const char* objectPath) const {
    engine::GameObject* go = rt->world().Find(objectPath);
    engine::Text* text = go ? go->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : "(no label at " + std::string(objectPath) + ")";
  }
  std::string FontOf(const char* objectPath) const {
    engine::GameObject* go = rt->world().Find(objectPath);
    engine::Text* text = go ? go->GetComponent<engine::Text>() : nullptr;
    return text ? text->font : "";
  }
};

constexpr const char* kTagline = "Canvas/PanelLoading/Tagline";

TEST(GameLanguageLocale, AFirstStartTakesTheDesktopLanguageAndKeepsItAfterwards) {
  engine::Log::SetEcho(false);
  Locale locale;
  engine::test::TempFolder data;
  LoadingRun run;

  locale.Set("vi_VN.UTF-8");
  {
    // Scoped to this one boot, so the records below count a single language choice.
    engine::test::TraceFile trace;
    run.Boot(data.root());
    EXPECT_EQ(StoredKeys::GetText(StoredKeys::SETTING_LANG), "VI");
    EXPECT_EQ(GameLanguage::Instance()->crr_lang_code, "VI");
    EXPECT_EQ(run.Shown(kTagline), "Lăn. Xây. Chiến thắng!");
    const auto records = trace.Records("lang");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["code"], "VI");
    EXPECT_EQ(records[0]["stored"], true);
  }

  // The desktop changed its language; the game keeps the one it chose.
  locale.Set("de_DE.UTF-8");
  run.Boot(data.root());
  EXPECT_EQ(GameLanguage::Instance()->crr_lang_code, "VI");
  EXPECT_EQ(run.Shown(kTagline), "Lăn. Xây. Chiến thắng!");

  // A language the table lacks gives the default, English.
  engine::test::TempFolder fresh;
  // Needs the fresh folder, as the first one would still answer VI.
  locale.Set("sv_SE.UTF-8");
  run.Boot(fresh.root());
  EXPECT_EQ(GameLanguage::Instance()->crr_lang_code, "EN");
  EXPECT_EQ(run.Shown(kTagline), "Roll it. Build it. Win it!");
  // Shut down before echo returns, so anything logged on the way out stays off the console too.
  run.rt.reset();
  engine::Log::SetEcho(true);
}

TEST(GameLanguageLocale, TheRunsLanguageOptionPicksTextsAndFonts) {
  engine::Log::SetEcho(false);
  // One folder per language: with a shared one, the JP stored by the first boot would win over the
  // EN option of the second.
  engine::test::TempFolder ja, en;
  LoadingRun run;
  run.Boot(ja.root(), "JP");
  EXPECT_EQ(run.Shown(kTagline), "転がして、架けて、勝ち取れ！");
  EXPECT_EQ(run.FontOf(kTagline), "NotoSansCJK-JP-Bold");
  // The default language restores the label's own font.
  run.Boot(en.root(), "EN");
  EXPECT_EQ(run.FontOf(kTagline), "DejaVuSans-Bold");
  run.rt.reset();
  engine::Log::SetEcho(true);
}

// ---------------------------------------------------------------- the shipped table

std::string ReadFile(const std::string& path) {
  // Binary mode keeps line ends and UTF-8 bytes as they are. A file that cannot be opened gives an
  // empty string.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Walks the JSON to any depth and gathers the id_text of the text-changing components, so labels
// on nested children are found too. Scalars and the discarded value of a failed parse are neither
// object nor array and add nothing.
void CollectIds(const nlohmann::json& j, std::set<std::string>& out) {
  if (j.is_object()) {
    if (j.value("type", "") == "AutoChangeText" || j.value("type", "") == "AutoChangeTextTM")
      out.insert(j.value("id_text", ""));
    for (const auto& [k, v] : j.items()) CollectIds(v, out);
  } else if (j.is_array()) {
    for (const auto& v : j) CollectIds(v, out);
  }
}

class ShippedTable : public ::testing::Test {
 protected:
  // Loads the table, the list of language assets and the ids in use, which the tests then hold
  // against each other.
  void SetUp() override {
    const std::string assets = engine::DefaultAssetsDir();
    std::vector<std::string> problems;
    LanguageTable::Parse(ReadFile(assets + "/lang/Language.txt"), "Language.txt", languages, &problems);
    // The message is evaluated only on failure, so front() is not reached while the list is empty.
    EXPECT_TRUE(problems.empty()) << problems.front();
    const nlohmann::json gl = nlohmann::json::parse(ReadFile(assets + "/templates/GameLanguage.json"));
    // Relies on GameLanguage being the first component in its template.
    langs = gl["components"][0]["langs"];
    namespace fs = std::filesystem;
    // Templates may lie in subfolders, so this search is recursive; the one over scenes is flat.
    for (const auto& e : fs::recursive_directory_iterator(assets + "/templates"))
      if (e.path().extension() == ".json")
        CollectIds(nlohmann::json::parse(ReadFile(e.path().string()), nullptr, false), ids);
    for (const auto& e : fs::directory_iterator(assets + "/scenes"))
      CollectIds(nlohmann::json::parse(ReadFile(e.path().string()), nullptr, false), ids);
    // Texts that screens set from code.
    for (const char* id : {"home.level", "ingame.level", "loading.1", "loading.2", "loading.3", "unlock.skin"})
      ids.insert(id);
  }
  // Language code to that language's texts, which are keyed by id.
  LanguageTable::Languages languages;
  nlohmann::json langs;
  // A set, so an id used by many labels is checked once per language.
  std::set<std::string> ids;
};

TEST_F(ShippedTable, HasElevenLanguagesEachWithItsAsset) {
  const std::set<std::string> codes{"ZH", "EN", "FR", "DE", "IT", "JP", "KR", "PT", "RU", "ES", "VI"};
  std::set<std::string> columns, assets;
  for (const auto& [code, texts] : languages) columns.insert(code);
  for (const auto& a : langs) assets.insert(a["lang_code"].get<std::string>());
  // Comparing whole sets fails on an extra code as well as on a missing one.
  EXPECT_EQ(columns, codes);
  EXPECT_EQ(assets, codes);
}

TEST_F(ShippedTable, EveryLabelHasATextInEveryLanguage) {
  // Without this, a search that found no ids would let the loops below pass without checking
  // anything.
  EXPECT_GT(ids.size(), 30u);
  for (const auto& [code, texts] : languages)
    for (const std::string& id : ids) {
      auto it = texts.find(id);
      // Fatal, because the next line dereferences the iterator.
      ASSERT_NE(it, texts.end()) << code << " lacks '" << id << "'";
      EXPECT_FALSE(it->second.empty()) << code << " '" << id << "' is empty";
    }
}

// Every character a language shows has a glyph in the font it is drawn with: the language's
// own font, or the labels' fonts for the languages that keep them. No boxes on screen.
TEST_F(ShippedTable, EveryCharacterHasAGlyphInItsFont) {
  for (const auto& a : langs) {
    const std::string code = a["lang_code"];
    std::vector<std::string> fonts;
    // An empty font means the labels keep their own, so both of those fonts must cover the
    // language.
    if (!a["font"].get<std::string>().empty())
      fonts.push_back(a["font"]);
    else
      fonts = {"DejaVuSans", "DejaVuSans-Bold"};
    for (const std::string& name : fonts) {
      const engine::Font* font = engine::Font::Get(name);
      ASSERT_TRUE(font) << name;
      for (const auto& [key, text] : languages[code])
        for (size_t i = 0; i < text.size();) {
          // Next moves i past the character it decodes, which is why the loop has no increment: at
          // an "é", bytes C3 A9, it returns E9 and i grows by 2.
          const uint32_t cp = engine::utf8::Next(text, i);
          EXPECT_TRUE(font->HasGlyph(cp)) << code << " '" << key << "': U+" << std::hex << cp << " missing in " << name;
        }
    }
  }
}

// ---------------------------------------------------------------- failures, on a small table

class LanguageOnATable : public ::testing::Test {
 protected:
  // An assets folder holding only the language table; `langs` is the GameLanguage's list.
  void Boot(const std::string& table, const std::string& langsJson, const std::string& device) {
    // An empty table writes no file at all, which is how the unreadable table is tested.
    if (!table.empty()) {
      std::filesystem::create_directories(assets.path("lang"));
      std::ofstream(assets.path("lang/Language.txt")) << table;
    }
    rt = std::make_unique<engine::Runtime>(
        engine::RuntimeConfig{.headless = true, .assetsDir = assets.root(), .deviceLanguage = device});
    // langsJson is pasted between the brackets of the list, so it holds objects separated by
    // commas, without brackets of its own. NoText carries an AutoChangeText but no Text on
    // purpose, to draw the log message about it.
    ASSERT_TRUE(rt->world().LoadSceneFromJson("Loading", R"({"name": "Loading", "objects": [
      {"name": "GameLanguage", "components": [{"type": "GameLanguage", "langs": [)" +
                                                             langsJson + R"(]}]},
      {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "font": "DejaVuSans"},
                                         {"type": "AutoChangeText", "id_text": "k"}]},
      {"name": "NoText", "components": [{"type": "AutoChangeText", "id_text": "k"}]}]})"));
    rt->RunFrames(1);
  }
  std::string Label() const { return rt->world().Find("Label")->GetComponent<engine::Text>()->text; }

  // Declared before rt and so destroyed after it: the runtime ends while its assets folder still
  // exists.
  engine::test::TempFolder assets;
  std::unique_ptr<engine::Runtime> rt;
  engine::Log::Capture log;
};

TEST_F(LanguageOnATable, AKeyTheLanguageLacksShowsEmpty) {
  // The row for k stops after the EN column, so VI has no text for it.
  Boot("Key;EN;VI\nk;a\n", R"({"lang_code": "EN"}, {"lang_code": "VI"})", "VI");
  EXPECT_EQ(Label(), "empty!!");
  EXPECT_TRUE(log.contains("[GameLanguage]: key(k) is empty value")) << log.text();
  EXPECT_TRUE(log.contains("Object: NoText not include text")) << log.text();
}

TEST_F(LanguageOnATable, ALanguageWithoutAnAssetIsTranslatedButNotStored) {
  engine::test::TraceFile trace;
  // The table has a VI column but the list of assets has only EN, so the label is translated while
  // nothing is stored.
  Boot("Key;EN;VI\nk;a;b\n", R"({"lang_code": "EN"})", "VI");
  EXPECT_EQ(Label(), "b");
  EXPECT_EQ(StoredKeys::GetText(StoredKeys::SETTING_LANG), "");
  const auto records = trace.Records("lang");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["stored"], false);
}

TEST_F(LanguageOnATable, AnUnreadableTableIsNamedAndEveryLabelShowsEmpty) {
  Boot("", R"({"lang_code": "EN"})", "EN");
  EXPECT_EQ(Label(), "empty!!");
  EXPECT_TRUE(log.contains(assets.path("lang/Language.txt"))) << log.text();
}

// Text-mesh labels take a text-mesh font of the current language, the default one included;
// plain labels in the default language keep their own.
TEST_F(LanguageOnATable, TextMeshLabelsTakeTheDefaultLanguagesFontToo) {
  Boot("Key;EN\nk;a\n", R"({"lang_code": "EN", "font": "NotoSansCJK", "tm_font": "NotoSansCJK"})", "EN");
  EXPECT_EQ(rt->world().Find("Label")->GetComponent<engine::Text>()->font, "DejaVuSans");
  // This scene has no GameLanguage of its own; its labels depend on what the Loading scene set up.
  ASSERT_TRUE(rt->world().LoadSceneFromJson("Main", R"({"name": "Main", "objects": [
    {"name": "Tag", "components": [{"type": "TextMesh", "font": "DejaVuSans-Bold"}, {"type": "AutoChangeFontTM"}]},
    {"name": "TagText", "components": [{"type": "TextMesh", "font": "DejaVuSans-Bold"}, {"type": "AutoChangeTextTM", "id_text": "k"}]}]})"));
  rt->RunFrames(2);
  EXPECT_EQ(rt->world().Find("Tag")->GetComponent<engine::TextMesh>()->font, "NotoSansCJK");
  const engine::TextMesh* text = rt->world().Find("TagText")->GetComponent<engine::TextMesh>();
  // AutoChangeTextTM replaces the text and leaves the font; changing the font is the work of
  // AutoChangeFontTM on the other object.
  EXPECT_EQ(text->font, "DejaVuSans-Bold");
  EXPECT_EQ(text->text, "a");
}

TEST_F(LanguageOnATable, AStoredChoiceWinsOverTheDevice) {
  // Boot cannot be used here, as it creates the runtime and loads the scene in one go, with no
  // chance to store a value in between.
  rt = std::make_unique<engine::Runtime>(engine::RuntimeConfig{.headless = true, .assetsDir = assets.root()});
  rt->settings().SetString("SETTING_LANG", "VI");
  auto keep = std::move(rt);
  // The store is in memory, so the same runtime boots the scene.
  std::filesystem::create_directories(assets.path("lang"));
  // The table may be written this late because it is not needed until the scene loads.
  std::ofstream(assets.path("lang/Language.txt")) << "Key;EN;VI\nk;a;b\n";
  ASSERT_TRUE(keep->world().LoadSceneFromJson("Loading", R"({"name": "Loading", "objects": [
    {"name": "GameLanguage", "components": [{"type": "GameLanguage", "langs": [{"lang_code": "VI"}]}]}]})"));
  keep->RunFrames(1);
  EXPECT_EQ(GameLanguage::Get("k"), "b");
}

// A damaged store's code that the table has no column for would leave every label "empty!!":
// it is named, and the device language chooses instead.
TEST_F(LanguageOnATable, AStoredCodeWithoutAColumnIsReplacedByTheDeviceLanguage) {
  std::filesystem::create_directories(assets.path("lang"));
  std::ofstream(assets.path("lang/Language.txt")) << "Key;EN;VI\nk;a;b\n";
  auto keep = std::make_unique<engine::Runtime>(
      engine::RuntimeConfig{.headless = true, .assetsDir = assets.root(), .deviceLanguage = "VI"});
  // An X followed by a control byte matches no column, and as it is not empty it cannot pass for a
  // missing choice either.
  keep->settings().SetString("SETTING_LANG", "X\x01");
  ASSERT_TRUE(keep->world().LoadSceneFromJson("Loading", R"({"name": "Loading", "objects": [
    {"name": "GameLanguage", "components": [{"type": "GameLanguage", "langs": [{"lang_code": "VI"}]}]}]})"));
  keep->RunFrames(1);
  EXPECT_EQ(GameLanguage::Get("k"), "b");
  // The new choice overwrites the damaged code, so the next start reads a usable one.
  EXPECT_EQ(StoredKeys::GetText(StoredKeys::SETTING_LANG), "VI");
  EXPECT_TRUE(log.contains("stored SETTING_LANG")) << log.text();
}

}  // namespace
}  // namespace kelvora::test
