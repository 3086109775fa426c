/*
 * Writes log lines to standard error and to a size-limited file, with one mutex guarding all the
 * state. Write carries every line: first to the active capture, then past the repeat limit for
 * warnings and errors, then to standard error and the file, rotating the file beforehand if the
 * line would not fit. Repeat counts live as long as the open file and are summed up when it
 * closes.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/core/NoFollowFile.h"

namespace engine {
namespace {
std::mutex logMutex;
FILE* logFile = nullptr;
std::string logPath;
long logBytes = 0;
long logLimit = Log::kMaxFileBytes;
bool echoToStderr = true;
Log::Capture* activeCapture = nullptr;
// How often each warning or error line was logged since the file opened. Bounded in entries,
// so a stream of distinct lines cannot grow it without end (rotation bounds those).
constexpr size_t kMaxTrackedLines = 4096;
// Looked up by the line's view, so a warning that repeats (a retry each second) costs no copy.
struct LineHash {
  using is_transparent = void;
  size_t operator()(std::string_view line) const { return std::hash<std::string_view>{}(line); }
};
std::unordered_map<std::string, long, LineHash, std::equal_to<>> repeats;

void WriteHeldBackCounts() {
  if (!logFile) return;
  // The count includes the lines that were written: 25 occurrences with a limit of 20 give "5 more
  // of". The caller holds the lock.
  for (const auto& [line, count] : repeats)
    if (count > Log::kMaxRepeats)
      std::fprintf(logFile, "log: %ld more of: %s\n", count - Log::kMaxRepeats, line.c_str());
  repeats.clear();
}

// Past the size cap the file becomes "<file>.1" and a new one starts; the caller holds the lock.
void RotateIfFull(size_t adding) {
  // A file may fill up to the limit exactly: with a limit of 100 and 90 bytes written, a line of
  // 10 still fits and one of 11 rotates.
  if (!logFile || logBytes + long(adding) <= logLimit) return;
  std::fclose(logFile);
  logFile = nullptr;
  std::rename(logPath.c_str(), (logPath + ".1").c_str());
  std::string error;
  logFile = NoFollowFile::Open(logPath, NoFollowFile::Mode::Append, error);
  logBytes = 0;
  // Goes straight to standard error, because Log::Error would wait for the mutex this thread
  // already holds.
  if (!logFile) std::fprintf(stderr, "error: log: cannot start a new file after rotating: %s\n", error.c_str());
}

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

bool Log::OpenFile(const std::string& path, long maxBytes) {
  std::lock_guard lock(logMutex);
  if (logFile) std::fclose(logFile);
  // Counts from before this file are dropped, so a warning that had reached its limit is written
  // again here.
  repeats.clear();
  std::string error;
  logFile = NoFollowFile::Open(path, NoFollowFile::Mode::Append, error);
  logPath = path;
  logLimit = maxBytes;
  logBytes = 0;
  if (!logFile) {
    std::fprintf(stderr, "error: log: %s; logging to standard error only\n", error.c_str());
    return false;
  }
  // The file may already hold lines from earlier; they count towards the size limit.
  std::fseek(logFile, 0, SEEK_END);
  logBytes = std::ftell(logFile);
  return true;
}

void Log::CloseFile() {
  std::lock_guard lock(logMutex);
  WriteHeldBackCounts();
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
  // Comes before the repeat limit, whose early return would hide lines from the capture.
  if (activeCapture) {
    activeCapture->_text += prefix;
    activeCapture->_text += line;
    activeCapture->_text += '\n';
  }
  bool lastAllowed = false;
  if (level != Level::Info) {
    auto it = repeats.find(line);
    // The key has no prefix, so a warning and an error with the same text share a count. Once the
    // table is full, new lines go uncounted and are written every time.
    if (it == repeats.end() && repeats.size() < kMaxTrackedLines) it = repeats.emplace(std::string(line), 0).first;
    // The 20th occurrence is written with the note below, the 21st returns here; counting goes on
    // for the closing summary.
    if (it != repeats.end() && ++it->second > kMaxRepeats) return;
    lastAllowed = it != repeats.end() && it->second == kMaxRepeats;
  }
  if (echoToStderr) std::fprintf(stderr, "%s%.*s\n", prefix, int(line.size()), line.data());
  if (logFile) {
    const size_t size = std::char_traits<char>::length(prefix) + line.size() + 1;
    RotateIfFull(size);
    // Rotation may have failed to open a new file.
    if (logFile) {
      std::fprintf(logFile, "%s%.*s\n", prefix, int(line.size()), line.data());
      logBytes += long(size);
      if (lastAllowed) {
        static constexpr char kNote[] = "log: the line above is not written again; its repeats are counted\n";
        std::fputs(kNote, logFile);
        logBytes += long(sizeof kNote - 1);
      }
      // Keeps the last line from being lost in the stdio buffer when the program aborts right
      // after it.
      std::fflush(logFile);
    }
  }
}

Log::Capture::Capture() {
  std::lock_guard lock(logMutex);
  // Captures nest: only the innermost records, and the outer one takes over again when it ends, so
  // they must end in reverse order.
  _previous = activeCapture;
  activeCapture = this;
}

Log::Capture::~Capture() {
  std::lock_guard lock(logMutex);
  activeCapture = _previous;
}

}  // namespace engine
