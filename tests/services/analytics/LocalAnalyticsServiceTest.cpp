// analytics.jsonl: one line per event, in exactly the documented form, appended across runs.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"

#include "services/analytics/AnalyticsLine.h"
#include "services/analytics/LocalAnalyticsService.h"

#include "tests/services/ServiceRun.h"

namespace services {
namespace {

class LocalAnalyticsServiceTest : public test::ServiceRun {
 protected:
  // Separate from the run's own queue, so a frame does not empty it and a test decides when
  // answers are delivered.
  engine::MainThreadQueue queue;
  // The clock always returns the given time, which makes the time in each written line
  // predictable.
  std::unique_ptr<LocalAnalyticsService> Make(double now) {
    return std::make_unique<LocalAnalyticsService>(queue, folder.path("analytics.jsonl"), [now] { return now; });
  }
};

// Lines are compared as text, so key order, spacing and number format are all part of the
// contract. The time has three decimals, 1700000000.25 giving 1700000000.250, while a value such
// as 0.00125 keeps its digits. 1 << 40 does not fit in 32 bits and must come out whole.
TEST_F(LocalAnalyticsServiceTest, EventsAreWrittenOneALineInTheDocumentedForm) {
  struct Case {
    const char* name;
    AnalyticsParams params;
    const char* line;
  } cases[] = {
      {"start_level_001",
       {{"empty", int64_t(0)}},
       R"({"time":1700000000.250,"name":"start_level_001","params":{"empty":0}})"},
      {"game_end",
       {{"current_level", int64_t(3)}, {"run_time", int64_t(-2)}, {"result", std::string("win")}},
       R"({"time":1700000000.250,"name":"game_end","params":{"current_level":3,"run_time":-2,"result":"win"}})"},
      {"ad_impression",
       {{"value", 0.00125}, {"ad_source", std::string("Net \"A\"\n")}},
       R"({"time":1700000000.250,"name":"ad_impression","params":{"value":0.00125,"ad_source":"Net \"A\"\n"}})"},
      {"no_params", {}, R"({"time":1700000000.250,"name":"no_params","params":{}})"},
      {"big", {{"n", int64_t(1) << 40}}, R"({"time":1700000000.250,"name":"big","params":{"n":1099511627776}})"},
  };
  auto service = Make(1700000000.25);
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    service->LogEvent(c.name, c.params);
    expected.push_back(c.line);
  }
  EXPECT_EQ(ReadLines(folder.path("analytics.jsonl")), expected);
  // Guards the expected lines themselves: a mistake in the documented form that broke JSON would
  // be caught here.
  for (const std::string& line : expected) EXPECT_TRUE(nlohmann::json::accept(line)) << line;
}

// Each service is a temporary that is gone at the end of its statement, so the second one opens an
// existing file and must add to it, not truncate it.
TEST_F(LocalAnalyticsServiceTest, TheFileGrowsAcrossRunsOnTheSameFolder) {
  Make(10)->LogEvent("first_run", {{"empty", int64_t(0)}});
  Make(20)->LogEvent("second_run", {{"empty", int64_t(0)}});
  EXPECT_EQ(ReadLines(folder.path("analytics.jsonl")),
            (std::vector<std::string>{R"({"time":10.000,"name":"first_run","params":{"empty":0}})",
                                      R"({"time":20.000,"name":"second_run","params":{"empty":0}})"}));
}

TEST_F(LocalAnalyticsServiceTest, TextThatIsNotUtf8IsWrittenAsReplacementCharacters) {
  // The byte ff cannot occur in UTF-8 and becomes U+FFFD, written as ef bf bd. The literals are
  // split because a hex escape would otherwise take the following b as another digit.
  Make(1)->LogEvent("bad", {{"source", std::string("a\xff"
                                                   "b")}});
  EXPECT_EQ(ReadLines(folder.path("analytics.jsonl")),
            std::vector<std::string>{"{\"time\":1.000,\"name\":\"bad\",\"params\":{\"source\":\"a\xef\xbf\xbd"
                                     "b\"}}"});
}

// The capture starts before the service is built, so a line logged by the constructor would count
// too. Two events may give only one line in total.
TEST_F(LocalAnalyticsServiceTest, WithoutADataFolderEventsAreDroppedWithOneLine) {
  engine::Log::Capture log;
  LocalAnalyticsService service(queue, "");
  service.LogEvent("a", {});
  service.LogEvent("b", {});
  EXPECT_EQ(std::count(log.text().begin(), log.text().end(), '\n'), 1) << log.text();
}

// The parent folder does not exist and the service does not create it, so the file cannot be
// opened. The second event must neither fail the run nor repeat the report.
TEST_F(LocalAnalyticsServiceTest, AnUnwritableFileIsReportedOnceAndTheRunGoesOn) {
  engine::Log::Capture log;
  LocalAnalyticsService service(queue, folder.path("no-such-folder/analytics.jsonl"));
  service.LogEvent("a", {});
  service.LogEvent("b", {});
  EXPECT_TRUE(log.contains("cannot open " + folder.path("no-such-folder/analytics.jsonl"))) << log.text();
  EXPECT_EQ(std::count(log.text().begin(), log.text().end(), '\n'), 1) << log.text();
}

TEST_F(LocalAnalyticsServiceTest, TheLocalPlatformIsAvailable) {
  auto service = Make(0);
  // Starts at a value other than the expected one, so the checks can tell an early answer from
  // none, and none from the right one.
  AnalyticsStatus status = AnalyticsStatus::UnavailableOther;
  service->CheckDependencies([&](AnalyticsStatus s) { status = s; });
  EXPECT_EQ(status, AnalyticsStatus::UnavailableOther) << "answered later, on the main thread";
  queue.Drain();
  EXPECT_EQ(status, AnalyticsStatus::Available);
}

}  // namespace
}  // namespace services
