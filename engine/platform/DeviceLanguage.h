#pragma once
#include <string>
#include <string_view>

namespace engine {

// The device's language by its English name ("Vietnamese", "Swedish"), as phones report it;
// "Unknown" when it cannot be told. On the desktop it comes from the run's override
// (RuntimeConfig::deviceLanguage, the --lang option), else the first of SDL's preferred locales,
// else LC_ALL, LC_MESSAGES or LANG.
class DeviceLanguage {
 public:
  static constexpr const char* kUnknown = "Unknown";

  // The current runtime's device language.
  static std::string Name();
  // The desktop's own locale or language code ("de_DE.UTF-8", "de"), empty when it says none.
  static std::string DesktopLocale();
  // The language a code or locale names: ISO 639-1 codes in either case ("vi", "DE"), locales
  // ("pt_BR.UTF-8", "zh-Hant"), and the country-style codes JP and KR that game menus use.
  // "C", "POSIX" and anything unknown give "Unknown".
  static std::string FromCode(std::string_view codeOrLocale);
};

}  // namespace engine
