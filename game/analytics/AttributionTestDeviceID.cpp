#include "game/analytics/AttributionTestDeviceID.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include "services/ServiceHub.h"
#include "services/http/AsyncHttpGet.h"

#include "game/ads/TolvaneConfig.h"
#include "game/foundation/StoreLink.h"

namespace kelvora {

ENGINE_COMPONENT(AttributionTestDeviceID);

namespace {
constexpr double kTimeoutSeconds = 10;
}

// Defined here, where AsyncHttpGet is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
AttributionTestDeviceID::AttributionTestDeviceID() = default;
AttributionTestDeviceID::~AttributionTestDeviceID() = default;

void AttributionTestDeviceID::Awake() {
  engine::Runtime& rt = gameObject()->world().runtime();
  const TolvaneConfig config = TolvaneConfig::Load(rt.assetsDir(), rt.config().dataDir);
  if (DevKey.empty()) DevKey = config.attribution_dev_keyID;
  _endpoint = config.installDataEndpoint;
  // The application has one package identifier, the one its store page is found by.
  _package = StoreLink::Load(rt.assetsDir()).packageId;
}

// The endpoint goes in unencoded because its scheme and slashes must survive. The result contains
// the secret key, so it must not be logged.
std::string AttributionTestDeviceID::InstallDataUrl(const std::string& endpoint, const std::string& package,
                                                    const std::string& devKey, const std::string& deviceId) {
  return endpoint + "/install_data/v4.0/" + services::UrlEncode(package) + "?devkey=" + services::UrlEncode(devKey) +
         "&device_id=" + services::UrlEncode(deviceId);
}

void AttributionTestDeviceID::GetInstallReponse() {
  const std::string device = DeviceID.empty() ? services::ServiceHub::Current().attribution().deviceId() : DeviceID;
  // The address as sent, but for the key.
  engine::Log::Info("AttributionTestDeviceID: GET " + _endpoint + "/install_data/v4.0/" +
                    services::UrlEncode(_package) + "?devkey=(left out)&device_id=" + services::UrlEncode(device));
  if (!_http) _http = std::make_unique<services::AsyncHttpGet>(gameObject()->world().runtime().mainThread());
  const bool sent = _http->Get(InstallDataUrl(_endpoint, _package, DevKey, device), {{"accept", "application/json"}},
                               kTimeoutSeconds, [](const services::HttpResponse& response) {
                                 // Errors are not looked into: the body, empty on failure, is the answer.
                                 engine::Log::Info("AttributionTestDeviceID: " + response.body);
                               });
  if (!sent)
    engine::Log::Warning("AttributionTestDeviceID: a request is still on its way; try again when it has answered");
}

}  // namespace kelvora
