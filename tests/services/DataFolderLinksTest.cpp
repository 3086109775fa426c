// A symbolic link planted in the data folder under the name of one of its files: nothing the
// game writes may land in the file it points to, and each refusal names the file.
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"

#include "services/analytics/LocalAnalyticsService.h"
#include "services/attribution/LocalAttributionService.h"
#include "services/consent/LocalConsentService.h"

#include "tests/services/ServiceRun.h"

namespace services {
namespace {

class DataFolderLinksTest : public test::ServiceRun {};

// No frame runs between the write and the checks, so each writer has to refuse and log before its
// function returns.
TEST_F(DataFolderLinksTest, NoFileOfTheDataFolderIsWrittenThroughALink) {
  struct Case {
    const char* file;
    // Builds its service or store anew when called, so the file is first opened by that object
    // after the link is in place.
    std::function<void()> write;
  } cases[] = {
      {"analytics.jsonl",
       [this] {
         LocalAnalyticsService service(rt->mainThread(), folder.path("analytics.jsonl"));
         service.LogEvent("level_start", {});
       }},
      {"attribution.jsonl", [this] { LocalAttributionService(folder.root()).SendEvent("level_start", {}); }},
      {"device_id", [this] { LocalAttributionService(folder.root()).deviceId(); }},
      {"consent.json",
       [this] {
         LocalConsentService service(rt->mainThread(), folder.path("consent.json"));
         // Answers yes at once, so the service has a choice to save without waiting for a player.
         service.SetFormPresenter([](std::function<void(bool)> answer) { answer(true); });
         service.RequestInfoUpdate({}, {});
         service.LoadAndShowFormIfRequired({});
       }},
      {"settings.db",
       [this] {
         engine::SettingsStore store;
         store.Open(folder.path("settings.db"));
         store.SetInt("Level", 4);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    engine::test::TempFolder elsewhere;
    const std::string target = elsewhere.path("precious");
    const std::string link = folder.path(c.file);
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // anything is compared.
    std::ofstream(target) << "keep me\n";
    // Creating a link fails if the name is taken, and the run may already have made this file.
    // Removing a name that does not exist is no error.
    std::filesystem::remove(link);
    std::filesystem::create_symlink(target, link);
    // A new capture for each case keeps one writer's refusal from passing the check of the next.
    engine::Log::Capture log;
    c.write();
    EXPECT_EQ(ReadFile(target), "keep me\n");
    EXPECT_TRUE(std::filesystem::is_symlink(link)) << "the link is left where it is";
    EXPECT_TRUE(log.contains(link)) << log.text();
    EXPECT_TRUE(log.contains("symbolic link")) << log.text();
    std::filesystem::remove(link);
  }
}

}  // namespace
}  // namespace services
