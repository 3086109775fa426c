/*
 * Builds the ad identifiers from a JSON file, starting from the struct's defaults and overwriting
 * a field for each text member found. Reading and parsing share one size limit. A failure is
 * logged and leaves the affected defaults in place, so the caller gets a filled config and no
 * error to check.
 */
#include "game/ads/AdConfig.h"

#include <nlohmann/json.hpp>

#include "engine/core/CappedFile.h"
#include "engine/core/Log.h"
#include "engine/core/SafeJson.h"

namespace kelvora {
namespace {
// A few identifiers.
constexpr size_t kMaxConfigBytes = 64 * 1024;
}  // namespace

AdConfig AdConfig::Load(const std::string& assetsDir) {
  AdConfig c;
  const std::string path = assetsDir + "/config/ads.json";
  std::string text, error;
  if (engine::CappedFile::Read(path, kMaxConfigBytes, text, error) != engine::CappedFile::Status::Read) {
    engine::Log::Warning("AdConfig: cannot read " + error + "; using the local identifiers");
    return c;
  }
  nlohmann::json doc;
  engine::SafeJson::Limits limits;
  limits.maxBytes = kMaxConfigBytes;
  const engine::SafeJson::Result parsed = engine::SafeJson::Parse(text, doc, limits);
  // Valid JSON may also be an array or a bare number. Stopping here gives one message with the
  // cause, where the lookups below would log twelve missing members.
  if (!parsed.ok || !doc.is_object()) {
    engine::Log::Error("AdConfig: " + path + " is not a JSON object" + (parsed.ok ? "" : " (" + parsed.error + ")") +
                       "; using the local identifiers");
    return c;
  }
  // The field is bound by reference, so the messages print the default still in it. An empty text
  // is accepted and replaces the default; a number or null is not.
  auto read = [&](const char* member, std::string& field) {
    auto it = doc.find(member);
    if (it == doc.end()) {
      engine::Log::Warning("AdConfig: " + path + " has no \"" + member + "\"; using \"" + field + "\"");
    } else if (!it->is_string()) {
      engine::Log::Error("AdConfig: " + path + ": \"" + member + "\" must be a text; using \"" + field + "\"");
    } else {
      field = it->get<std::string>();
    }
  };
  read("sdkKey", c.sdkKey);
  read("interstitialUnitId", c.interstitialUnitId);
  read("rewardedUnitId", c.rewardedUnitId);
  read("bannerUnitId", c.bannerUnitId);
  read("countryCode", c.countryCode);
  read("mediationPlatformName", c.mediationPlatformName);
  read("appOpenUnitId", c.appOpenUnitId);
  read("collapsibleBannerUnitId", c.collapsibleBannerUnitId);
  read("secondAdServiceName", c.secondAdServiceName);
  read("attributionHostName", c.attributionHostName);
  read("attributionMediationCode", c.attributionMediationCode);
  read("attributionSecondServiceCode", c.attributionSecondServiceCode);
  return c;
}

}  // namespace kelvora
