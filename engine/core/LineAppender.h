#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Appends whole lines to a file of the data folder (analytics.jsonl, attribution.jsonl), so a
// full disk or a crash loses whole records, never halves:
// - each line, with its '\n', is one write(2) on a descriptor opened with O_APPEND; a write that
//   lands only in part (the disk filled up) is taken back, so the file ends on a whole line;
// - a torn last line left by an older run (a build that wrote in pieces, a power cut) is cut
//   off when the file is opened, with a warning that names the file and what is dropped, so
//   the next record does not glue to it;
// - the file is opened as CappedFile reads: no link followed, never waiting on a FIFO or a
//   device, a regular file only.
// Only one process appends: the game holds its data folder for the whole run.
class LineAppender {
 public:
  LineAppender() = default;
  ~LineAppender();
  LineAppender(const LineAppender&) = delete;
  LineAppender& operator=(const LineAppender&) = delete;

  // Opens (creating it 0600) for appending; false with `error` set.
  bool Open(const std::string& path, std::string& error);
  bool isOpen() const { return _fd >= 0; }

  // `line` must not hold '\n'; the '\n' is added. False with `error` set when the line could not
  // be written whole (nothing of it stays in the file then).
  bool Append(std::string_view line, std::string& error);

 private:
  void DropTornTail();

  std::string _path;
  std::string _buffer;  // the line and its '\n', kept to avoid an allocation a line
  int _fd = -1;
};

}  // namespace engine
