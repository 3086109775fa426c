// One revenue report for every ad format: the extra values in one order, revenue as full text.
#include <gtest/gtest.h>

#include "game/ads/AdRevenueLog.h"

namespace kelvora {
namespace {

TEST(AdRevenueLogTest, TheReportCarriesTheEntryWithItsExtraValuesInOneOrder) {
  const services::AdRevenueReport r = AdRevenueLog::Report({.platform = "Tolvane",
                                                            .mediationCode = "tolvane_code",
                                                            .network = "Open Ads",
                                                            .source = "house",
                                                            .unitName = "unit-1",
                                                            .format = "Open Ads",
                                                            .revenue = 0.002,
                                                            .currency = "EUR"});
  EXPECT_EQ(r.monetizationNetwork, "Open Ads");
  EXPECT_EQ(r.mediationNetwork, "tolvane_code");
  EXPECT_DOUBLE_EQ(r.revenue, 0.002);
  EXPECT_EQ(r.currency, "EUR");
  const services::AttributionValues expected = {{"ad_platform", "Tolvane"}, {"ad_source", "house"},
                                                {"ad_unit_name", "unit-1"}, {"ad_format", "Open Ads"},
                                                {"currency", "EUR"},        {"value", "0.002"}};
  EXPECT_EQ(r.additional, expected);
}

TEST(AdRevenueLogTest, RevenueTextKeepsEveryDigitAndNoTrailingZeros) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{0, "0"},        {0.002, "0.002"},   {1.5, "1.5"},
               {1e-7, "1e-07"}, {0.1 + 0.2, "0.3"}, {1.2345678901234567, "1.23456789012346"}};
  for (const auto& c : cases) EXPECT_EQ(AdRevenueLog::NumberText(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace kelvora
