// The log file stays bounded: it rotates at its size cap keeping one old file, a repeated line
// is written a bounded number of times and then counted, and a planted link is not followed.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

#include "engine/core/Log.h"

#include "tests/engine/store/TempFolder.h"

namespace engine {
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The log is shared by the whole process, so each test hands it back with the file closed and echo
// on. TearDown runs before the members are destroyed, which closes the log before its folder goes
// away. folder must stay declared before path, whose initializer uses it.
class LogTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  void TearDown() override {
    Log::CloseFile();
    Log::SetEcho(true);
  }
  test::TempFolder folder;
  const std::string path = folder.path("kelvora.log");
};

TEST_F(LogTest, TheFileRotatesAtItsCapKeepingOneOldFile) {
  ASSERT_TRUE(Log::OpenFile(path, 4000));
  // Each line is at least 46 characters, so 500 of them pass 23000 bytes, over five times the cap.
  // The file therefore rotates several times, and an existing ".1" has to be replaced.
  for (int i = 0; i < 500; ++i) Log::Info("line " + std::to_string(i) + std::string(40, '.'));
  Log::CloseFile();
  const std::string current = ReadAll(path), old = ReadAll(path + ".1");
  EXPECT_LE(current.size(), 4000u);
  EXPECT_LE(old.size(), 4000u);
  EXPECT_GT(old.size(), 3900u) << "the old file was full when it was rotated";
  EXPECT_NE(current.find("line 499."), std::string::npos) << "the newest line is in the current file";
  EXPECT_FALSE(std::filesystem::exists(path + ".2"));
  // The old file holds the lines just before the current file's first line.
  const std::string firstNow = current.substr(0, current.find('.'));
  const int first = std::stoi(firstNow.substr(5));
  EXPECT_NE(old.find("line " + std::to_string(first - 1) + "."), std::string::npos);
}

TEST_F(LogTest, ARepeatedWarningIsWrittenABoundedNumberOfTimesThenCounted) {
  ASSERT_TRUE(Log::OpenFile(path));
  Log::Capture capture;
  for (int i = 0; i < 1000; ++i) Log::Warning("the same complaint");
  Log::Error("another complaint");
  Log::CloseFile();
  const std::string text = ReadAll(path);
  EXPECT_EQ(Count(text, "warning: the same complaint\n"), size_t(Log::kMaxRepeats));
  EXPECT_EQ(Count(text, "not written again"), 1u);
  EXPECT_NE(text.find("log: " + std::to_string(1000 - Log::kMaxRepeats) + " more of: the same complaint"),
            std::string::npos)
      << text;
  EXPECT_EQ(Count(text, "error: another complaint"), 1u);
  // Exactly 1000 also means that the summary line, which repeats the complaint's text, does not
  // reach the capture.
  EXPECT_EQ(Count(capture.text(), "the same complaint"), 1000u) << "tests still see every line";
}

TEST_F(LogTest, ALinkPlantedAsTheLogIsNotFollowed) {
  test::TempFolder elsewhere;
  const std::string target = elsewhere.path("precious.txt");
  std::ofstream(target) << "keep me\n";
  std::filesystem::create_symlink(target, path);
  EXPECT_FALSE(Log::OpenFile(path));
  Log::Warning("where does this go");
  // Unchanged contents show that the refused open did not truncate the target and that the later
  // warning did not reach it.
  EXPECT_EQ(ReadAll(target), "keep me\n");
}

}  // namespace
}  // namespace engine
