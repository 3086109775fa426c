// The executable itself, run as tools run it: every run ends, and a run that cannot go on ends
// with a non-zero status and one line naming what was wrong.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

#include "engine/runtime/Runtime.h"

#include "tests/engine/store/TempFolder.h"

namespace kelvora {
namespace {

namespace fs = std::filesystem;

struct RunResult {
  int status = -1;
  std::string output;  // standard error and standard output together
};

std::string Binary() {
  const char* build = std::getenv("KELVORA_BUILD_DIR");
  return std::string(build ? build : KELVORA_SOURCE_DIR "/build") + "/app/kelvora";
}

RunResult RunKelvora(const std::string& arguments) {
  RunResult r;
  const std::string command = "timeout 120 " + Binary() + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buffer;
  for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) r.output.append(buffer.data(), n);
  const int status = pclose(pipe);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(Binary())) GTEST_SKIP() << "no " << Binary();
  }
  engine::test::TempFolder data;
  std::string Headless(const std::string& more) const { return "--headless --data-dir " + data.root() + " " + more; }
};

TEST_F(CommandLineTest, NumbersThatNeverEndARunAreRefusedWithOneLine) {
  for (const char* option : {"--fixed-dt nan", "--fixed-dt inf", "--seconds nan", "--seconds inf", "--seconds -inf",
                             "--screenshot-at nan"}) {
    SCOPED_TRACE(option);
    const RunResult r = RunKelvora(Headless(option));
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("finite"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("seed"), std::string::npos) << "refused before the game starts: " << r.output;
  }
}

// Every option that writes a file, aimed at the data folder by name, through "..", or through a
// link from outside: each is refused before anything is written, and the store is untouched.
TEST_F(CommandLineTest, NoFileOptionMayNameAFileOfTheDataFolder) {
  engine::test::TempFolder elsewhere;
  fs::create_directory_symlink(data.root(), elsewhere.path("to-data"));
  ASSERT_EQ(RunKelvora(Headless("--seconds 0")).status, 0);
  const std::string store = data.path("settings.db");
  const auto storeSize = fs::file_size(store);
  for (const char* option : {"--trace", "--record", "--frame-log", "--screenshot"}) {
    for (const std::string& target : {store, data.path("kelvora.log"), data.path("sub/../analytics.jsonl"),
                                      elsewhere.path("to-data/settings.db"), data.path("kelvora.lock")}) {
      SCOPED_TRACE(std::string(option) + " " + target);
      const RunResult r = RunKelvora(Headless("--seconds 0 " + std::string(option) + " " + target));
      EXPECT_EQ(r.status, 1);
      EXPECT_NE(r.output.find(std::string(option) + " " + target + " is inside the data folder"), std::string::npos)
          << r.output;
    }
  }
  EXPECT_EQ(fs::file_size(store), storeSize);
  EXPECT_EQ(RunKelvora(Headless("--seconds 0 --trace " + elsewhere.path("trace.jsonl"))).status, 0);
  EXPECT_EQ(RunKelvora(Headless("--seconds 0 --record " + elsewhere.path("run.rec"))).status, 0);
  const RunResult toStandardOutput = RunKelvora(Headless("--seconds 0.1 --trace -"));
  EXPECT_EQ(toStandardOutput.status, 0) << toStandardOutput.output;
  EXPECT_NE(toStandardOutput.output.find("{\""), std::string::npos) << "\"-\" is standard output";
}

// A start time whose times the game could not keep: before 1970, or past 9999 (whose
// notifications would be written in a form the next start drops).
TEST_F(CommandLineTest, ANowOutsideTheYears1970To9999IsRefusedWithOneLine) {
  for (const char* now :
       {"1969-12-31T23:59:59", "0000-01-01T00:00:00", "10000-01-01T00:00:00", "2027-02-30T12:00:00"}) {
    SCOPED_TRACE(now);
    const RunResult r = RunKelvora(Headless(std::string("--seconds 0 --now ") + now));
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find(std::string("--now")), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(now), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("seed"), std::string::npos) << "refused before the game starts: " << r.output;
  }
  for (const char* now : {"1970-01-01T00:00:00", "9999-12-31T23:59:59"})
    EXPECT_EQ(RunKelvora(Headless(std::string("--seconds 0 --now ") + now)).status, 0) << now;
}

// An assets folder that is the real one but for one change to its scenes.
class BrokenSceneAssets {
 public:
  BrokenSceneAssets(const std::string& file, const char* text) {
    const fs::path real = engine::DefaultAssetsDir();
    for (const auto& entry : fs::directory_iterator(real))
      if (entry.path().filename() != "scenes")
        fs::create_directory_symlink(entry.path(), fs::path(_folder.root()) / entry.path().filename());
    fs::create_directory(_folder.path("scenes"));
    for (const auto& entry : fs::directory_iterator(real / "scenes"))
      // Copied, not linked: the game refuses a link in place of an asset.
      if (entry.path().filename() != file)
        fs::copy_file(entry.path(), fs::path(_folder.path("scenes")) / entry.path().filename());
    if (text) std::ofstream(_folder.path("scenes/" + file)) << text;
  }
  const std::string& root() const { return _folder.root(); }

 private:
  engine::test::TempFolder _folder;
};

TEST_F(CommandLineTest, ASceneThatCannotBeLoadedEndsTheRunNamingTheFile) {
  struct Case {
    const char* file;
    const char* text;  // null: the file is missing
    const char* named;
  } cases[] = {
      {"Main.json", nullptr, "scenes/Main.json"},
      {"Main.json", "{\"name\": \"Main\", \"objects\": [", "scenes/Main.json"},
      {"Loading.json", "{\"objects\": 5}", "scenes/Loading.json"},
      {"scenes.json", "{\"build\": []}", "scenes/scenes.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + (c.text ? c.text : "missing"));
    BrokenSceneAssets assets(c.file, c.text);
    // The loading screen hands over after about ten seconds; a run that does not fail by 60 s
    // of game time ends with status 0 and fails the test.
    const RunResult r = RunKelvora(Headless("--seconds 60 --assets " + assets.root()));
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("kelvora: "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(c.named), std::string::npos) << r.output;
  }
}

}  // namespace
}  // namespace kelvora
