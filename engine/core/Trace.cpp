#include "engine/core/Trace.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Time.h"

namespace engine {
namespace {
std::string& Buffer() {
  static std::string buffer = [] {
    std::string b;
    b.reserve(4096);
    return b;
  }();
  return buffer;
}
// Finished records waiting to be written. The file has no stdio buffer of its own, so every
// write hands the system whole lines: a run that ends abruptly leaves a trace whose last line is
// a whole record, never half of one.
constexpr size_t kFlushBytes = size_t(1) << 16;
std::string& Pending() {
  static std::string pending = [] {
    std::string p;
    // The queue is below the threshold before a line is added, so the extra 4096 bytes let a line
    // of that size fit without reallocating.
    p.reserve(kFlushBytes + 4096);
    return p;
  }();
  return pending;
}
void WritePending(FILE* f) {
  std::string& p = Pending();
  if (f && !p.empty()) {
    std::fwrite(p.data(), 1, p.size(), f);
    std::fflush(f);
  }
  p.clear();
}
void Key(std::string& out, std::string_view key) {
  // The comma can lead because Begin has already written fields to the object.
  out += ',';
  Trace::AppendString(out, key);
  out += ':';
}
}  // namespace

FILE*& Trace::file() {
  static FILE* f = nullptr;
  return f;
}

bool Trace::Open(const std::string& path) {
  Close();
  // "-" is standard output, as for every file option of the command line.
  file() = path == "-" ? stdout : std::fopen(path.c_str(), "w");
  if (file() && file() != stdout) std::setvbuf(file(), nullptr, _IONBF, 0);
  return file() != nullptr;
}

void Trace::Close() {
  WritePending(file());
  if (file() && file() != stdout) std::fclose(file());
  if (file() == stdout) std::fflush(stdout);
  file() = nullptr;
}

Trace::Record Trace::Begin(std::string_view ev) {
  if (!file()) return Record(false);
  std::string& b = Buffer();
  b.clear();
  b += "{\"ev\":";
  AppendString(b, ev);
  const TimeState* t = Time::bound();
  b += ",\"f\":";
  AppendNumber(b, t ? double(t->frameCount) : 0.0);
  b += ",\"gt\":";
  // Rounded to a tenth of a millisecond: 12.345678 becomes 12.3457.
  AppendNumber(b, t ? std::round(t->time * 1e4) / 1e4 : 0.0);
  return Record(true);
}

Trace::Record::~Record() {
  if (!_active || !file()) return;
  std::string& b = Buffer();
  b += "}\n";
  std::string& pending = Pending();
  pending += b;
  // Standard output is followed live by tools: each record as it happens.
  if (pending.size() >= kFlushBytes || file() == stdout) {
    WritePending(file());
    if (file() == stdout) std::fflush(stdout);
  }
}

Trace::Record& Trace::Record::Int(std::string_view key, int64_t value) {
  if (_active) {
    Key(Buffer(), key);
    Buffer() += std::to_string(value);
  }
  return *this;
}

Trace::Record& Trace::Record::Float(std::string_view key, double value) {
  if (_active) {
    Key(Buffer(), key);
    AppendNumber(Buffer(), value);
  }
  return *this;
}

Trace::Record& Trace::Record::Bool(std::string_view key, bool value) {
  if (_active) {
    Key(Buffer(), key);
    Buffer() += value ? "true" : "false";
  }
  return *this;
}

Trace::Record& Trace::Record::Str(std::string_view key, std::string_view value) {
  if (_active) {
    Key(Buffer(), key);
    AppendString(Buffer(), value);
  }
  return *this;
}

Trace::Record& Trace::Record::Null(std::string_view key) {
  if (_active) {
    Key(Buffer(), key);
    Buffer() += "null";
  }
  return *this;
}

Trace::Record& Trace::Record::Vec3(std::string_view key, float x, float y, float z) {
  if (_active) {
    Key(Buffer(), key);
    AppendVec3(Buffer(), x, y, z);
  }
  return *this;
}

Trace::Record& Trace::Record::Raw(std::string_view key, std::string_view json) {
  if (_active) {
    Key(Buffer(), key);
    Buffer() += json;
  }
  return *this;
}

void Trace::AppendString(std::string& out, std::string_view text) {
  out += '"';
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += char(c);
        }
    }
  }
  out += '"';
}

void Trace::AppendVec3(std::string& out, float x, float y, float z) {
  out += '[';
  AppendNumber(out, x);
  out += ',';
  AppendNumber(out, y);
  out += ',';
  AppendNumber(out, z);
  out += ']';
}

void Trace::AppendNumber(std::string& out, double value) {
  // JSON has no NaN or infinity, so null keeps the line parseable.
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char buf[32];
  // Shortest form that reads back the same float: positions are floats, so 9 digits suffice.
  std::snprintf(buf, sizeof buf, "%.9g", value);
  out += buf;
}

}  // namespace engine
