#pragma once
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"

#include "services/FakeServices.h"
#include "services/ServiceHub.h"

#include "tests/engine/store/TempFolder.h"

namespace services::test {

// A headless run on a fresh data folder with every phone service faked. Restart() ends the run
// and starts a new one on the same folder, as a second launch of the game would.
class ServiceRun : public ::testing::Test {
 protected:
  engine::test::TempFolder folder;
  std::unique_ptr<engine::Runtime> rt;
  FakeServices fakes;

  void SetUp() override { Start(); }
  void TearDown() override { rt.reset(); }

  void Start() {
    rt = std::make_unique<engine::Runtime>(engine::RuntimeConfig{
        .headless = true, .seed = 1, .assetsDir = engine::DefaultAssetsDir(), .dataDir = folder.root()});
    fakes = MakeFakeServices(rt->mainThread());
    ServiceHub::Install(*rt, std::move(fakes.set));
  }
  void Restart() {
    rt.reset();
    Start();
  }
  engine::World& world() { return rt->world(); }

  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // Files of the data folder whose names start with `prefix`.
  std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(folder.root()))
      if (entry.path().filename().string().rfind(prefix, 0) == 0) out.push_back(entry.path().string());
    return out;
  }
};

}  // namespace services::test
