#pragma once
#include <string>
#include <string_view>

#include "services/analytics/AnalyticsParam.h"

namespace services {

// The written form of analytics events, shared by the local service (analytics.jsonl), the fake
// and the trace, so every copy of an event reads the same.
class AnalyticsLine {
 public:
  // {"name":value,...} in parameter order, without white space.
  static std::string ParamsJson(const AnalyticsParams& params);
  // {"time":T,"name":N,"params":{...}} with T in Unix seconds (three decimals), no newline.
  static std::string Format(double unixSeconds, std::string_view name, const AnalyticsParams& params);
};

}  // namespace services
