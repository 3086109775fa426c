/*
 * Reads a flat JSON object of settings from a file or an HTTP address and answers the callers of
 * Fetch through the main-thread queue. Both routes go through ParseConfig and end in Finish, which
 * stores the values and then runs the callbacks. Stored values stay invisible to GetValue until
 * Activate is called, and a failed fetch leaves earlier ones as they were.
 */
#include "services/remoteconfig/LocalRemoteConfig.h"

#include <nlohmann/json.hpp>

#include "engine/core/CappedFile.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/SafeJson.h"

#include "services/http/AsyncHttpGet.h"

namespace services {

LocalRemoteConfig::LocalRemoteConfig(engine::MainThreadQueue& queue, std::string source, double timeoutSeconds)
    : _queue(queue), _source(std::move(source)), _timeout(timeoutSeconds) {}

LocalRemoteConfig::~LocalRemoteConfig() {
  // The callback posted by Fetch for a file holds a raw pointer to this object, so it has to be
  // dropped before the members go.
  _queue.Forget(this);
  _http.reset();  // waits for a request in flight, bounded by its time-out
}

bool LocalRemoteConfig::isHttp() const { return _source.rfind("http://", 0) == 0 || _source.rfind("https://", 0) == 0; }

RemoteValue LocalRemoteConfig::GetValue(const std::string& key) const { return _values.Get(key); }

// `out` is cleared only once the text has proved to be an object, so a failed parse leaves its old
// contents in place.
bool LocalRemoteConfig::ParseConfig(const std::string& text, const std::string& source,
                                    std::map<std::string, std::string>& out, std::string& error) {
  nlohmann::json doc;
  engine::SafeJson::Limits limits;
  limits.maxBytes = kMaxConfigBytes;
  limits.maxDepth = 8;  // a flat object of keys; nothing the server sends nests
  const engine::SafeJson::Result parsed = engine::SafeJson::Parse(text, doc, limits);
  if (!parsed.ok) {
    error = "remote configuration " + source + " is unusable: " + parsed.error;
    return false;
  }
  for (const std::string& w : parsed.warnings) engine::Log::Warning("remote configuration " + source + ": " + w);
  if (!doc.is_object()) {
    error = "remote configuration " + source + " must hold one JSON object of keys, not " + doc.type_name();
    return false;
  }
  out.clear();
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const nlohmann::json& value = it.value();
    if (value.is_string()) {
      out[it.key()] = value.get<std::string>();
    } else if (value.is_number() || value.is_boolean()) {
      // dump() gives the JSON text, so 25 becomes "25". On a string it would keep the quotes,
      // which is why strings take the branch above.
      out[it.key()] = value.dump();
    } else {
      engine::Log::Warning("remote configuration " + source + ": key \"" + it.key() + "\" holds " + value.type_name() +
                           ", not a text, number or boolean; it reads as missing");
    }
  }
  return true;
}

void LocalRemoteConfig::Fetch(std::function<void(const FetchResult&)> done) {
  // A non-empty waiting list is what marks a fetch as running, so it is tested before this caller
  // joins. An empty `done` is queued too, since it must mark the fetch as well.
  const bool running = !_waiting.empty();
  _waiting.push_back(std::move(done));
  if (running) return;

  if (!isHttp()) {
    // A local file is read at once; the answer still comes on the next frame like any fetch.
    _fileResult.ok = false;
    _fileResult.error.clear();
    _fileValues.clear();
    if (_source.empty()) {
      _fileResult.error.assign("no remote configuration source is set");
    } else if (std::string text, error;
               engine::CappedFile::Read(_source, kMaxConfigBytes, text, error) != engine::CappedFile::Status::Read) {
      _fileResult.error.assign("remote configuration file cannot be read: ").append(error);
    } else {
      _fileResult.ok = ParseConfig(text, _source, _fileValues, _fileResult.error);
    }
    // The result waits in _fileResult and _fileValues until then. A Fetch made in between returns
    // early and cannot overwrite them.
    _queue.Post(this, [this] { FinishFileRead(); });
    return;
  }

  // The answer comes back on the main thread, and never once this object is gone.
  if (!_http) _http = std::make_unique<AsyncHttpGet>(_queue);
  _http->Get(
      _source, {{"accept", "application/json"}}, _timeout,
      [this, url = _source](const HttpResponse& response) {
        FetchResult result;
        std::map<std::string, std::string> values;
        if (response.ok) {
          result.ok = ParseConfig(response.body, url, values, result.error);
        } else {
          result.error = response.error;
        }
        Finish(result, values);
      },
      kMaxConfigBytes);
}

void LocalRemoteConfig::Finish(const FetchResult& result, std::map<std::string, std::string>& values) {
  // Stored before the callbacks run, so a callback can call Activate at once and read the new
  // values.
  if (result.ok) _values.SetFetched(std::move(values));
  // A caller may fetch again from its callback: that goes to the emptied waiting list.
  _answering.swap(_waiting);
  for (auto& done : _answering)
    if (done) done(result);
  // Must be empty before the next swap; leftovers would land in _waiting, and Fetch would take
  // them for a running fetch and never start one.
  _answering.clear();
}

}  // namespace services
