#pragma once
#include <cstdint>

namespace kelvora {

// The local wall clock in whole seconds and whole days since 1970-01-01 (local time).
class TimeSupport {
 public:
  static int32_t CurrentTimeInSecond();
  static int32_t GetDayCurrent();  // CurrentTimeInSecond() / 86400
};

}  // namespace kelvora
