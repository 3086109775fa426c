#include "game/ads/TolvaneConfig.h"

#include <nlohmann/json.hpp>

#include "engine/core/CappedFile.h"
#include "engine/core/Log.h"
#include "engine/core/SafeJson.h"

namespace kelvora {
namespace {
// A few identifiers and one key.
constexpr size_t kMaxConfigBytes = 64 * 1024;
}  // namespace

TolvaneConfig TolvaneConfig::Load(const std::string& assetsDir, const std::string& dataDir) {
  TolvaneConfig c;
  // The data folder's file, where there is one, overrides the shipped one. One that is there but
  // cannot be used (a link, a pipe, too large) is named and the shipped one is used instead.
  std::string path, text, error;
  engine::CappedFile::Status status = engine::CappedFile::Status::Missing;
  if (!dataDir.empty()) {
    path = dataDir + "/tolvane.json";
    status = engine::CappedFile::Read(path, kMaxConfigBytes, text, error);
    if (status == engine::CappedFile::Status::Refused)
      engine::Log::Warning("TolvaneConfig: " + error + "; using the shipped settings");
  }
  if (status != engine::CappedFile::Status::Read) {
    path = assetsDir + "/config/tolvane.json";
    status = engine::CappedFile::Read(path, kMaxConfigBytes, text, error);
  }
  if (status != engine::CappedFile::Status::Read) {
    engine::Log::Warning("TolvaneConfig: cannot read " + error + "; the identifiers stay empty");
    return c;
  }
  nlohmann::json doc;
  engine::SafeJson::Limits limits;
  limits.maxBytes = kMaxConfigBytes;
  if (!engine::SafeJson::Parse(text, doc, limits).ok || !doc.is_object()) {
    engine::Log::Error("TolvaneConfig: " + path + " is not a JSON object; the identifiers stay empty");
    return c;
  }
  auto read = [&](const char* member, std::string& field) {
    auto it = doc.find(member);
    if (it == doc.end()) return;
    if (it->is_string())
      field = it->get<std::string>();
    else
      engine::Log::Error("TolvaneConfig: " + path + ": \"" + member + "\" must be a text; it stays empty");
  };
  read("bannerID_Mediation", c.bannerID_Mediation);
  read("interID_Mediation", c.interID_Mediation);
  read("rewardID_Mediation", c.rewardID_Mediation);
  read("attribution_dev_keyID", c.attribution_dev_keyID);
  read("attribution_IOS_APPID", c.attribution_IOS_APPID);
  read("installDataEndpoint", c.installDataEndpoint);
  return c;
}

}  // namespace kelvora
