#include <gtest/gtest.h>
#include <string>

#include "tests/engine/store/TempFolder.h"
#include "tests/support/KelvoraBinary.h"

namespace kelvora::test {
namespace {

// The game is a function of its seed and its input: two runs with the same seed give the same
// trace byte for byte, and a recorded run replayed gives that trace again.
TEST(Determinism, SameSeedSameTraceAndAReplayIsTheRecordedRun) {
  if (KelvoraBinary().empty()) GTEST_SKIP() << "the game executable is not built";
  engine::test::TempFolder dir;
  // The wall clock is an input too (the notifications' times are in the trace): every run sets it.
  const std::string clock = "--now 2026-12-24T13:00:00 ";
  const std::string run = "--headless --autoplay --levels 2 --seed 12 --trace-every 20 " + clock;
  ASSERT_EQ(RunKelvora(run + "--data-dir " + dir.path("a") + " --trace " + dir.path("a.jsonl") + " --record " +
                       dir.path("rec.jsonl")),
            0);
  ASSERT_EQ(RunKelvora(run + "--data-dir " + dir.path("b") + " --trace " + dir.path("b.jsonl")), 0);
  ASSERT_EQ(RunKelvora("--headless --trace-every 20 " + clock + "--replay " + dir.path("rec.jsonl") + " --data-dir " +
                       dir.path("c") + " --trace " + dir.path("c.jsonl")),
            0);
  const std::string a = ReadFile(dir.path("a.jsonl"));
  ASSERT_NE(a.find("\"ev\":\"end\""), std::string::npos) << "the runs decided their levels";
  EXPECT_TRUE(a == ReadFile(dir.path("b.jsonl"))) << "two runs with one seed differ";
  EXPECT_TRUE(a == ReadFile(dir.path("c.jsonl"))) << "the replay is not the recorded run";
  EXPECT_NE(ReadFile(dir.path("rec.jsonl")).find("\"end\":true"), std::string::npos);
}

// A replay file that is not one stops the run before it starts, naming the line.
TEST(Determinism, AMalformedReplayIsRefusedWithItsLineNumber) {
  if (KelvoraBinary().empty()) GTEST_SKIP() << "the game executable is not built";
  engine::test::TempFolder dir;
  { std::ofstream(dir.path("bad.jsonl")) << "{\"tap\":\"BtnStart\"}\n{\"drag\":3}\n"; }
  const std::string command = "SDL_AUDIODRIVER=dummy " + KelvoraBinary() + " --headless --replay " +
                              dir.path("bad.jsonl") + " --data-dir " + dir.path("d") + " 2>&1";
  FILE* p = popen(command.c_str(), "r");
  ASSERT_TRUE(p);
  std::string said;
  char buf[512];
  while (fgets(buf, sizeof buf, p)) said += buf;
  const int status = pclose(p);
  EXPECT_NE(WEXITSTATUS(status), 0);
  EXPECT_NE(said.find("line 2"), std::string::npos) << said;
}

}  // namespace
}  // namespace kelvora::test
