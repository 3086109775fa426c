#include "services/remoteconfig/LocalRemoteConfig.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/SafeJson.h"
#include "engine/core/MainThreadQueue.h"
#include "services/http/HttpGet.h"

namespace services {

struct LocalRemoteConfig::Shared {
  LocalRemoteConfig* owner = nullptr;  // read and cleared on the main thread only
};

LocalRemoteConfig::LocalRemoteConfig(engine::MainThreadQueue& queue, std::string source, double timeoutSeconds)
    : _queue(queue), _source(std::move(source)), _timeout(timeoutSeconds), _shared(std::make_shared<Shared>()) {
  _shared->owner = this;
}

LocalRemoteConfig::~LocalRemoteConfig() {
  _shared->owner = nullptr;
  if (_worker.joinable()) _worker.join();  // bounded by the request's time-out
}

bool LocalRemoteConfig::isHttp() const {
  return _source.rfind("http://", 0) == 0 || _source.rfind("https://", 0) == 0;
}

RemoteValue LocalRemoteConfig::GetValue(const std::string& key) const { return _values.Get(key); }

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
      out[it.key()] = value.dump();
    } else {
      engine::Log::Warning("remote configuration " + source + ": key \"" + it.key() + "\" holds " +
                           value.type_name() + ", not a text, number or boolean; it reads as missing");
    }
  }
  return true;
}

void LocalRemoteConfig::Fetch(std::function<void(const FetchResult&)> done) {
  const bool running = !_waiting.empty();
  _waiting.push_back(std::move(done));
  if (running) return;

  if (!isHttp()) {
    // A local file is read at once; the answer still comes on the next frame like any fetch.
    FetchResult result;
    std::map<std::string, std::string> values;
    std::ifstream in(_source, std::ios::binary);
    if (_source.empty()) {
      result.error = "no remote configuration source is set";
    } else if (!in) {
      result.error = "remote configuration file " + _source + " cannot be read (missing?)";
    } else {
      std::stringstream text;
      text << in.rdbuf();
      result.ok = ParseConfig(text.str(), _source, values, result.error);
    }
    _queue.Post([shared = _shared, result = std::move(result), values = std::move(values)]() mutable {
      if (shared->owner) shared->owner->Finish(std::move(result), std::move(values));
    });
    return;
  }

  if (_worker.joinable()) _worker.join();  // the previous request has posted its answer already
  _worker = std::thread([shared = _shared, &queue = _queue, url = _source, timeout = _timeout] {
    HttpResponse response = HttpGet(url, {{"accept", "application/json"}}, timeout);
    FetchResult result;
    std::map<std::string, std::string> values;
    if (response.ok) {
      result.ok = ParseConfig(response.body, url, values, result.error);
    } else {
      result.error = response.error;
    }
    queue.Post([shared, result = std::move(result), values = std::move(values)]() mutable {
      if (shared->owner) shared->owner->Finish(std::move(result), std::move(values));
    });
  });
}

void LocalRemoteConfig::Finish(FetchResult result, std::map<std::string, std::string> values) {
  if (result.ok) _values.SetFetched(std::move(values));
  auto callers = std::move(_waiting);
  _waiting.clear();
  for (auto& done : callers)
    if (done) done(result);
}

}  // namespace services
