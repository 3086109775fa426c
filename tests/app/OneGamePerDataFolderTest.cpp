// Two real games started on one data folder: the second one leaves at once, and the first plays
// on and keeps its progress. Two folders run side by side.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "tests/engine/store/TempFolder.h"
#include "tests/support/KelvoraBinary.h"

namespace kelvora {
namespace {

namespace fs = std::filesystem;

// Starts `kelvora --headless ...` as a child process with its output in `log`; returns its pid.
pid_t Start(const std::string& args, const std::string& log) {
  const std::string command = "exec " + test::KelvoraBinary() + " --assets " + engine::DefaultAssetsDir() +
                              " --headless " + args + " >" + log + " 2>&1";
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// The exit status, or -1 if the child did not end within `seconds`.
int WaitFor(pid_t pid, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int status = 0;
  while (std::chrono::steady_clock::now() < end) {
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

TEST(OneGamePerDataFolderTest, ASecondGameOnTheSameFolderLeavesAtOnceNamingTheFolderAndTheFirst) {
  if (test::KelvoraBinary().empty()) GTEST_SKIP() << "no kelvora executable beside the tests";
  engine::test::TempFolder data, logs, other;
  const pid_t first = Start("--autoplay --levels 100 --seed 3 --data-dir " + data.root(), logs.path("first"));
  // The first holds the folder once its lock file names it.
  for (int i = 0; i < 500 && test::ReadFile(data.path("kelvora.lock")).empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(test::ReadFile(data.path("kelvora.lock")), std::to_string(first) + "\n");

  const auto start = std::chrono::steady_clock::now();
  const pid_t second = Start("--autoplay --levels 100 --seed 4 --data-dir " + data.root(), logs.path("second"));
  const int secondStatus = WaitFor(second, 30);
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_NE(secondStatus, 0);
  EXPECT_NE(secondStatus, -1) << "the second game must not wait for the first";
  EXPECT_LT(took, 5.0);
  const std::string said = test::ReadFile(logs.path("second"));
  EXPECT_EQ(said, "kelvora: data folder " + data.root() + " is in use by another kelvora (pid " +
                      std::to_string(first) + "); one game per data folder: close it or pass another --data-dir\n");

  // Another folder runs beside it as before.
  const pid_t beside = Start("--seconds 1 --seed 5 --data-dir " + other.root(), logs.path("beside"));
  EXPECT_EQ(WaitFor(beside, 60), 0) << test::ReadFile(logs.path("beside"));

  EXPECT_EQ(WaitFor(first, 0.1), -1) << "the first plays on";
  kill(first, SIGTERM);
  EXPECT_EQ(WaitFor(first, 60), 128 + SIGTERM);
  // Once the first is gone the folder is free, even though its lock file stays.
  const pid_t after = Start("--seconds 0 --data-dir " + data.root(), logs.path("after"));
  EXPECT_EQ(WaitFor(after, 60), 0) << test::ReadFile(logs.path("after"));
}

}  // namespace
}  // namespace kelvora
