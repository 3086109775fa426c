/*
 * Builds the rating link from the defaults, replacing each part only by a configured value that
 * passes its check. Load reads the file under a size cap, parses it under the same cap, then takes
 * both members through one local reader. A failure is logged and leaves the default in place, so
 * the caller has no error to handle.
 */
#include "game/foundation/StoreLink.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/core/CappedFile.h"
#include "engine/core/Log.h"
#include "engine/core/SafeJson.h"

namespace kelvora {
namespace {
// A few names and addresses.
constexpr size_t kMaxConfigBytes = 64 * 1024;
}  // namespace

bool StoreLink::IsHost(const std::string& text) {
  const std::string scheme = text.rfind("https://", 0) == 0  ? "https://"
                             : text.rfind("http://", 0) == 0 ? "http://"
                                                             : "";
  if (scheme.empty() || text.size() == scheme.size() || text.size() > 200) return false;
  for (size_t i = scheme.size(); i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // A slash is refused, even a trailing one, because Url() appends a path that starts with its
    // own. The colon lets a port through.
    if (!std::isalnum(c) && c != '.' && c != '-' && c != ':') return false;
  }
  return true;
}

bool StoreLink::IsPackageId(const std::string& text) {
  if (text.empty() || text.size() > 200) return false;
  for (unsigned char c : text)
    if (!std::isalnum(c) && c != '.' && c != '_') return false;
  return true;
}

StoreLink StoreLink::Load(const std::string& assetsDir) {
  StoreLink link;
  const std::string path = assetsDir + "/config/store.json";
  std::string text, error;
  if (engine::CappedFile::Read(path, kMaxConfigBytes, text, error) != engine::CappedFile::Status::Read) {
    engine::Log::Warning("StoreLink: cannot read " + error + "; the rating link goes to " + link.Url());
    return link;
  }
  nlohmann::json doc;
  engine::SafeJson::Limits limits;
  limits.maxBytes = kMaxConfigBytes;
  if (!engine::SafeJson::Parse(text, doc, limits).ok || !doc.is_object()) {
    engine::Log::Error("StoreLink: " + path + " is not a JSON object; the rating link goes to " + link.Url());
    return link;
  }
  // The messages can quote field as the value in use because it is assigned only in the last
  // branch. is_string is tested first, since get<std::string> throws on another type.
  auto read = [&](const char* member, std::string& field, bool (*valid)(const std::string&), const char* form) {
    auto it = doc.find(member);
    if (it == doc.end()) {
      engine::Log::Warning("StoreLink: " + path + " has no \"" + member + "\"; using \"" + field + "\"");
    } else if (!it->is_string() || !valid(it->get<std::string>())) {
      engine::Log::Error("StoreLink: " + path + ": \"" + member + "\" must be " + form + "; using \"" + field + "\"");
    } else {
      field = it->get<std::string>();
    }
  };
  read("storeHost", link.storeHost, &StoreLink::IsHost, "a scheme and host such as \"https://play.google.com\"");
  read("packageId", link.packageId, &StoreLink::IsPackageId, "letters, digits, dots and underscores");
  return link;
}

}  // namespace kelvora
