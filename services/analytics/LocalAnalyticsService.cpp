/*
 * Appends analytics events to a file, one JSON line each. The first LogEvent opens the file
 * through EnsureOpen, and the destructor closes it. A failed open is remembered, so it is logged
 * once and later events are dropped without another try.
 */
#include "services/analytics/LocalAnalyticsService.h"

#include <cerrno>
#include <chrono>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/NoFollowFile.h"
#include "engine/core/MainThreadQueue.h"
#include "services/analytics/AnalyticsLine.h"

namespace services {

double UnixSecondsNow() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Without a clock of the caller's own, events are stamped with the system time.
LocalAnalyticsService::LocalAnalyticsService(engine::MainThreadQueue& queue, std::string filePath, Clock clock)
    : _queue(queue), _path(std::move(filePath)), _clock(clock ? std::move(clock) : Clock(UnixSecondsNow)) {}

LocalAnalyticsService::~LocalAnalyticsService() {
  if (_file) std::fclose(_file);
}

void LocalAnalyticsService::CheckDependencies(std::function<void(AnalyticsStatus)> done) {
  // Says Available without trying the file, so a path that cannot be opened shows only at the
  // first event.
  if (done) _queue.Post([done = std::move(done)] { done(AnalyticsStatus::Available); });
}

bool LocalAnalyticsService::EnsureOpen() {
  if (_file) return true;
  if (_failed) return false;
  if (_path.empty()) {
    engine::Log::Info("analytics: no data folder, events are not written");
    _failed = true;
    return false;
  }
  std::string error;
  _file = engine::NoFollowFile::Open(_path, engine::NoFollowFile::Mode::Append, error);
  if (!_file) {
    engine::Log::Error("analytics: cannot open " + error + " for appending; events of this run are not written");
    _failed = true;
    return false;
  }
  return true;
}

void LocalAnalyticsService::LogEvent(std::string_view name, const AnalyticsParams& params) {
  if (!EnsureOpen()) return;
  std::string line = AnalyticsLine::Format(_clock(), name, params);
  line += '\n';
  // The flush is checked too, because fwrite may only fill the buffer and the error then appears
  // when it is written out. A failure here does not set _failed, so the next event is tried again.
  if (std::fwrite(line.data(), 1, line.size(), _file) != line.size() || std::fflush(_file) != 0)
    engine::Log::Warning("analytics: writing " + _path + " failed (" + std::strerror(errno) + ")");
}

}  // namespace services
