/*
 * Checks a web address character by character and, if it passes, hands it to SDL. The static calls
 * reach the module through g_current, which the constructor takes over and the destructor gives
 * back to the module that held it before. The check comes first, so a refusal is logged even when
 * no module exists.
 */
#include "engine/platform/Browser.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"

namespace engine {
namespace {
Browser* g_current = nullptr;

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}
}  // namespace

ENGINE_MODULE(Browser, 90);

Browser::Browser(Runtime& runtime) : _runtime(runtime), _previous(g_current) { g_current = this; }

Browser::~Browser() {
  if (g_current == this) g_current = _previous;
}

Browser* Browser::Current() { return g_current; }

bool Browser::IsSafeWebAddress(std::string_view url) {
  std::string_view rest;
  if (StartsWith(url, "https://"))
    rest = url.substr(8);
  else if (StartsWith(url, "http://"))
    rest = url.substr(7);
  else
    return false;
  if (rest.empty() || rest.front() == '/' || rest.size() > 2000) return false;
  for (unsigned char c : rest) {
    // Printable ASCII without the characters that could end or break out of an argument.
    if (c <= 0x20 || c >= 0x7F || c == '"' || c == '\'' || c == '\\' || c == '`' || c == '<' || c == '>') return false;
  }
  return true;
}

bool Browser::OpenURL(std::string_view url) {
  Browser* self = Current();
  if (!IsSafeWebAddress(url)) {
    Log::Error("Browser: refused to open '" + std::string(url.substr(0, 200)) + "': not a plain http(s) address");
    return false;
  }
  if (!self) return false;
  // Recorded before the hand-over, so an address the desktop then fails to open stays in the list.
  self->_opened.emplace_back(url);
  if (self->_runtime.headless()) {
    Log::Info("Browser: would open " + std::string(url));
    return true;
  }
  // SDL needs a null-terminated string, which a string_view does not promise.
  const std::string address(url);
  if (SDL_OpenURL(address.c_str()) != 0) {
    Log::Warning("Browser: the desktop could not open " + address + ": " + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace engine
