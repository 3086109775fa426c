#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace engine {

// The run's trace: one JSON object per line, each with "ev" (its kind), "f" (frame number) and
// "gt" (scaled game time), written when --trace names a file. Tools outside the code read it,
// so field names are a contract. Records are built in a reused buffer:
//   if (auto r = Trace::Begin("stage")) r.Int("racer", id).Int("stage", s);
// and written when the builder goes out of scope. With no trace file Begin() is a no-op.
// The file only ever receives whole records, so a run that is killed leaves no half line.
class Trace {
 public:
  class Record {
   public:
    ~Record();
    Record(Record&& other) noexcept : _active(other._active) { other._active = false; }
    explicit operator bool() const { return _active; }
    Record& Int(std::string_view key, int64_t value);
    Record& Float(std::string_view key, double value);
    Record& Bool(std::string_view key, bool value);
    Record& Str(std::string_view key, std::string_view value);
    Record& Null(std::string_view key);
    Record& Vec3(std::string_view key, float x, float y, float z);
    // Raw JSON text for arrays and objects the caller composed (already valid JSON).
    Record& Raw(std::string_view key, std::string_view json);

   private:
    friend class Trace;
    explicit Record(bool active) : _active(active) {}
    bool _active;
  };

  static bool Open(const std::string& path);
  static void Close();  // flushes
  // Records reach the file in whole lines, about 64 KB at a time, and the rest at Close.
  static bool enabled() { return file() != nullptr; }
  static Record Begin(std::string_view ev);

  // Appends a JSON string literal (quoted and escaped) to out.
  static void AppendString(std::string& out, std::string_view text);
  static void AppendNumber(std::string& out, double value);
  // Appends [x,y,z], the form every position in the trace takes.
  static void AppendVec3(std::string& out, float x, float y, float z);

 private:
  static FILE*& file();
};

}  // namespace engine
