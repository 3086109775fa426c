#include "services/remoteconfig/FakeRemoteConfig.h"

namespace services {

void FakeRemoteConfig::Fetch(std::function<void(const FetchResult&)> done) {
  ++fetches;
  _pending.push_back({!fail, std::move(done)});
  _poster.Post(delay, [this] { Answer(); });
}

void FakeRemoteConfig::Answer() {
  if (_pendingHead >= _pending.size()) return;
  Pending answer = std::move(_pending[_pendingHead++]);
  if (_pendingHead == _pending.size()) {
    _pending.clear();
    _pendingHead = 0;
  }
  _result.ok = answer.ok;
  if (answer.ok) {
    _result.error.clear();
    // The values are taken when the answer arrives, as a server would send what it holds then.
    _values.SetFetched(values);
  } else {
    _result.error.assign(failure);
  }
  if (answer.done) answer.done(_result);
}

RemoteValue FakeRemoteConfig::GetValue(const std::string& key) const { return _values.Get(key); }

}  // namespace services
