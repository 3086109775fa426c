/*
 * Builds the names of the per-level events, adding one to the zero-based index before GameHelper
 * turns it into padded text.
 */
#include "game/analytics/AnalyticsEventID.h"

#include "game/foundation/GameHelper.h"

namespace kelvora {

std::string AnalyticsEventID::StartLevel(int levelIndex) {
  return START_LEVEL_PREFIX + GameHelper::ConvetIndex(levelIndex + 1);
}

std::string AnalyticsEventID::WinLevel(int levelIndex) {
  return WIN_LEVEL_PREFIX + GameHelper::ConvetIndex(levelIndex + 1);
}

}  // namespace kelvora
