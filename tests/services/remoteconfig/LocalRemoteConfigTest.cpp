// The desktop remote configuration: from a file of the data folder or over HTTP.
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

#include "engine/core/Log.h"

#include "services/remoteconfig/LocalRemoteConfig.h"

#include "tests/services/ServiceRun.h"
#include "tests/services/remoteconfig/OneShotHttpServer.h"

namespace services {
namespace {

// Follows remote values from their source to the reader: Fetch takes a JSON object from a file or
// an HTTP address, Activate puts the fetched values in force, and GetValue answers with them, or
// with the defaults until then. Answers arrive while frames run, so most tests wait through
// FetchNow, which steps the runtime. A one-shot loopback server plays the remote side. A failed
// fetch must name its source in the error.
class LocalRemoteConfigTest : public test::ServiceRun {
 protected:
  // The stream is a temporary, closed at the end of the statement, so the text is complete on disk
  // before a fetch starts.
  void Write(const std::string& text) { std::ofstream(folder.path("remote_config.json")) << text; }
  // Fetches and waits, frame by frame, until the answer has come.
  FetchResult FetchNow(LocalRemoteConfig& config) {
    FetchResult result;
    bool done = false;
    config.Fetch([&](const FetchResult& r) {
      result = r;
      done = true;
      // Kept so the HTTP test can compare the answering thread with its own.
      answeredOn = std::this_thread::get_id();
    });
    // Frames deliver the answer, and the sleep leaves an HTTP worker time to finish. With 1000
    // rounds of at least 5 ms, a missing answer fails the test after five seconds or a little more
    // instead of hanging it.
    for (int i = 0; i < 1000 && !done; ++i) {
      rt->Frame();
      if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(done);
    return result;
  }
  std::thread::id answeredOn;
};

TEST_F(LocalRemoteConfigTest, AFileFetchBecomesReadableOnceActivated) {
  // One value of each accepted kind: whole number, boolean, string and fraction. GetValue gives
  // them all back as text, so 40 reads as "40" and true as "true".
  Write(R"({"inter_time": 40, "inter_resume": true, "IS_SPAM": "false", "ratio": 0.5})");
  LocalRemoteConfig config(rt->mainThread(), folder.path("remote_config.json"));
  config.SetDefaults({{"inter_time", "25"}});
  EXPECT_EQ(config.GetValue("inter_time").text, "25") << "defaults before anything is active";
  ASSERT_TRUE(FetchNow(config).ok);
  EXPECT_EQ(config.GetValue("inter_time").text, "25") << "fetched values wait for Activate";
  EXPECT_TRUE(config.Activate());
  EXPECT_EQ(config.GetValue("inter_time").text, "40");
  EXPECT_EQ(config.GetValue("inter_resume").text, "true");
  EXPECT_EQ(config.GetValue("IS_SPAM").text, "false");
  EXPECT_EQ(config.GetValue("ratio").text, "0.5");
  const RemoteValue missing = config.GetValue("LEVEL_SHOW_RATE");
  EXPECT_FALSE(missing.present);
  EXPECT_EQ(missing.text, "");
  EXPECT_FALSE(config.Activate()) << "nothing new";
}

TEST_F(LocalRemoteConfigTest, AnUnusableSourceFailsTheFetchNamingIt) {
  const std::string path = folder.path("remote_config.json");
  struct Case {
    const char* text;  // null: no file
    const char* says;
  } cases[] = {{nullptr, "cannot be read"}, {"{\"inter_time\": 4", "not valid JSON"}, {"[1, 2]", "one JSON object"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    // Clears the previous case's file, so a null text means no file wherever it stands in the
    // table.
    std::filesystem::remove(path);
    if (c.text) Write(c.text);
    LocalRemoteConfig config(rt->mainThread(), path);
    config.SetDefaults({{"inter_time", "25"}});
    const FetchResult r = FetchNow(config);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(path), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
    // Activating after a failed fetch must not displace the defaults.
    config.Activate();
    EXPECT_EQ(config.GetValue("inter_time").text, "25") << "the defaults still answer";
  }
}

TEST_F(LocalRemoteConfigTest, AValueOfTheWrongKindIsLeftOutWithAWarningNamingTheKey) {
  // An array and a null cannot serve as values, but they do not spoil the rest: the fetch succeeds
  // and the good key stays readable.
  Write(R"({"inter_time": [25], "IS_SPAM": null, "show_open_ads": "1"})");
  LocalRemoteConfig config(rt->mainThread(), folder.path("remote_config.json"));
  // Starts before the fetch, so the warnings count whether they come from fetching or from
  // activating.
  engine::Log::Capture log;
  ASSERT_TRUE(FetchNow(config).ok);
  config.Activate();
  EXPECT_TRUE(log.contains("\"inter_time\"")) << log.text();
  EXPECT_TRUE(log.contains("\"IS_SPAM\"")) << log.text();
  EXPECT_TRUE(log.contains(folder.path("remote_config.json"))) << log.text();
  EXPECT_FALSE(config.GetValue("inter_time").present);
  EXPECT_EQ(config.GetValue("show_open_ads").text, "1");
}

TEST_F(LocalRemoteConfigTest, AnHttpFetchRunsOnAWorkerAndAnswersOnTheGameThread) {
  test::OneShotHttpServer server(test::OneShotHttpServer::Ok(R"({"inter_time": 12, "show_collap_ad": "no"})"));
  LocalRemoteConfig config(rt->mainThread(), server.url(), 5);
  EXPECT_TRUE(config.isHttp());
  const FetchResult r = FetchNow(config);
  ASSERT_TRUE(r.ok) << r.error;
  // FetchNow runs the frames on this thread, so equal ids show that the callback was handed over
  // from the worker and not called there.
  EXPECT_EQ(answeredOn, std::this_thread::get_id());
  config.Activate();
  EXPECT_EQ(config.GetValue("inter_time").text, "12");
  EXPECT_EQ(config.GetValue("show_collap_ad").text, "no");
  EXPECT_NE(server.request().find("GET /config.json"), std::string::npos);
  // The search is case-sensitive, so the header name has to be sent in lower case.
  EXPECT_NE(server.request().find("accept: application/json"), std::string::npos) << server.request();
}

TEST_F(LocalRemoteConfigTest, AnHttpErrorFailsTheFetchNamingTheAddress) {
  // A complete, well-formed response with an empty body, so the status alone makes the fetch fail.
  test::OneShotHttpServer server("HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  LocalRemoteConfig config(rt->mainThread(), server.url(), 5);
  const FetchResult r = FetchNow(config);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find(server.url()), std::string::npos) << r.error;
  EXPECT_NE(r.error.find("503"), std::string::npos) << r.error;
}

TEST_F(LocalRemoteConfigTest, AServerThatNeverAnswersIsGivenUpOnAtTheTimeOut) {
  test::OneShotHttpServer server("");  // accepts, then stays silent
  // The limit of 0.2 seconds is far below the five or so that FetchNow waits, so the answer comes
  // from the time-out and not from the loop running out.
  LocalRemoteConfig config(rt->mainThread(), server.url(), 0.2);
  const FetchResult r = FetchNow(config);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find(server.url()), std::string::npos) << r.error;
}

TEST_F(LocalRemoteConfigTest, AFetchDuringAFetchSharesItsAnswer) {
  Write(R"({"inter_time": 1})");
  LocalRemoteConfig config(rt->mainThread(), folder.path("remote_config.json"));
  int answers = 0;
  // Adds 1 only for a successful answer, so a total of 2 needs both callbacks to be called with
  // success.
  config.Fetch([&](const FetchResult& r) { answers += r.ok; });
  // Asked before a frame has run, so the first fetch has not been answered yet.
  config.Fetch([&](const FetchResult& r) { answers += r.ok; });
  rt->Frame();
  EXPECT_EQ(answers, 2);
}

}  // namespace
}  // namespace services
