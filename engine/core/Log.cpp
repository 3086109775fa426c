#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {
std::mutex logMutex;
FILE* logFile = nullptr;
bool echoToStderr = true;
Log::Capture* activeCapture = nullptr;

const char* Prefix(Log::Level level) {
  switch (level) {
    case Log::Level::Warning: return "warning: ";
    case Log::Level::Error: return "error: ";
    default: return "";
  }
}
}  // namespace

void Log::Info(std::string_view line) { Write(Level::Info, line); }
void Log::Warning(std::string_view line) { Write(Level::Warning, line); }
void Log::Error(std::string_view line) { Write(Level::Error, line); }

bool Log::OpenFile(const std::string& path) {
  std::lock_guard lock(logMutex);
  if (logFile) std::fclose(logFile);
  logFile = std::fopen(path.c_str(), "a");
  return logFile != nullptr;
}

void Log::CloseFile() {
  std::lock_guard lock(logMutex);
  if (logFile) std::fclose(logFile);
  logFile = nullptr;
}

void Log::SetEcho(bool echo) {
  std::lock_guard lock(logMutex);
  echoToStderr = echo;
}

void Log::Write(Level level, std::string_view line) {
  std::lock_guard lock(logMutex);
  const char* prefix = Prefix(level);
  if (echoToStderr) std::fprintf(stderr, "%s%.*s\n", prefix, int(line.size()), line.data());
  if (logFile) {
    std::fprintf(logFile, "%s%.*s\n", prefix, int(line.size()), line.data());
    std::fflush(logFile);
  }
  if (activeCapture) {
    activeCapture->_text += prefix;
    activeCapture->_text += line;
    activeCapture->_text += '\n';
  }
}

Log::Capture::Capture() {
  std::lock_guard lock(logMutex);
  _previous = activeCapture;
  activeCapture = this;
}

Log::Capture::~Capture() {
  std::lock_guard lock(logMutex);
  activeCapture = _previous;
}

}  // namespace engine
