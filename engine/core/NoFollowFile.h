#pragma once
#include <cstdio>
#include <string>
#include <string_view>

namespace engine {

// Opens files of the data folder for writing without following a symbolic link at the last step:
// a link planted there must not make the log append to, or a backup replace, a file elsewhere.
// A refused link is a plain failure with a message naming the file. Reading is CappedFile's.
class NoFollowFile {
 public:
  enum class Mode { Append, Replace };
  // A stdio stream on the file (created 0600 when missing), or null with `error` set.
  static FILE* Open(const std::string& path, Mode mode, std::string& error);
  // Writes the whole text to the file, replacing what it held; false with `error` set.
  static bool Write(const std::string& path, std::string_view text, std::string& error);
};

}  // namespace engine
