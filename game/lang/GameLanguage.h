#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

#include "game/foundation/MulticastDelegate.h"
#include "game/lang/LanguageAsset.h"
#include "game/lang/LanguageTable.h"

namespace kelvora {

// Every text a player reads, in every language, from one table (see LanguageTable), and the
// language chosen once at start: the stored "SETTING_LANG", else the device's language, else
// default_code. Created in the Loading scene, it lives for the whole application, and so do
// the table and the choice.
class GameLanguage : public engine::Component {
 public:
  // Logged and shown for a key the current language lacks.
  static constexpr const char* kEmpty = "empty!!";

  // The language table, a file under the assets folder.
  std::string asset = "lang/Language.txt";
  std::vector<LanguageAsset> langs;
  std::string default_code = "EN";
  std::string crr_lang_code;
  std::string df_data;  // unused

  static void reflect(engine::Reflector& r) {
    r.field("asset", &GameLanguage::asset)
        .field("langs", &GameLanguage::langs)
        .field("default_code", &GameLanguage::default_code)
        .field("crr_lang_code", &GameLanguage::crr_lang_code);
  }

  // Every language's table; filled once per application.
  static inline LanguageTable::Languages dictionary;
  // The current language's table; null before a language with a column became current.
  static inline const LanguageTable::Texts* dict = nullptr;
  // The current language's fonts; empty when no asset matched.
  static inline std::optional<LanguageAsset> lang;
  // The current code is default_code.
  static inline bool DefaultLanguage = false;
  // Raised when a language with an asset becomes current; labels re-read text and font.
  static inline MulticastDelegate<> evtChangeFont;

  static GameLanguage* Instance() { return _instance.get(); }

  void Awake() override;
  void OnDestroy() override;

  // The current language's text for `key`; "empty!!" (and a log line) when there is none.
  static const std::string& Get(std::string_view key);
  // Makes a language current: its table, and its fonts when it has an asset (then the code is
  // stored and evtChangeFont raised). Always false; nobody reads it.
  bool SetLanguage(const std::string& lang_code);
  // The current language's plain-text and text-mesh fonts; empty when it has none.
  static std::string Font();
  static std::string TMFont();
  // The game code of a device language name ("Vietnamese" -> "VI"); default_code for others.
  std::string CodeOf(std::string_view deviceLanguage) const;

  static std::string UTF8TOUnicode(std::string_view text);
  static std::string UnicodeToUTF8(std::string_view text);

 private:
  void LoadTable();

  static inline engine::Ref<GameLanguage> _instance;
};

}  // namespace kelvora
