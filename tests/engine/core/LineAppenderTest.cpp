// Telemetry files take whole lines only: a torn line of an earlier run is dropped with a warning
// before the next is appended, and a line that fits only in part is taken back.
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/resource.h>

#include "engine/core/LineAppender.h"
#include "engine/core/Log.h"

#include "tests/engine/store/TempFolder.h"
#include "tests/support/HostileFile.h"

namespace engine {
namespace {

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(LineAppender, ATornLastLineOfAnEarlierRunIsSkippedWithAWarning) {
  const std::string longTorn = "{\"time\":1,\"name\":\"" + std::string(10000, 'x');  // spans several blocks
  const struct {
    const char* name;
    std::string before, after;
    bool warned;
  } cases[] = {
      {"whole lines", "{\"a\":1}\n{\"b\":2}\n", "{\"a\":1}\n{\"b\":2}\n{\"new\":3}\n", false},
      {"empty file", "", "{\"new\":3}\n", false},
      {"torn after whole lines", "{\"a\":1}\n{\"b\":2}\n{\"time\":17", "{\"a\":1}\n{\"b\":2}\n{\"new\":3}\n", true},
      {"only a torn line", "{\"time\":17", "{\"new\":3}\n", true},
      {"a long torn line", "{\"a\":1}\n" + longTorn, "{\"a\":1}\n{\"new\":3}\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder folder;
    const std::string path = folder.path("analytics.jsonl");
    std::ofstream(path, std::ios::binary) << c.before;
    Log::Capture log;
    LineAppender file;
    std::string error;
    ASSERT_TRUE(file.Open(path, error)) << error;
    ASSERT_TRUE(file.Append("{\"new\":3}", error)) << error;
    EXPECT_EQ(Contents(path), c.after);
    EXPECT_EQ(log.contains(path + ": the last line of an earlier run was cut off"), c.warned) << log.text();
  }
}

// The disk filling up mid-line, as a file size limit makes it: the part that landed is taken
// back, the file ends on its last whole record, and the next line that fits is whole.
TEST(LineAppender, ALineThatLandsOnlyInPartIsTakenBack) {
  test::TempFolder folder;
  const std::string path = folder.path("attribution.jsonl");
  LineAppender file;
  std::string error;
  ASSERT_TRUE(file.Open(path, error)) << error;
  ASSERT_TRUE(file.Append("{\"event\":\"first\"}", error)) << error;
  const std::string first = Contents(path);

  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  auto* previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = first.size() + 10;  // room for 10 more bytes
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool tooLong = file.Append("{\"event\":\"second, longer than the room left\"}", error);
  const bool fits = file.Append("{\"e\":3}", error);  // 8 bytes and its '\n'
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);

  EXPECT_FALSE(tooLong);
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_TRUE(fits);
  EXPECT_EQ(Contents(path), first + "{\"e\":3}\n");
}

TEST(LineAppender, WhatIsNotARegularFileIsRefusedAtOnce) {
  for (const ::test::HostileKind& h : ::test::HostileKinds()) {
    if (h.kind == ::test::Hostile::SparseHalfGigabyte) continue;  // a regular file: appended to
    SCOPED_TRACE(h.name);
    test::TempFolder folder;
    const std::string path = folder.path("analytics.jsonl");
    ::test::PlantHostile(h.kind, path);
    LineAppender file;
    std::string error;
    bool opened = true;
    EXPECT_TRUE(::test::ReturnsWithoutWaiting(path, [&] { opened = file.Open(path, error); }));
    EXPECT_FALSE(opened);
    EXPECT_NE(error.find(path), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace engine
