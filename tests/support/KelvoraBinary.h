#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/runtime/Runtime.h"

namespace kelvora::test {

// The built game executable, for tests that run it as a person or a tool does; empty when the
// tests run outside the build (then they skip).
inline std::string KelvoraBinary() {
  // The tests executable sits in the build folder, beside app/.
  std::string build;
  if (const char* env = std::getenv("KELVORA_BUILD_DIR"))
    build = env;
  else
    build = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
  const std::string path = build + "/app/kelvora";
  return std::ifstream(path).good() ? path : "";
}

// Runs the game with `args` (shell words), standard output to `out`; the exit status.
inline int RunKelvora(const std::string& args, const std::string& out = "/dev/null") {
  const std::string command = "SDL_AUDIODRIVER=dummy " + KelvoraBinary() + " --assets " + engine::DefaultAssetsDir() +
                              " " + args + " >" + out + " 2>/dev/null";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace kelvora::test
