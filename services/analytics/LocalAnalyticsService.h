#pragma once
#include <functional>
#include <string>

#include "engine/core/LineAppender.h"

#include "services/analytics/IAnalyticsService.h"

namespace engine {
class MainThreadQueue;
}

namespace services {

// The desktop analytics platform: appends one line per event to a file (analytics.jsonl in the
// data folder) in the form of AnalyticsLine, each line one append (engine::LineAppender), so a
// crash or a full disk loses whole events, never halves. Runs on the same folder add up. With an empty path (no data
// folder) events are dropped, after one line in the log.
class LocalAnalyticsService final : public IAnalyticsService {
 public:
  using Clock = std::function<double()>;  // Unix seconds
  LocalAnalyticsService(engine::MainThreadQueue& queue, std::string filePath, Clock clock = {});
  ~LocalAnalyticsService() override;

  void CheckDependencies(std::function<void(AnalyticsStatus)> done) override;
  void SetSessionTimeout(double seconds) override { _sessionTimeout = seconds; }
  void LogEvent(std::string_view name, const AnalyticsParams& params) override;

  const std::string& path() const { return _path; }
  double sessionTimeout() const { return _sessionTimeout; }

 private:
  bool EnsureOpen();
  engine::MainThreadQueue& _queue;
  std::string _path;
  Clock _clock;
  engine::LineAppender _file;
  bool _failed = false;
  bool _writeFailing = false;  // the last write failed: said once, until one succeeds
  double _sessionTimeout = 30 * 60;
};

// Unix time now, in seconds.
double UnixSecondsNow();

}  // namespace services
