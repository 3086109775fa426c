/*
 * Writes events and revenue reports as JSON lines to one file and keeps the device id in another.
 * SendEvent and LogAdRevenue each build a whole line and hand it to Append, which opens the file
 * on first use and stops trying after a failed open. deviceId shares none of that state: its first
 * call settles the id, later ones answer from memory.
 */
#include "services/attribution/LocalAttributionService.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/CappedFile.h"
#include "engine/core/Log.h"
#include "engine/core/NoFollowFile.h"
#include "engine/core/Uuid.h"

#include "services/analytics/LocalAnalyticsService.h"

namespace services {
namespace {
using Json = nlohmann::ordered_json;

Json ValuesObject(const AttributionValues& values) {
  Json object = Json::object();
  // A repeated key keeps its first position but takes the last value: a=1, b=2, a=3 gives
  // {"a":"3","b":"2"}.
  for (const auto& [key, value] : values) object[key] = value;
  return object;
}

// Indent -1 keeps the JSON on a single line, as the file's format needs; bytes that are not UTF-8
// are replaced instead of throwing.
std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace

LocalAttributionService::LocalAttributionService(std::string dataDir, Clock clock)
    : _dataDir(std::move(dataDir)), _clock(clock ? std::move(clock) : Clock(UnixSecondsNow)) {}

LocalAttributionService::~LocalAttributionService() = default;

std::string LocalAttributionService::path() const {
  return _dataDir.empty() ? std::string() : _dataDir + "/attribution.jsonl";
}

std::string LocalAttributionService::deviceId() {
  if (!_deviceId.empty()) return _deviceId;
  const std::string idPath = _dataDir.empty() ? std::string() : _dataDir + "/device_id";
  if (!idPath.empty()) {
    std::string text, error;
    const engine::CappedFile::Status read = engine::CappedFile::Read(idPath, 4096, text, error);
    if (read == engine::CappedFile::Status::Missing) {
      // the first start: a new id below
    } else if (read == engine::CappedFile::Status::Read) {
      // Without a newline, find returns npos and the whole text is taken. An empty or over-long
      // first line falls through to a new id, which is then written over the file.
      const std::string id = text.substr(0, text.find('\n'));
      if (!id.empty() && id.size() <= 64) {
        _deviceId = id;
        return _deviceId;
      }
    } else {
      engine::Log::Warning("attribution: " + error + "; a new device id is made");
    }
  }
  _deviceId = engine::NewUuidV4();
  if (!idPath.empty()) {
    std::string error;
    if (!engine::NoFollowFile::Write(idPath, _deviceId + "\n", error))
      engine::Log::Warning("attribution: cannot write " + error + "; the device id lasts this run only");
  }
  return _deviceId;
}

void LocalAttributionService::Append(const std::string& line) {
  if (!_file.isOpen() && !_failed) {
    const std::string p = path();
    if (p.empty()) {
      engine::Log::Info("attribution: no data folder, events are not written");
      _failed = true;
    } else {
      std::string error;
      if (!_file.Open(p, error)) {
        engine::Log::Error("attribution: cannot open " + error + " for appending");
        _failed = true;
      }
    }
  }
  if (!_file.isOpen()) return;
  if (std::string error; !_file.Append(line, error)) {
    if (!_writeFailing)
      engine::Log::Warning("attribution: writing failed: " + error + " (and the next ones until one succeeds)");
    _writeFailing = true;
  } else {
    _writeFailing = false;
  }
}

void LocalAttributionService::SendEvent(std::string_view name, const AttributionValues& values) {
  char time[48];
  std::snprintf(time, sizeof time, "%.3f", _clock());
  Append(std::string("{\"time\":") + time + ",\"event\":" + Dump(Json(std::string(name))) +
         ",\"values\":" + Dump(ValuesObject(values)) + "}");
}

void LocalAttributionService::LogAdRevenue(const AdRevenueReport& report) {
  char time[48];
  std::snprintf(time, sizeof time, "%.3f", _clock());
  // The ordered object writes its fields in the order they are assigned here.
  Json rest = Json::object();
  rest["revenue"] = report.revenue;
  rest["currency"] = report.currency;
  rest["monetizationNetwork"] = report.monetizationNetwork;
  rest["mediationNetwork"] = report.mediationNetwork;
  rest["values"] = ValuesObject(report.additional);
  std::string body = Dump(rest);  // {"revenue":...}
  // Dropping the body's opening brace joins its fields to the object begun with the time:
  // {"revenue":0.5,...} at 12.5 becomes {"time":12.500,"revenue":0.5,...}, and the body's last
  // brace closes the line.
  Append(std::string("{\"time\":") + time + "," + body.substr(1));
}

}  // namespace services
