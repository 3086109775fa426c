#pragma once
#include <gtest/gtest.h>

#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"

namespace kelvora::test {

// A fresh headless engine per test, frames of 1/60 s.
class FoundationFixture : public ::testing::Test {
 protected:
  engine::Runtime rt{{.headless = true, .seed = 1, .assetsDir = engine::DefaultAssetsDir()}};
  engine::World& world() { return rt.world(); }

  // Loads a scene made of the given objects (JSON array body) in place of the loaded one.
  void LoadScene(const std::string& name, const std::string& objects) {
    ASSERT_TRUE(world().LoadSceneFromJson(name, R"({"name": ")" + name + R"(", "objects": [)" + objects + "]}"));
  }
};

}  // namespace kelvora::test
