#pragma once
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace test {

// What a hostile or unlucky user can put where the game expects one of its files.
enum class Hostile { Fifo, LinkToDevZero, SparseHalfGigabyte, Folder, DanglingLink, LinkToGoodFile };

struct HostileKind {
  Hostile kind;
  const char* name;
  const char* message;  // a part of the reader's message that says what was wrong
};

inline const std::vector<HostileKind>& HostileKinds() {
  static const std::vector<HostileKind> kinds = {
      {Hostile::Fifo, "a FIFO", "named pipe (FIFO)"},
      {Hostile::LinkToDevZero, "a link to /dev/zero", "symbolic link"},
      {Hostile::SparseHalfGigabyte, "a 512 MB sparse file", "512 MB, over the"},
      {Hostile::Folder, "a folder", "is a folder"},
      {Hostile::DanglingLink, "a link to nothing", "symbolic link"},
      {Hostile::LinkToGoodFile, "a link to a good file", "symbolic link"},
  };
  return kinds;
}

// Puts `kind` at `path` (removing what was there); `good` is the content a link to a good file
// leads to, kept beside it as `path` + ".elsewhere".
inline void PlantHostile(Hostile kind, const std::string& path, const std::string& good = "{}") {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
  switch (kind) {
    case Hostile::Fifo: ::mkfifo(path.c_str(), 0600); break;
    case Hostile::LinkToDevZero: std::filesystem::create_symlink("/dev/zero", path); break;
    case Hostile::SparseHalfGigabyte: {
      std::ofstream(path).flush();
      std::filesystem::resize_file(path, uintmax_t(512) << 20);  // no block is written
      break;
    }
    case Hostile::Folder: std::filesystem::create_directory(path); break;
    case Hostile::DanglingLink: std::filesystem::create_symlink(path + ".nowhere", path); break;
    case Hostile::LinkToGoodFile:
      std::ofstream(path + ".elsewhere", std::ios::binary) << good;
      std::filesystem::create_symlink(path + ".elsewhere", path);
      break;
  }
}

// Runs `read`; should it still be waiting on a FIFO at `fifo` after `seconds`, the pipe is
// opened from the other side (for reading and for writing) until it returns, so the test ends
// and reports it instead of hanging. True when `read` returned in time on its own.
inline bool ReturnsWithoutWaiting(const std::string& fifo, const std::function<void()>& read, double seconds = 10) {
  std::atomic<bool> done{false}, late{false};
  std::thread watchdog([&] {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    while (!done) {
      late = true;
      const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // frees a waiting writer
      const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);  // and a waiting reader
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      if (writer >= 0) ::close(writer);
      if (reader >= 0) ::close(reader);
    }
  });
  read();
  done = true;
  watchdog.join();
  return !late;
}

}  // namespace test
