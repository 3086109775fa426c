// A remote configuration as a server or remote_config.json hands it over, then every value read
// the way the game reads them.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Log.h"

#include "services/remoteconfig/LocalRemoteConfig.h"
#include "services/remoteconfig/RemoteValue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::Log::SetEcho(false), true);
  (void)quiet;
  std::map<std::string, std::string> values;
  std::string error;
  if (!services::LocalRemoteConfig::ParseConfig(std::string(reinterpret_cast<const char*>(data), size), "fuzz", values,
                                                error))
    return 0;
  for (const auto& [key, text] : values) {
    services::RemoteValue v{key, text, true};
    bool b;
    int64_t l;
    int32_t i;
    v.AsBool(b, error);
    v.AsLong(l, error);
    v.AsInt(i, error);
  }
  return 0;
}
