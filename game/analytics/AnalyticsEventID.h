#pragma once
#include <string>

namespace kelvora {

// Names of the analytics events the game sends.
class AnalyticsEventID {
 public:
  static constexpr const char* GAME_START = "game_start";
  static constexpr const char* GAME_END = "game_end";
  static constexpr const char* AD_START = "ad_start";
  static constexpr const char* AD_CLOSE = "ad_close";
  static constexpr const char* FIRST_LOADING = "first_loading";
  static constexpr const char* TURORIAL_START = "tutorial_start";
  static constexpr const char* TUTORIAL_END = "tutorial_end";

  // Sent by the flow, through LogEvent with an empty message and value 0.
  static constexpr const char* FIRST_LOADING_COMPLETE = "first_loading_complete";
  static constexpr const char* AF_AOA = "af_AOA";
  static constexpr const char* RATE = "Rate";
  static constexpr const char* AD_IMPRESSION = "ad_impression";
  static constexpr const char* START_LEVEL_PREFIX = "start_level_";
  static constexpr const char* WIN_LEVEL_PREFIX = "win_level_";

  // "start_level_" and the player-facing number of the zero-based level index, three digits at
  // least: level index 0 gives "start_level_001".
  static std::string StartLevel(int levelIndex);
  // "win_level_" and the player-facing number of the level just won (index before it is raised):
  // level index 0 gives "win_level_001".
  static std::string WinLevel(int levelIndex);
};

}  // namespace kelvora
