/*
 * Loads the language table, settles the current language and serves its texts and fonts from
 * static state that the labels share. Awake fills the dictionary, takes a code from the store, the
 * device or the default, and hands it to SetLanguage, which points dict at that language's table
 * and notifies the labels. Get, Font and TMFont read only that static state, so they need no
 * instance; before a language is set, Get gives the placeholder and the fonts are empty.
 */
#include "game/lang/GameLanguage.h"

#include "engine/core/CappedFile.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include "game/foundation/GameHelper.h"
#include "game/foundation/StoredKeys.h"

namespace kelvora {
namespace {
// Every label in eleven languages is 15 KB; a table far beyond that is not ours.
constexpr size_t kMaxTableBytes = size_t(4) << 20;
}  // namespace

ENGINE_COMPONENT(GameLanguage);

namespace {
struct DeviceCode {
  const char* language;
  const char* code;
};
constexpr DeviceCode kDeviceCodes[] = {
    {"Chinese", "ZH"}, {"English", "EN"},  {"French", "FR"},     {"German", "DE"},
    {"Italian", "IT"}, {"Japanese", "JP"}, {"Korean", "KR"},     {"Portuguese", "PT"},
    {"Russian", "RU"}, {"Spanish", "ES"},  {"Vietnamese", "VI"},
};
}  // namespace

void GameLanguage::Awake() {
  _instance = this;
  // The table is the application's: a second Loading scene's copy finds it filled.
  if (dictionary.empty()) LoadTable();

  crr_lang_code = StoredKeys::GetText(StoredKeys::SETTING_LANG);
  // With no table loaded every code would look unknown, so the stored code is rejected only when
  // there are columns to compare it with.
  if (!crr_lang_code.empty() && !dictionary.empty() && dictionary.find(crr_lang_code) == dictionary.end()) {
    // Only a damaged store holds a code the table lacks; every label would read "empty!!".
    engine::Log::Error("GameLanguage: stored SETTING_LANG \"" + crr_lang_code +
                       "\" has no column in the language table; choosing from the device language");
    crr_lang_code.clear();
  }
  if (crr_lang_code.empty()) {
    const std::string device = engine::DeviceLanguage::Name();
    engine::Log::Info("System Language: " + device);
    crr_lang_code = CodeOf(device);
  }
  SetLanguage(crr_lang_code);
  if (auto r = engine::Trace::Begin("lang"))
    r.Str("code", crr_lang_code).Bool("stored", StoredKeys::GetText(StoredKeys::SETTING_LANG) == crr_lang_code);
  gameObject()->world().DontDestroyOnLoad(gameObject());
}

// When a later Awake has taken over _instance, destroying the older object must leave the shared
// state alone, because the newer one still uses it.
void GameLanguage::OnDestroy() {
  // The application ends with its last language object (in tests, each runtime is one).
  if (_instance.get() != this) return;
  dictionary.clear();
  // dict points into the dictionary just cleared, so it has to be dropped along with it.
  dict = nullptr;
  lang.reset();
  DefaultLanguage = false;
  evtChangeFont.Clear();
}

void GameLanguage::LoadTable() {
  engine::Runtime* rt = engine::Runtime::Current();
  const std::string path = (rt ? rt->assetsDir() : engine::DefaultAssetsDir()) + "/" + asset;
  std::string text, error;
  // A failed or oversized read leaves the dictionary empty, and the next Awake tries again.
  if (engine::CappedFile::Read(path, kMaxTableBytes, text, error) != engine::CappedFile::Status::Read) {
    engine::Log::Error(error + "; cannot read the language table; every label shows \"" + std::string(kEmpty) + "\"");
    return;
  }
  std::vector<std::string> problems;
  LanguageTable::Parse(text, path, dictionary, &problems);
  for (const std::string& p : problems) engine::Log::Error(p);
}

// The match is exact and case-sensitive: "German" gives "DE", while "german" or "Thai" falls
// through to default_code.
std::string GameLanguage::CodeOf(std::string_view deviceLanguage) const {
  for (const DeviceCode& d : kDeviceCodes)
    if (deviceLanguage == d.language) return d.code;
  return default_code;
}

bool GameLanguage::SetLanguage(const std::string& lang_code) {
  crr_lang_code = lang_code;
  DefaultLanguage = lang_code == default_code;
  auto table = dictionary.find(lang_code);
  if (table == dictionary.end()) return false;
  // Map nodes keep their address when entries are added, so this pointer stays good until the
  // dictionary is cleared.
  dict = &table->second;
  for (const LanguageAsset& a : langs) {
    if (a.lang_code != lang_code) continue;
    lang = a;
    StoredKeys::SetText(StoredKeys::SETTING_LANG, a.lang_code);
    // Raised after dict, DefaultLanguage and lang are set, because labels read all three while
    // they are being notified.
    evtChangeFont.Invoke();
    break;
  }
  return false;
}

const std::string& GameLanguage::Get(std::string_view key) {
  // Static, so the reference returned for a missing key outlives the call.
  static const std::string empty = kEmpty;
  if (dict) {
    if (auto it = dict->find(key); it != dict->end()) return it->second;
  }
  engine::Log::Info("[GameLanguage]: key(" + std::string(key) + ") is empty value");
  return empty;
}

std::string GameLanguage::Font() { return lang ? lang->font : std::string(); }
std::string GameLanguage::TMFont() { return lang ? lang->tm_font : std::string(); }

std::string GameLanguage::UTF8TOUnicode(std::string_view text) { return GameHelper::UTF8TOUnicode(text); }
std::string GameLanguage::UnicodeToUTF8(std::string_view text) { return GameHelper::UTF8TOUnicode(text); }

}  // namespace kelvora
