#include <algorithm>
#include <gtest/gtest.h>
#include <set>

#include "engine/core/Log.h"

#include "game/maps/IsLandManager.h"
#include "game/racers/ScoreWin.h"

#include "tests/game/maps/MapFixture.h"

namespace kelvora::test {
namespace {

// An island with nine waypoints at x = 0..8 (z = 10) and a booster.
class IsLandPaths : public MapFixture {
 protected:
  IsLandManager* island = nullptr;
  void SetUp() override {
    MapFixture::SetUp();
    std::string points, refs;
    for (int i = 0; i < 9; ++i) {
      points += std::string(i ? "," : "") + R"({"name": "P)" + std::to_string(i) + R"(", "position": [)" +
                std::to_string(i) + ", 0, 10]}";
      refs += std::string(i ? "," : "") + "\"Points/P" + std::to_string(i) + "\"";
    }
    const engine::Template* t = world().AddTemplate("test/Island", R"({"name": "Island", "components": [
        {"type": "IsLandManager", "listPos": [)" + refs + R"(], "objBooster": "Booster"}],
        "children": [{"name": "Points", "children": [)" + points + R"(]}, {"name": "Booster"}]})",
                                                    "test island");
    ASSERT_NE(t, nullptr);
    island = world().Instantiate(*t)->GetComponent<IsLandManager>();
    ASSERT_NE(island, nullptr);
    ASSERT_EQ(island->listPos.size(), 9u);
  }
  // Index of the waypoint at p (x is its index), or -1.
  static int WaypointAt(const glm::vec3& p) {
    return p.z == 10 && p.x >= 0 && p.x <= 8 && p.x == std::floor(p.x) ? int(p.x) : -1;
  }
};

const glm::vec3 kStart{-5, 0, 0}, kEnd{5, 0, 30};

TEST_F(IsLandPaths, GetPathWithNoNodesIsStartAndEnd) {
  const auto path = island->GetPath(kStart, kEnd, 0);
  ASSERT_EQ(path.size(), 2u);
  EXPECT_EQ(path[0], kStart);
  EXPECT_EQ(path[1], kEnd);
  EXPECT_EQ(island->GetPathEnd(kStart, kEnd), (std::vector<glm::vec3>{kStart, kEnd}));
}

// Asking for every waypoint gives each exactly once, in an order that changes between draws.
TEST_F(IsLandPaths, PathsDrawDistinctWaypoints) {
  std::set<std::vector<int>> orders;
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    rt.random().Seed(seed);
    const auto path = island->GetPath(kStart, kEnd, 9);
    ASSERT_EQ(path.size(), 11u);
    EXPECT_EQ(path.front(), kStart);
    EXPECT_EQ(path.back(), kEnd);
    std::vector<int> order;
    for (size_t i = 1; i + 1 < path.size(); ++i) order.push_back(WaypointAt(path[i]));
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    orders.insert(order);

    for (int n : {2, 3, 7}) {
      const auto animal = island->GetPathAnimal(kStart, n);
      ASSERT_EQ(animal.size(), size_t(n) + 1);
      EXPECT_EQ(animal.front(), kStart);
      std::set<int> seen;
      for (size_t i = 1; i < animal.size(); ++i) seen.insert(WaypointAt(animal[i]));
      EXPECT_EQ(seen.size(), size_t(n)) << "distinct waypoints";
      EXPECT_EQ(seen.count(-1), 0u);
    }
  }
  EXPECT_GT(orders.size(), 20u) << "random order";
}

// The variant that fills a caller's list draws the same path, replaces what the list held, and
// keeps the list's storage once it has grown: bots plan every route into one list.
TEST_F(IsLandPaths, GetPathIntoAListMatchesAndReusesIt) {
  std::vector<glm::vec3> route{kEnd, kEnd, kEnd, kEnd, kEnd, kEnd, kEnd};
  const glm::vec3* storage = route.data();
  for (uint64_t seed = 1; seed <= 10; ++seed) {
    for (int n : {0, 2, 3, 5}) {
      rt.random().Seed(seed);
      const auto expected = island->GetPath(kStart, kEnd, n);
      rt.random().Seed(seed);
      island->GetPath(kStart, kEnd, n, route);
      EXPECT_EQ(route, expected) << "seed " << seed << ", " << n << " waypoints";
      EXPECT_EQ(route.data(), storage) << "the list grew";
    }
  }
}

TEST_F(IsLandPaths, WaypointsAreReadWhenThePathIsDrawn) {
  island->listPos[4]->transform()->setPosition({100, 1, 10});
  const auto path = island->GetPath(kStart, kEnd, 9);
  EXPECT_NE(std::find(path.begin(), path.end(), glm::vec3(100, 1, 10)), path.end());
}

// More waypoints than the island has distinct ones would never finish drawing: the request is
// reported and clamped. A waypoint listed twice counts once.
TEST_F(IsLandPaths, ImpossibleRequestsAreClamped) {
  island->listPos.push_back(island->listPos[0]);
  engine::Log::Capture log;
  const auto path = island->GetPath(kStart, kEnd, 12);
  EXPECT_EQ(path.size(), 11u);
  EXPECT_TRUE(log.contains("12 waypoints asked for, the island has 9 distinct ones")) << log.text();
  EXPECT_EQ(island->GetPathAnimal(kStart, -3).size(), 1u);
}

TEST_F(IsLandPaths, ShowBoosterTogglesThePickupOrDoesNothing) {
  island->ShowBooster(false);
  EXPECT_FALSE(island->objBooster->activeSelf());
  island->ShowBooster(true);
  EXPECT_TRUE(island->objBooster->activeSelf());
  island->objBooster.reset();
  island->ShowBooster(false);  // no pickup: nothing to do
  EXPECT_EQ(world().Find("Island/Booster")->activeSelf(), true);
}

// Every ordinary island template holds the waypoints animals and bots need, an exit, a booster
// whose trigger child is tagged "Booster", and its edges walled; the end island its finish.
TEST_F(IsLandPaths, IslandTemplatesHoldWhatTheGameExpects) {
  for (const char* name : {"islands/Island_Wide", "islands/Island_Long", "islands/Island_Cross"}) {
    SCOPED_TRACE(name);
    const engine::Template* t = world().LoadTemplate(name);
    ASSERT_NE(t, nullptr);
    const IsLandManager* m = t->prototype()->GetComponent<IsLandManager>();
    ASSERT_NE(m, nullptr);
    EXPECT_GE(m->DistinctWaypointCount(), 9);
    for (const auto& p : m->listPos) EXPECT_NEAR(p->transform()->position().y, 0, 1e-4f) << "on the surface";
    ASSERT_TRUE(m->posEnd);
    ASSERT_TRUE(m->objBooster);
    bool boosterTrigger = false;
    for (engine::Transform* c : m->objBooster->transform()->children())
      boosterTrigger |= c->gameObject()->CompareTag("Booster");
    EXPECT_TRUE(boosterTrigger);
    std::set<std::string> walls;
    std::vector<engine::Transform*> stack{t->prototype()->transform()};
    while (!stack.empty()) {
      engine::Transform* x = stack.back();
      stack.pop_back();
      walls.insert(x->gameObject()->tag());
      for (engine::Transform* c : x->children()) stack.push_back(c);
    }
    for (const char* tag : {"WU", "WD", "WL", "WR"}) EXPECT_EQ(walls.count(tag), 1u) << tag;
  }
  const engine::Template* end = world().LoadTemplate("islands/Island_End");
  ASSERT_NE(end, nullptr);
  const IsLandManager* m = end->prototype()->GetComponent<IsLandManager>();
  ASSERT_NE(m, nullptr);
  EXPECT_FALSE(m->listPos.empty());
  EXPECT_GE(m->listPathEndgame.size(), 3u);
  ASSERT_TRUE(m->FireworkEnd);
  EXPECT_FALSE(m->FireworkEnd->activeSelf());
  engine::Transform* finish = end->prototype()->transform()->Find("Finish");
  ASSERT_NE(finish, nullptr);
  EXPECT_TRUE(finish->gameObject()->CompareTag("EndGame"));
  std::vector<ScoreWin*> zones;
  end->prototype()->GetComponentsInChildren(zones, true);
  std::set<int> values;
  for (ScoreWin* z : zones) values.insert(z->curScore);
  EXPECT_EQ(values, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

}  // namespace
}  // namespace kelvora::test
