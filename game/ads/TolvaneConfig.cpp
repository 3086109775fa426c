#include "game/ads/TolvaneConfig.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace kelvora {

TolvaneConfig TolvaneConfig::Load(const std::string& assetsDir, const std::string& dataDir) {
  TolvaneConfig c;
  std::string path = dataDir.empty() ? std::string() : dataDir + "/tolvane.json";
  std::ifstream in;
  if (!path.empty()) in.open(path);
  if (!in.is_open()) {
    path = assetsDir + "/config/tolvane.json";
    in.open(path);
  }
  if (!in.is_open()) {
    engine::Log::Warning("TolvaneConfig: cannot read " + path + "; the identifiers stay empty");
    return c;
  }
  std::stringstream text;
  text << in.rdbuf();
  const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    engine::Log::Error("TolvaneConfig: " + path + " is not a JSON object; the identifiers stay empty");
    return c;
  }
  auto read = [&](const char* member, std::string& field) {
    auto it = doc.find(member);
    if (it == doc.end()) return;
    if (it->is_string()) field = it->get<std::string>();
    else engine::Log::Error("TolvaneConfig: " + path + ": \"" + member + "\" must be a text; it stays empty");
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
