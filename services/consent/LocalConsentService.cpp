/*
 * Keeps the consent state in two flags, _answered and _canRequestAds, filled from a small JSON
 * file or from the player's choice. RequestInfoUpdate has to run first, since
 * LoadAndShowFormIfRequired decides from the flags it read; otherwise a remembered answer goes
 * unseen and the player is asked again. Neither step reports an error to its callback: file
 * trouble is only logged. Callbacks that wait for no one go through the poster and need Tick to
 * run, while the form's callback runs inside the presenter's answer.
 */
#include "services/consent/LocalConsentService.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/CappedFile.h"
#include "engine/core/Log.h"
#include "engine/core/NoFollowFile.h"
#include "engine/core/SafeJson.h"

namespace services {

LocalConsentService::LocalConsentService(engine::MainThreadQueue& queue, std::string filePath)
    : _poster(queue), _path(std::move(filePath)) {}

void LocalConsentService::RequestInfoUpdate(const ConsentRequest& request,
                                            std::function<void(const ConsentError&)> done) {
  // Cleared before reading, so a repeated update cannot keep an answer whose file has since gone
  // or been damaged.
  _answered = false;
  _canRequestAds = false;
  constexpr size_t kMaxBytes = 64 * 1024;  // the game writes one short line
  std::string content, error;
  const engine::CappedFile::Status read =
      _path.empty() ? engine::CappedFile::Status::Missing : engine::CappedFile::Read(_path, kMaxBytes, content, error);
  if (read == engine::CappedFile::Status::Refused) {
    engine::Log::Warning("consent: " + error + "; the player is asked again");
  } else if (read == engine::CappedFile::Status::Read) {
    nlohmann::json doc;
    engine::SafeJson::Limits limits;
    limits.maxBytes = kMaxBytes;
    limits.maxDepth = 8;
    const engine::SafeJson::Result parsed = engine::SafeJson::Parse(content, doc, limits);
    if (!parsed.ok) engine::Log::Warning("consent: " + _path + ": " + parsed.error);
    if (parsed.ok && doc.is_object() && doc.contains("canRequestAds") && doc["canRequestAds"].is_boolean()) {
      _answered = true;
      _canRequestAds = doc["canRequestAds"].get<bool>();
    } else {
      engine::Log::Warning("consent: " + _path +
                           " does not hold {\"canRequestAds\": true|false}; the player is asked again");
    }
  }
  _poster.Post(0, [done = std::move(done)] {
    if (done) done(std::nullopt);
  });
}

void LocalConsentService::LoadAndShowFormIfRequired(std::function<void(const ConsentError&)> done) {
  if (_answered) {
    _poster.Post(0, [done = std::move(done)] {
      if (done) done(std::nullopt);
    });
    return;
  }
  // _answered stays false here, so the next RequestInfoUpdate takes the permission back and this
  // step has to run again.
  if (!_presenter || _path.empty()) {
    engine::Log::Info("consent: no consent form to show; ads may be requested for this run");
    _canRequestAds = true;
    _poster.Post(0, [done = std::move(done)] {
      if (done) done(std::nullopt);
    });
    return;
  }
  // The presenter is a panel of the game: it answers on the main thread, at the player's pace.
  _presenter([this, alive = std::weak_ptr<char>(_alive), done = std::move(done)](bool canRequestAds) {
    // The weak pointer expires with the service, so a late answer returns before touching `this`,
    // and `done` is not called.
    if (!alive.lock()) return;
    Remember(canRequestAds);
    if (done) done(std::nullopt);
  });
}

void LocalConsentService::Remember(bool canRequestAds) {
  _answered = true;
  _canRequestAds = canRequestAds;
  std::string error;
  // The flags are set before the write, so the choice holds for this run even when the file cannot
  // be written.
  if (!engine::NoFollowFile::Write(_path, nlohmann::json{{"canRequestAds", canRequestAds}}.dump() + "\n", error))
    engine::Log::Warning("consent: cannot write " + error + "; the player will be asked again next time");
}

}  // namespace services
