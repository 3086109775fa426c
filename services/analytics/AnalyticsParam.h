#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace services {

// One parameter of an analytics event. Integers go out as 64-bit integers, revenue values as
// doubles, everything else as text.
struct AnalyticsParam {
  std::string name;
  std::variant<int64_t, double, std::string> value;
};

// The parameters of one event, in the order they are sent (and written).
using AnalyticsParams = std::vector<AnalyticsParam>;

}  // namespace services
