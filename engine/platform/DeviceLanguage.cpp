/*
 * Turns a locale string into an English language name by cutting it down to its language code and
 * looking that up in a fixed table. Name() chooses which text to decode, and FromCode() does the
 * decoding. An empty string stands for "no answer" along the way, and it ends as kUnknown because
 * no table entry has an empty code.
 */
#include "engine/platform/DeviceLanguage.h"

#include <SDL.h>
#include <cctype>
#include <cstdlib>

#include "engine/runtime/Runtime.h"

namespace engine {

namespace {
struct Language {
  const char* code;  // ISO 639-1
  const char* name;
};

// Codes stay lower case here, since FromCode lowers its input before comparing. Two codes may
// share a name, as nb and no do.
constexpr Language kLanguages[] = {
    {"af", "Afrikaans"},  {"ar", "Arabic"},     {"eu", "Basque"},        {"be", "Belarusian"},    {"bg", "Bulgarian"},
    {"ca", "Catalan"},    {"zh", "Chinese"},    {"cs", "Czech"},         {"da", "Danish"},        {"nl", "Dutch"},
    {"en", "English"},    {"et", "Estonian"},   {"fo", "Faroese"},       {"fi", "Finnish"},       {"fr", "French"},
    {"de", "German"},     {"el", "Greek"},      {"he", "Hebrew"},        {"hu", "Hungarian"},     {"is", "Icelandic"},
    {"id", "Indonesian"}, {"it", "Italian"},    {"ja", "Japanese"},      {"ko", "Korean"},        {"lv", "Latvian"},
    {"lt", "Lithuanian"}, {"nb", "Norwegian"},  {"no", "Norwegian"},     {"pl", "Polish"},        {"pt", "Portuguese"},
    {"ro", "Romanian"},   {"ru", "Russian"},    {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"sk", "Slovak"},
    {"sl", "Slovenian"},  {"es", "Spanish"},    {"sv", "Swedish"},       {"th", "Thai"},          {"tr", "Turkish"},
    {"uk", "Ukrainian"},  {"vi", "Vietnamese"}, {"hi", "Hindi"},         {"ms", "Malay"},
};

// The text is copied out before SDL's list is freed; an entry without a language gives an empty
// string.
std::string FirstFromSdl() {
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return {};
  std::string first = locales[0].language ? locales[0].language : "";
  SDL_free(locales);
  return first;
}

// A variable set to nothing counts as unset, so the next one is tried.
std::string FromEnvironment() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* value = std::getenv(var); value && *value) return value;
  return {};
}
}  // namespace

std::string DeviceLanguage::FromCode(std::string_view text) {
  // The language part of a locale: up to the first '_', '-', '.' or '@'.
  std::string code;
  for (char c : text) {
    if (c == '_' || c == '-' || c == '.' || c == '@') break;
    // tolower is undefined for negative values other than EOF, hence the cast.
    code += char(std::tolower(static_cast<unsigned char>(c)));
  }
  if (code == "jp") code = "ja";
  if (code == "kr") code = "ko";
  for (const Language& l : kLanguages)
    if (code == l.code) return l.name;
  return kUnknown;
}

std::string DeviceLanguage::Name() {
  // An override the table does not know gives kUnknown; the desktop is not asked instead.
  if (Runtime* rt = Runtime::Current(); rt && !rt->config().deviceLanguage.empty())
    return FromCode(rt->config().deviceLanguage);
  return FromCode(DesktopLocale());
}

std::string DeviceLanguage::DesktopLocale() {
  std::string locale = FirstFromSdl();
  if (locale.empty()) locale = FromEnvironment();
  return locale;
}

}  // namespace engine
