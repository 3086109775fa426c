/*
 * Writes a config/store.json into a temporary assets folder, loads a StoreLink from it and
 * compares the resulting URL and the logged message. The cases run from a good file through a
 * missing and a malformed one to single bad values.
 */
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "engine/core/Log.h"

#include "game/foundation/StoreLink.h"

#include "tests/engine/store/TempFolder.h"

namespace kelvora::test {
namespace {

struct LinkCase {
  // Becomes the end of the test's name, where GoogleTest allows only letters, digits and
  // underscores.
  const char* name;
  const char* file;  // config/store.json; null: no file
  const char* url;
  // Empty means the log is not checked, not that it must be empty.
  const char* message;  // a part of what is logged, or empty
};

class StoreLinkTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(StoreLinkTest, LinkComesFromConfigurationAndBadValuesKeepTheDefault) {
  const LinkCase c = GetParam();
  engine::test::TempFolder assets;
  if (c.file) {
    std::filesystem::create_directory(assets.path("config"));
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // reads it.
    std::ofstream(assets.path("config/store.json")) << c.file;
  }
  engine::Log::Capture log;
  EXPECT_EQ(StoreLink::Load(assets.root()).Url(), c.url);
  if (*c.message) {
    EXPECT_TRUE(log.contains(c.message)) << log.text();
  }
}

constexpr const char* kDefault = "https://play.google.com/store/apps/details?id=com.kelvora.snowrace";

// Host and package fall back separately: HostWithPath has a bad host and a good package, so it
// expects the default host with id=a.b.
INSTANTIATE_TEST_SUITE_P(
    Files, StoreLinkTest,
    ::testing::Values(LinkCase{"Configured",
                               R"({"storeHost": "https://store.example.org", "packageId": "org.example.game"})",
                               "https://store.example.org/store/apps/details?id=org.example.game", ""},
                      LinkCase{"NoFile", nullptr, kDefault, "cannot read"},
                      LinkCase{"NotJson", "{storeHost", kDefault, "is not a JSON object"},
                      LinkCase{"HostWithPath", R"({"storeHost": "https://evil.example/x?y=", "packageId": "a.b"})",
                               "https://play.google.com/store/apps/details?id=a.b", "\"storeHost\" must be"},
                      LinkCase{"PackageWithQuery",
                               R"({"storeHost": "https://play.google.com", "packageId": "a.b&x=1"})", kDefault,
                               "\"packageId\" must be"},
                      LinkCase{"NotText", R"({"storeHost": 7, "packageId": "a.b"})",
                               "https://play.google.com/store/apps/details?id=a.b", "\"storeHost\" must be"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelvora::test
