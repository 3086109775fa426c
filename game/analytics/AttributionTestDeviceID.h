#pragma once
#include <memory>
#include <string>

#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

namespace services {
class AsyncHttpGet;
}

namespace kelvora {

// A developer diagnostic: asks the attribution platform's install-data endpoint what it knows
// of one test device and writes the answer to the log. No game flow calls it; a developer binds
// GetInstallReponse to a button.
class AttributionTestDeviceID : public engine::Component {
 public:
  // The platform's developer key, a secret. Empty: the one in TolvaneConfig. Never logged.
  std::string DevKey;
  // The device to look up. Empty: this install's attribution device id.
  std::string DeviceID;

  static void reflect(engine::Reflector& r) {
    r.field("DevKey", &AttributionTestDeviceID::DevKey).secret();
    r.field("DeviceID", &AttributionTestDeviceID::DeviceID);
  }

  AttributionTestDeviceID();
  ~AttributionTestDeviceID() override;
  void Awake() override;

  // Sends the GET (the address, without the key, goes to the log) and logs the body when it
  // arrives; an empty body when the request failed.
  void GetInstallReponse();

  // endpoint + "/install_data/v4.0/" + package + "?devkey=" + key + "&device_id=" + device, the
  // two values percent-encoded.
  static std::string InstallDataUrl(const std::string& endpoint, const std::string& package, const std::string& devKey,
                                    const std::string& deviceId);

 private:
  std::string _endpoint;
  std::string _package;
  std::unique_ptr<services::AsyncHttpGet> _http;
};

}  // namespace kelvora
