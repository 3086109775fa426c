#pragma once
#include <string>
#include <string_view>

namespace engine {

// The developer log: plain lines, warnings and errors. Every line goes to standard error and,
// once a data folder is known, to kelvora.log in it. Nothing in the game decides on these lines.
// The file is bounded: past kMaxFileBytes it is renamed to "<file>.1" (replacing the older one)
// and a new file starts. A warning or error line written kMaxRepeats times is not written again
// (to the file or standard error) until the file is closed, where a count of what was held back
// closes the log. Captures in tests see every line.
class Log {
 public:
  enum class Level { Info, Warning, Error };
  static constexpr long kMaxFileBytes = 8L << 20;
  static constexpr int kMaxRepeats = 20;

  static void Info(std::string_view line);
  static void Warning(std::string_view line);
  static void Error(std::string_view line);

  // Opens (appending) the log file, refusing a symbolic link; lines written before keep going to
  // standard error only. maxBytes is the rotation size (tests make it small).
  static bool OpenFile(const std::string& path, long maxBytes = kMaxFileBytes);
  static void CloseFile();
  // Headless runs and tests may silence standard error; the file and the capture still get lines.
  static void SetEcho(bool echo);

  // Tests read what was logged through a capture: every line is recorded while one is active.
  class Capture {
   public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    const std::string& text() const { return _text; }
    bool contains(std::string_view part) const { return _text.find(part) != std::string::npos; }
    void clear() { _text.clear(); }

   private:
    friend class Log;
    std::string _text;
    Capture* _previous;
  };

 private:
  static void Write(Level level, std::string_view line);
};

}  // namespace engine

// Bad data (a file, a stored or remote value, a language table) at the point it is read: when
// `ok` is false, logs `message` as an error (built only then; it names the source and what was
// wrong) and returns the sound value given after it (nothing for a void call). Programming
// errors are not bad data: they assert (engine/core/Assert.h).
//   ENGINE_CHECK_DATA_OR_RETURN(doc.is_object(), path + ": not a JSON object; using the defaults", defaults);
#define ENGINE_CHECK_DATA_OR_RETURN(ok, message, ...) \
  do {                                                \
    if (!(ok)) {                                      \
      ::engine::Log::Error(message);                  \
      return __VA_ARGS__;                             \
    }                                                 \
  } while (false)
