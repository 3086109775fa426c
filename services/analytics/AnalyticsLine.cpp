#include "services/analytics/AnalyticsLine.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace services {
namespace {
nlohmann::ordered_json ParamsObject(const AnalyticsParams& params) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (const AnalyticsParam& p : params) std::visit([&](const auto& v) { object[p.name] = v; }, p.value);
  return object;
}
}  // namespace

std::string AnalyticsLine::ParamsJson(const AnalyticsParams& params) {
  // Event and parameter names are ours, but text values may come from ad networks: never throw
  // on bytes that are not UTF-8, write U+FFFD instead.
  return ParamsObject(params).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string AnalyticsLine::Format(double unixSeconds, std::string_view name, const AnalyticsParams& params) {
  char time[48];
  std::snprintf(time, sizeof time, "%.3f", std::isfinite(unixSeconds) ? unixSeconds : 0.0);
  std::string line = "{\"time\":";
  line += time;
  line += ",\"name\":";
  line += nlohmann::json(std::string(name)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  line += ",\"params\":";
  line += ParamsJson(params);
  line += '}';
  return line;
}

}  // namespace services
