#include "game/foundation/Yielders.h"

#include <cmath>

namespace kelvora {

std::unordered_map<float, engine::WaitForSeconds>& Yielders::TimeInterval() {
  // Built on first use; node addresses stay put when the map grows, so handed-out references
  // stay valid.
  static std::unordered_map<float, engine::WaitForSeconds> timeInterval = [] {
    std::unordered_map<float, engine::WaitForSeconds> m;
    m.reserve(100);
    return m;
  }();
  return timeInterval;
}

const engine::WaitForSeconds& Yielders::Get(float seconds) {
  // NaN never equals itself, so each call would add an entry; it waits no time anyway.
  if (std::isnan(seconds)) seconds = 0;
  auto& map = TimeInterval();
  auto it = map.find(seconds);
  if (it == map.end()) it = map.emplace(seconds, engine::WaitForSeconds{seconds}).first;
  return it->second;
}

const engine::WaitForEndOfFrame& Yielders::EndOfFrame() {
  static const engine::WaitForEndOfFrame wait;
  return wait;
}

const engine::WaitForFixedUpdate& Yielders::FixedUpdate() {
  static const engine::WaitForFixedUpdate wait;
  return wait;
}

}  // namespace kelvora
