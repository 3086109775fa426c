/*
 * Stamps each event with the clock, formats it as one JSON line and appends it to a file that is
 * opened at the first event, not at construction. LogEvent goes through EnsureOpen, which gives up
 * for the rest of the run after one failed open, while a failed append leaves the next event free
 * to try again.
 */
#include "services/analytics/LocalAnalyticsService.h"

#include <cerrno>
#include <chrono>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"

#include "services/analytics/AnalyticsLine.h"

namespace services {

double UnixSecondsNow() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

LocalAnalyticsService::LocalAnalyticsService(engine::MainThreadQueue& queue, std::string filePath, Clock clock)
    : _queue(queue), _path(std::move(filePath)), _clock(clock ? std::move(clock) : Clock(UnixSecondsNow)) {}

LocalAnalyticsService::~LocalAnalyticsService() = default;

void LocalAnalyticsService::CheckDependencies(std::function<void(AnalyticsStatus)> done) {
  // Posted rather than called here, so the caller has returned before its answer arrives; an empty
  // callback posts nothing.
  if (done) _queue.Post([done = std::move(done)] { done(AnalyticsStatus::Available); });
}

bool LocalAnalyticsService::EnsureOpen() {
  if (_file.isOpen()) return true;
  if (_failed) return false;
  if (_path.empty()) {
    engine::Log::Info("analytics: no data folder, events are not written");
    _failed = true;
    return false;
  }
  std::string error;
  if (!_file.Open(_path, error)) {
    engine::Log::Error("analytics: cannot open " + error + " for appending; events of this run are not written");
    _failed = true;
    return false;
  }
  return true;
}

void LocalAnalyticsService::LogEvent(std::string_view name, const AnalyticsParams& params) {
  if (!EnsureOpen()) return;
  std::string error;
  if (_file.Append(AnalyticsLine::Format(_clock(), name, params), error)) {
    // Two failed events and then a good one give one warning and this line.
    if (_writeFailing) engine::Log::Info("analytics: " + _path + " is written again");
    _writeFailing = false;
  } else if (!_writeFailing) {
    _writeFailing = true;
    engine::Log::Warning("analytics: writing failed: " + error + " (and the next ones until one succeeds)");
  }
}

}  // namespace services
