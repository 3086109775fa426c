/*
 * Follows a GlobalEventManager from creation to destruction and records what its two delegates
 * raise, in order. The frame loop raises the session start, OnUpdateProperties is called by hand,
 * and destroying the object raises both. A second test walks the same path with no subscribers and
 * then expects the static reference to be empty.
 */
#include <string>
#include <vector>

#include "game/foundation/GlobalEventManager.h"

#include "tests/game/foundation/FoundationFixture.h"

namespace kelvora::test {
namespace {

using FoundationGlobalEventManager = FoundationFixture;

TEST_F(FoundationGlobalEventManager, RaisesSessionStartOnFirstFrameAndUpdateThenSessionEndWhenDestroyed) {
  auto* manager = world().CreateObject("Events")->AddComponent<GlobalEventManager>();
  EXPECT_EQ(GlobalEventManager::ins.get(), manager);
  std::vector<std::string> heard;
  manager->GlobalEvent.Add([&](const std::any& obj, const std::any& obj1) {
    heard.push_back("session " + std::any_cast<std::string>(obj) + (obj1.has_value() ? " +obj1" : ""));
  });
  manager->UpdateProperties.Add([&] { heard.push_back("update"); });

  EXPECT_TRUE(heard.empty());
  rt.RunFrames(3);
  // Three frames give one entry, so the start is not raised again each frame.
  EXPECT_EQ(heard, (std::vector<std::string>{"session Events"}));

  manager->OnUpdateProperties();
  EXPECT_EQ(heard.back(), "update");

  heard.clear();
  // Destruction raises the update before the session event, and the comparison fixes that order.
  world().DestroyImmediate(manager->gameObject());
  EXPECT_EQ(heard, (std::vector<std::string>{"update", "session Events"}));
}

TEST_F(FoundationGlobalEventManager, WithoutSubscribersNothingIsRaised) {
  auto* manager = world().CreateObject("Events")->AddComponent<GlobalEventManager>();
  rt.RunFrames(2);
  manager->OnUpdateProperties();
  world().DestroyImmediate(manager->gameObject());
  EXPECT_FALSE(GlobalEventManager::ins);
}

}  // namespace
}  // namespace kelvora::test
