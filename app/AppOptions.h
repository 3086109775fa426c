#pragma once
#include <cstdint>
#include <string>

namespace kelvora {

// What the command line asked for; see `kelvora --help`.
struct AppOptions {
  bool headless = false;
  bool autoplay = false;
  int levels = 0;       // 0: no limit
  double seconds = -1;  // < 0: no limit
  uint64_t seed = 0;
  double fixedDt = 1.0 / 60.0;
  std::string dataDir;
  std::string tracePath;
  int traceEvery = 0;
  bool offline = false;
  std::string screenshotPath;
  double screenshotAt = 1.0;
  int width = 540;
  int height = 960;
  std::string assetsDir;
  std::string recordPath;    // --record: write the input events of this run
  std::string replayPath;    // --replay: feed a recording or script back
  std::string lang;          // device language code for this run; empty: the desktop's locale
  std::string ads = "fill";  // --ads fill|fail
  std::string remoteConfig;  // --remote-config URL|FILE; empty: remote_config.json in the data folder
  std::string now;           // --now YYYY-MM-DDTHH:MM:SS; empty: the system clock
  double renderScale = 0;    // --render-scale: the 3D pass's share of the window; 0 adapts to the frame time
  std::string frameLogPath;  // --frame-log: one line per frame shown in the window
};

}  // namespace kelvora
