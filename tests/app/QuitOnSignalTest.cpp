#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "engine/runtime/Runtime.h"

#include "tests/engine/store/TempFolder.h"
#include "tests/support/KelvoraBinary.h"

namespace kelvora::test {
namespace {

namespace fs = std::filesystem;

// The real binary, headless with a trace, stopped from outside once its trace has grown past
// the first writes: it ends the frame, runs its quit and leaves a trace of whole records.
class StoppedBySignal : public ::testing::TestWithParam<int> {};

TEST_P(StoppedBySignal, LeavesATraceOfWholeRecords) {
  const int signal = GetParam();
  const std::string game = KelvoraBinary();
  if (game.empty()) GTEST_SKIP() << "no game executable beside the tests";
  const std::string assets = engine::DefaultAssetsDir();
  engine::test::TempFolder folder;
  const std::string trace = folder.path("trace.jsonl");
  const std::string data = folder.path("data");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const std::string output = folder.path("output.txt");
    if (FILE* out = std::fopen(output.c_str(), "w")) {
      dup2(fileno(out), STDOUT_FILENO);
      dup2(fileno(out), STDERR_FILENO);
    }
    // A snapshot every frame fills the trace fast; the run would go on for an hour of game time.
    execl(game.c_str(), game.c_str(), "--headless", "--autoplay", "--seed", "3", "--seconds", "3600", "--trace-every",
          "1", "--trace", trace.c_str(), "--data-dir", data.c_str(), "--assets", assets.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  // Mid-run: past several writes of the trace, at no particular record.
  bool grown = false;
  for (int i = 0; i < 600 && !grown; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::error_code ec;
    grown = fs::file_size(trace, ec) > (300u << 10) && !ec;
  }
  kill(child, signal);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(grown) << "the trace never grew";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + signal)
      << "killed by the signal instead of quitting (status " << status << ")";

  std::ifstream in(trace);
  std::string line;
  int lines = 0;
  while (std::getline(in, line)) {
    ++lines;
    const auto record = nlohmann::json::parse(line, nullptr, false);
    ASSERT_FALSE(record.is_discarded()) << "line " << lines << " is not a record: " << line.substr(0, 200);
    ASSERT_TRUE(record.contains("ev") && record.contains("f") && record.contains("gt")) << "line " << lines;
  }
  EXPECT_GT(lines, 100);
  // The file ends with a line break: nothing was cut off after the last record.
  in.clear();
  in.seekg(-1, std::ios::end);
  EXPECT_EQ(in.get(), '\n');
}

INSTANTIATE_TEST_SUITE_P(Signals, StoppedBySignal, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) { return info.param == SIGTERM ? "SIGTERM" : "SIGINT"; });

}  // namespace
}  // namespace kelvora::test
