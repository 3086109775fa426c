// attribution.jsonl and the device id kept in the data folder.
#include <gtest/gtest.h>

#include "services/attribution/LocalAttributionService.h"

#include "tests/services/ServiceRun.h"

namespace services {
namespace {

class LocalAttributionServiceTest : public test::ServiceRun {};

// Events and revenue share one file and differ in their keys. The fixed clock 5.5 is written as
// 5.500, but the revenue stays 0.5. The test sets no currency, so USD comes from the report's
// default or the service.
TEST_F(LocalAttributionServiceTest, EventsAndRevenueAreWrittenOneALine) {
  LocalAttributionService service(folder.root(), [] { return 5.5; });
  service.SendEvent("af_inters_displayed", {});
  service.SendEvent("completed_level_3", {{"k", "v"}});
  AdRevenueReport report;
  report.monetizationNetwork = "Net";
  report.mediationNetwork = "local";
  report.revenue = 0.5;
  report.additional = {{"ad_format", "interstitial"}, {"value", "0.5"}};
  service.LogAdRevenue(report);
  EXPECT_EQ(
      ReadLines(folder.path("attribution.jsonl")),
      (std::vector<std::string>{
          R"({"time":5.500,"event":"af_inters_displayed","values":{}})",
          R"({"time":5.500,"event":"completed_level_3","values":{"k":"v"}})",
          R"({"time":5.500,"revenue":0.5,"currency":"USD","monetizationNetwork":"Net","mediationNetwork":"local","values":{"ad_format":"interstitial","value":"0.5"}})"}));
}

// Each call uses a new service object, so an equal id must have come from the folder and not from
// memory. The second folder gives another id, which shows that the id is not derived from the
// machine alone.
TEST_F(LocalAttributionServiceTest, TheDeviceIdLastsAcrossRunsOfTheSameFolder) {
  std::string id = LocalAttributionService(folder.root()).deviceId();
  EXPECT_EQ(id.size(), 36u);
  EXPECT_EQ(LocalAttributionService(folder.root()).deviceId(), id);
  engine::test::TempFolder other;
  EXPECT_NE(LocalAttributionService(other.root()).deviceId(), id);
}

}  // namespace
}  // namespace services
