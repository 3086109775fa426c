#include "services/remoteconfig/FakeRemoteConfig.h"

namespace services {

void FakeRemoteConfig::Fetch(std::function<void(const FetchResult&)> done) {
  ++fetches;
  FetchResult result;
  result.ok = !fail;
  if (fail) result.error = failure;
  // The values are taken when the answer arrives, as a server would send what it holds then.
  _poster.Post(delay, [this, result, done = std::move(done)] {
    if (result.ok) _values.SetFetched(values);
    if (done) done(result);
  });
}

RemoteValue FakeRemoteConfig::GetValue(const std::string& key) const { return _values.Get(key); }

}  // namespace services
