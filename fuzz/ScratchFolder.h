#pragma once
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

// A folder of one fuzzing process for the files a target hands to the code under test, removed
// when the process ends. It lives on /dev/shm where there is one: on the disk, the flush that
// ext4 makes when a truncated file is closed, and the store's syncs, took nearly all the time of
// an input. tmpfs takes the same open, read, write, rename and sync calls without the waiting.
struct ScratchFolder {
  std::string path;
  explicit ScratchFolder(const std::string& name) {
    std::error_code ec;
    const std::string base = std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : "/tmp";
    path = base + "/kelvora-fuzz-" + name + "-" + std::to_string(getpid());
    std::filesystem::create_directories(path, ec);
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  // Removes what the last input left (a file set aside, a journal).
  void Empty() const {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(path, ec))
      std::filesystem::remove_all(entry.path(), ec);
  }
};
