#pragma once
#include <cstddef>
#include <string>

namespace engine {

// Reads a file that comes from outside the program (the data folder, the assets, a recording, a
// configuration file named on the command line) so that no such file can stall or swamp the
// game: nothing is read before it is known to be a regular file no larger than its cap.
//
// - A symbolic link at the last step is refused (Links::Refuse), so a link planted in the data
//   folder or the assets cannot lead the reader to /dev/zero, a pipe or a file elsewhere.
// - The open never blocks: a FIFO, a socket or a device is refused with a message instead of
//   waiting for a writer for ever; a folder is refused too.
// - The size is checked against the cap before a byte is read (a 512 MB sparse file costs
//   nothing), and again while reading, for a file that grows meanwhile.
class CappedFile {
 public:
  enum class Links {
    Refuse,  // every file of the data folder and the assets
    Follow,  // system files (installed fonts), which distributions may install as links
  };
  enum class Status {
    Read,     // `out` holds the whole file
    Missing,  // nothing at the path (a first start); `error` says so
    Refused,  // a link, not a regular file, over the cap or unreadable; `error` says which
  };

  // The whole file into `out` (cleared first). `error` names the path and what was wrong.
  static Status Read(const std::string& path, size_t maxBytes, std::string& out, std::string& error,
                     Links links = Links::Refuse);

  // The same checks, then a descriptor open for reading (close it) with `size` set, or -1 with
  // `status` and `error` set. For a reader that maps the file rather than reading it.
  static int Open(const std::string& path, size_t maxBytes, size_t& size, Status& status, std::string& error,
                  Links links = Links::Refuse);

  // "1.5 MB", "512 KB", "300 bytes": sizes in messages.
  static std::string Bytes(size_t n);
};

}  // namespace engine
