#pragma once
#include "app/AppOptions.h"

namespace kelvora {

// Sets up the data folder, log, trace and engine for one run, loads the first scene and runs
// frames until the run ends as asked. Returns the process exit status.
class GameApp {
 public:
  explicit GameApp(AppOptions options) : _options(std::move(options)) {}
  int Run();

 private:
  int Fail(const std::string& reason) const;
  AppOptions _options;
};

}  // namespace kelvora
