// The install-data diagnostic: the request it sends, and a developer key that stays out of the log.
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

#include "engine/core/Log.h"

#include "game/analytics/AttributionTestDeviceID.h"
#include "game/foundation/StoreLink.h"
#include "game/network/NetworkFetching.h"

#include "tests/services/ServiceRun.h"
#include "tests/services/remoteconfig/OneShotHttpServer.h"

namespace kelvora {
namespace {

// The raw key and device go in, and query is the exact text expected after the question mark.
struct UrlCase {
  const char* key;
  const char* device;
  const char* query;
};

class InstallDataUrlTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(InstallDataUrlTest, TheQueryValuesArePercentEncoded) {
  const UrlCase c = GetParam();
  EXPECT_EQ(AttributionTestDeviceID::InstallDataUrl("https://host", "com.kelvora.game", c.key, c.device),
            std::string("https://host/install_data/v4.0/com.kelvora.game?") + c.query);
}

// An unescaped & or = in the key would split the query into other parameters, and an unescaped #
// would cut the device short. The é is two bytes in UTF-8, so it becomes two escapes, %C3%A9. An
// empty key still keeps its devkey parameter.
INSTANTIATE_TEST_SUITE_P(Cases, InstallDataUrlTest,
                         ::testing::Values(UrlCase{"k3y", "dev-1", "devkey=k3y&device_id=dev-1"},
                                           UrlCase{"a&b=c", "x y", "devkey=a%26b%3Dc&device_id=x%20y"},
                                           UrlCase{"k", "1#frag?q/..", "devkey=k&device_id=1%23frag%3Fq%2F.."},
                                           UrlCase{"", "é", "devkey=&device_id=%C3%A9"}));

class AttributionTestDeviceIDTest : public services::test::ServiceRun {};

TEST_F(AttributionTestDeviceIDTest, TheKeyFromTheDataFolderGoesOutButNeverIntoTheLog) {
  // The server has to be up before the configuration is written, because its address goes into
  // installDataEndpoint.
  services::test::OneShotHttpServer server(services::test::OneShotHttpServer::Ok(R"({"install_time":"2026-12-01"})"));
  // The developer's own configuration in the data folder, with the secret key (and an old
  // package identifier of its own, which no longer counts: the application has one, its store's).
  std::ofstream(folder.path("tolvane.json")) << R"({"attribution_dev_keyID": "SECRET-dev-key",
      "installDataEndpoint": ")" + server.url("") + R"(", "packageIdentifier": "com.kelvora.game"})";
  engine::GameObject* go = world().CreateObject("Diagnostics");
  go->SetActive(false);
  // The component is added while its object is inactive, so DeviceID is already set when the
  // object goes live.
  auto* check = go->AddComponent<AttributionTestDeviceID>();
  check->DeviceID = "device 7";
  go->SetActive(true);
  engine::Log::Capture log;
  check->GetInstallReponse();
  // The answer comes from a real socket: frames run until it has, in real time.
  for (int i = 0; i < 5000 && !log.contains("install_time"); ++i) {
    // The wait ends on the first frame that finds the answer in the log. The 5000 rounds only
    // bound a run in which no answer comes, at 5 s of sleep or a little more.
    rt->Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(log.contains(R"({"install_time":"2026-12-01"})")) << log.text();
  EXPECT_TRUE(log.contains("?devkey=(left out)&device_id=device%207")) << log.text();
  // Looking for the first part of the key alone also catches a key that was logged cut short.
  EXPECT_FALSE(log.contains("SECRET")) << log.text();
  // The request itself must carry the real key. The space that closes the expected text is the one
  // before the HTTP version, so nothing may follow the device in the query.
  EXPECT_NE(server.request().find("GET /install_data/v4.0/" + StoreLink::Load(engine::DefaultAssetsDir()).packageId +
                                  "?devkey=SECRET-dev-key&device_id=device%207 "),
            std::string::npos)
      << server.request();
  EXPECT_NE(server.request().find("accept: application/json"), std::string::npos) << server.request();
}

TEST_F(AttributionTestDeviceIDTest, AFailedRequestLogsAnEmptyAnswer) {
  std::ofstream(folder.path("tolvane.json")) << R"({"installDataEndpoint": "http://127.0.0.1:9"})";
  auto* check = world().CreateObject("Diagnostics")->AddComponent<AttributionTestDeviceID>();
  engine::Log::Capture log;
  check->GetInstallReponse();
  // Counts the log entries by their prefix, searching on from one past the last match, and reads
  // the captured text afresh on each call.
  auto lines = [&] {
    size_t n = 0;
    for (size_t at = log.text().find("AttributionTestDeviceID: "); at != std::string::npos;
         at = log.text().find("AttributionTestDeviceID: ", at + 1))
      ++n;
    return n;
  };
  for (int i = 0; i < 5000 && lines() < 2; ++i) {
    rt->Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(lines(), 2u) << "the address, then the (empty) answer: " << log.text();
}

TEST_F(AttributionTestDeviceIDTest, TheConnectivityCheckAnswersAtOnce) {
  auto* fetching = world().CreateObject("Net")->AddComponent<NetworkFetching>();
  for (bool reachable : {true, false}) {
    fakes.network->SetReachable(reachable);
    int calls = 0;
    // Starts as the opposite of the expected answer, so a callback that never runs cannot pass. No
    // frame runs before the checks, which is what proves the answer comes within the call.
    bool seen = !reachable;
    fetching->CheckInternetConnection([&](bool online) {
      ++calls;
      seen = online;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, reachable);
  }
}

}  // namespace
}  // namespace kelvora
