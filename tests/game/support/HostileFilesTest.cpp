// Every file the game reads from its data folder or its assets, replaced by what a hostile or
// unlucky user can put there: a FIFO, a link to /dev/zero, a 512 MB sparse file, a folder, a
// link to nothing, a link to a good file elsewhere. Each reader returns at once, names the file
// in its message, and the game goes on with what it has without that file.
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/replay/InputScript.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"

#include "services/attribution/LocalAttributionService.h"
#include "services/consent/LocalConsentService.h"
#include "services/notifications/LocalNotificationService.h"
#include "services/remoteconfig/LocalRemoteConfig.h"

#include "game/ads/AdConfig.h"
#include "game/ads/TolvaneConfig.h"
#include "game/foundation/StoreLink.h"

#include "tests/engine/store/TempFolder.h"
#include "tests/support/HostileFile.h"

namespace kelvora {
namespace {

struct Reader {
  const char* file;  // relative to the folder the reader is given
  const char* good;  // a content the reader would take; null: the shipped asset of that name
  // Reads from `dir` with `message` collecting what the reader said; true when it went on
  // without the file (its default, an empty schedule, a new id, no document).
  std::function<bool(const std::string& dir, std::string& message)> read;
};

std::vector<Reader> Readers() {
  return {
      {"remote_config.json", "{\"inter_time\":\"30\"}",
       [](const std::string& dir, std::string& message) {
         engine::MainThreadQueue queue;
         services::LocalRemoteConfig config(queue, dir + "/remote_config.json");
         services::FetchResult result{true, {}};
         config.Fetch([&](const services::FetchResult& r) { result = r; });
         queue.Drain();
         message = result.error;
         return !result.ok && config.GetValue("inter_time").text.empty();
       }},
      {"consent.json", "{\"canRequestAds\":true}",
       [](const std::string& dir, std::string&) {
         engine::MainThreadQueue queue;
         services::LocalConsentService consent(queue, dir + "/consent.json");
         consent.RequestInfoUpdate({}, {});
         return !consent.answered();
       }},
      {"notifications.json", "{\"nextId\":5,\"scheduled\":[{\"id\":4,\"fireTime\":\"2027-01-05T12:00:00\"}]}",
       [](const std::string& dir, std::string&) {
         return services::LocalNotificationService(dir + "/notifications.json", {}, [](const auto&) {})
             .scheduled()
             .empty();
       }},
      {"device_id", "0b7c1f2e-0000-4000-8000-000000000000\n",
       [](const std::string& dir, std::string&) {
         const std::string id = services::LocalAttributionService(dir).deviceId();
         return !id.empty() && id != "0b7c1f2e-0000-4000-8000-000000000000";
       }},
      {"tolvane.json", "{\"bannerID_Mediation\":\"planted\"}",
       [](const std::string& dir, std::string&) {
         // The data folder's file is refused; the shipped one is used.
         return TolvaneConfig::Load(engine::DefaultAssetsDir(), dir).bannerID_Mediation == "local-banner";
       }},
      {"scenes/Main.json", "{\"objects\":[]}",
       [](const std::string& dir, std::string&) {
         engine::Runtime rt({.headless = true, .seed = 1, .assetsDir = dir});
         rt.world().LoadScene("Main");
         rt.RunFrames(1);
         return !rt.world().sceneLoadFailure().empty();
       }},
      {"templates/map/Planted.json", "{\"name\":\"Planted\"}",
       [](const std::string& dir, std::string&) {
         engine::Runtime rt({.headless = true, .seed = 1, .assetsDir = dir});
         return rt.world().LoadTemplate("map/Planted") == nullptr;
       }},
      {"materials/Lava.json", "{\"color\":[1,0,0,1]}",
       [](const std::string& dir, std::string&) {
         engine::MaterialLibrary library(dir);
         engine::MaterialLibrary none(dir + "/none");
         const engine::Material *m = library.Get("Lava"), *fallback = none.Get("Lava");
         return m->color.r == fallback->color.r && m->color.g == fallback->color.g && m->color.b == fallback->color.b;
       }},
      {"config/ads.json", "{\"sdkKey\":\"planted\"}",
       [](const std::string& dir, std::string&) { return AdConfig::Load(dir).sdkKey == AdConfig{}.sdkKey; }},
      {"config/store.json", "{\"packageId\":\"com.planted\"}",
       [](const std::string& dir, std::string&) { return StoreLink::Load(dir).Url() == StoreLink{}.Url(); }},
      {"sounds/click.ogg", nullptr,
       [](const std::string& dir, std::string&) {
         engine::Runtime rt({.headless = true, .seed = 1, .assetsDir = dir});
         return rt.module<engine::AudioSystem>()->Clip("click") == nullptr;  // silent, not stuck
       }},
      {"play.jsonl", "{\"f\":1,\"quit\":true}\n",
       [](const std::string& dir, std::string& message) {
         engine::InputScript script;
         return !engine::ReadInputScript(dir + "/play.jsonl", script, message);
       }},
  };
}

TEST(HostileFiles, EveryReaderRefusesThemAtOnceAndGoesOn) {
  for (const Reader& reader : Readers()) {
    // Each reader takes its good content: the cases below fail for the file, not the reader.
    {
      engine::test::TempFolder folder;
      const std::string path = folder.path(reader.file);
      std::filesystem::create_directories(std::filesystem::path(path).parent_path());
      if (reader.good)
        std::ofstream(path, std::ios::binary) << reader.good;
      else
        std::filesystem::copy_file(engine::DefaultAssetsDir() + "/" + reader.file, path);
      std::string message;
      engine::Log::Capture log;
      EXPECT_FALSE(reader.read(folder.root(), message))
          << reader.file << " is not read when it is good: " << message << log.text();
    }
    for (const ::test::HostileKind& h : ::test::HostileKinds()) {
      SCOPED_TRACE(std::string(reader.file) + " is " + h.name);
      engine::test::TempFolder folder;
      const std::string path = folder.path(reader.file);
      std::filesystem::create_directories(std::filesystem::path(path).parent_path());
      ::test::PlantHostile(h.kind, path, reader.good ? reader.good : "{}");
      engine::Log::Capture log;
      std::string message;
      bool wentOn = false;
      EXPECT_TRUE(::test::ReturnsWithoutWaiting(path, [&] { wentOn = reader.read(folder.root(), message); }));
      EXPECT_TRUE(wentOn);
      const std::string said = message + "\n" + log.text();
      EXPECT_NE(said.find(path), std::string::npos) << said;
      EXPECT_NE(said.find(h.message), std::string::npos) << said;
    }
  }
}

}  // namespace
}  // namespace kelvora
