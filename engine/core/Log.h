#pragma once
#include <string>
#include <string_view>

namespace engine {

// The developer log: plain lines, warnings and errors. Every line goes to standard error and,
// once a data folder is known, to kelvora.log in it. Nothing in the game decides on these lines.
class Log {
 public:
  enum class Level { Info, Warning, Error };

  static void Info(std::string_view line);
  static void Warning(std::string_view line);
  static void Error(std::string_view line);

  // Opens (appending) the log file; lines written before keep going to standard error only.
  static bool OpenFile(const std::string& path);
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
