#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "services/remoteconfig/IRemoteConfig.h"
#include "services/remoteconfig/RemoteConfigValues.h"

namespace engine {
class MainThreadQueue;
}

namespace services {

class AsyncHttpGet;

// The desktop remote configuration. The source is either an http:// or https:// address,
// fetched with a GET beside the frame (AsyncHttpGet) and given up after `timeoutSeconds`, or a file path
// (remote_config.json in the data folder by default), read when fetched. Both hold one JSON
// object whose members are the keys; strings are taken as they are, numbers and booleans as
// their JSON text (25, true). A member of another kind (array, object, null) is left out, with a
// warning naming the key and the source, so it reads as missing.
// A missing source, an unreadable answer or text that is not a JSON object fails the fetch with
// a message naming the source. At most one fetch runs at a time; a Fetch during one shares its
// result.
class LocalRemoteConfig final : public IRemoteConfig {
 public:
  LocalRemoteConfig(engine::MainThreadQueue& queue, std::string source, double timeoutSeconds = 10);
  ~LocalRemoteConfig() override;

  void SetDefaults(std::map<std::string, std::string> defaults) override { _values.SetDefaults(std::move(defaults)); }
  void Fetch(std::function<void(const FetchResult&)> done) override;
  bool Activate() override { return _values.Activate(); }
  RemoteValue GetValue(const std::string& key) const override;
  const char* sourceKind() const override { return isHttp() ? "http" : "file"; }

  const std::string& source() const { return _source; }
  bool isHttp() const;

  // A configuration is a few dozen short keys; a larger answer is refused.
  static constexpr size_t kMaxConfigBytes = size_t(1) << 20;
  // Parses the text of a configuration; on failure returns false with a message naming `source`.
  static bool ParseConfig(const std::string& text, const std::string& source, std::map<std::string, std::string>& out,
                          std::string& error);

 private:
  void Finish(const FetchResult& result, std::map<std::string, std::string>& values);
  void FinishFileRead() { Finish(_fileResult, _fileValues); }

  engine::MainThreadQueue& _queue;
  std::string _source;
  double _timeout;
  RemoteConfigValues _values;
  std::vector<std::function<void(const FetchResult&)>> _waiting;    // callers of the running fetch
  std::vector<std::function<void(const FetchResult&)>> _answering;  // callers being answered
  // A file's answer, kept for the next frame in storage reused by every read: a missing file
  // retried every second allocates nothing.
  FetchResult _fileResult;
  std::map<std::string, std::string> _fileValues;
  std::unique_ptr<AsyncHttpGet> _http;  // made on the first fetch from an address
};

}  // namespace services
