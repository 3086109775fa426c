#pragma once
#include <map>
#include <string>

#include "services/DelayedPoster.h"
#include "services/remoteconfig/IRemoteConfig.h"
#include "services/remoteconfig/RemoteConfigValues.h"

namespace services {

// Remote configuration for tests. A fetch answers after `delay` real seconds (0: the next
// frame) with `values`, or fails with `failure` while `fail` is set.
class FakeRemoteConfig final : public IRemoteConfig {
 public:
  explicit FakeRemoteConfig(engine::MainThreadQueue& queue) : _poster(queue) {}

  std::map<std::string, std::string> values;
  bool fail = false;
  std::string failure = "fake fetch failure";
  double delay = 0;

  void SetDefaults(std::map<std::string, std::string> defaults) override {
    ++defaultsSet;
    _values.SetDefaults(std::move(defaults));
  }
  void Fetch(std::function<void(const FetchResult&)> done) override;
  bool Activate() override { return _values.Activate(); }
  RemoteValue GetValue(const std::string& key) const override;
  const char* sourceKind() const override { return kind; }
  const char* kind = "http";  // as if served
  void Tick(double realSeconds) override { _poster.Tick(realSeconds); }

  int fetches = 0;      // Fetch calls
  int defaultsSet = 0;  // SetDefaults calls

 private:
  DelayedPoster _poster;
  RemoteConfigValues _values;
};

}  // namespace services
