// Every fake answers through the main-thread queue: never inside the call, on the next frame
// (or after its scripted delay of real time), and not at all once it has been replaced.
#include <functional>
#include <gtest/gtest.h>
#include <thread>

#include "tests/services/ServiceRun.h"

namespace services {
namespace {

class FakeServicesTest : public test::ServiceRun {};

struct AsyncCase {
  const char* name;
  // Starts one call on the fakes; the callback sets *answered.
  std::function<void(FakeServices&, bool* answered)> start;
  // Sets the fake's delay in real seconds.
  std::function<void(FakeServices&, double)> delay;
};

std::vector<AsyncCase> Cases() {
  return {
      {"analytics dependency check",
       [](FakeServices& f, bool* a) { f.analytics->CheckDependencies([a](AnalyticsStatus) { *a = true; }); },
       [](FakeServices& f, double d) { f.analytics->dependencyDelay = d; }},
      {"remote configuration fetch",
       [](FakeServices& f, bool* a) { f.remoteConfig->Fetch([a](const FetchResult&) { *a = true; }); },
       [](FakeServices& f, double d) { f.remoteConfig->delay = d; }},
      {"consent information update",
       [](FakeServices& f, bool* a) { f.consent->RequestInfoUpdate({}, [a](const ConsentError&) { *a = true; }); },
       [](FakeServices& f, double d) { f.consent->delay = d; }},
      {"consent form",
       [](FakeServices& f, bool* a) { f.consent->LoadAndShowFormIfRequired([a](const ConsentError&) { *a = true; }); },
       [](FakeServices& f, double d) { f.consent->delay = d; }},
      {"ad initialization", [](FakeServices& f, bool* a) { f.ads->Initialize({}, [a] { *a = true; }); },
       [](FakeServices& f, double d) { f.ads->initDelay = d; }},
      {"rewarded load",
       [](FakeServices& f, bool* a) {
         AdCallbacks cb;
         cb.loaded = [a](const AdInfo&) { *a = true; };
         f.ads->SetCallbacks(AdFormat::Rewarded, cb);
         f.ads->Load(AdFormat::Rewarded, "unit");
       },
       [](FakeServices& f, double d) { f.ads->loadDelay = d; }},
  };
}

TEST_F(FakeServicesTest, AnswersArriveOnTheNextFrameFromTheQueue) {
  for (const AsyncCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    Restart();
    bool answered = false;
    c.start(fakes, &answered);
    EXPECT_FALSE(answered) << "never inside the call";
    rt->Frame();
    EXPECT_TRUE(answered);
  }
}

TEST_F(FakeServicesTest, ADelayHoldsTheAnswerForThatMuchRealTime) {
  for (const AsyncCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    Restart();
    c.delay(fakes, 0.5);
    rt->time().timeScale = 0;  // services run on real time, not on the game's clock
    bool answered = false;
    c.start(fakes, &answered);
    rt->RunFrames(29);  // 29/60 s
    EXPECT_FALSE(answered);
    rt->RunFrames(3);
    EXPECT_TRUE(answered);
  }
}

TEST_F(FakeServicesTest, AnswersOfReplacedServicesAreDropped) {
  for (const AsyncCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    Restart();
    bool answered = false;
    c.start(fakes, &answered);
    ServiceHub::Install(*rt, MakeFakeServices(rt->mainThread()).set);
    rt->RunFrames(2);
    EXPECT_FALSE(answered);
  }
}

TEST_F(FakeServicesTest, WorkPostedFromAnotherThreadRunsOnTheGameThread) {
  const std::thread::id game = std::this_thread::get_id();
  std::thread::id ranOn;
  std::thread worker([&] { rt->mainThread().Post([&] { ranOn = std::this_thread::get_id(); }); });
  worker.join();
  EXPECT_EQ(ranOn, std::thread::id());
  rt->Frame();
  EXPECT_EQ(ranOn, game);
}

}  // namespace
}  // namespace services
