#pragma once
#include <cstddef>
#include <string>

#include "engine/core/CappedFile.h"

namespace engine {

// A whole file mapped read-only into memory. Large read-only data (the CJK fallback font is a
// 19.5 MB collection of which a text uses a few hundred glyphs) then costs only the pages that
// are read, and those stay the kernel's to drop and read again.
class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // Maps the file; false with `error` set (missing, unreadable, empty, over `maxBytes`, or not a
  // regular file: the checks of CappedFile, links refused unless `links` says Follow).
  bool Open(const std::string& path, size_t maxBytes, std::string& error,
            CappedFile::Links links = CappedFile::Links::Refuse);

  const unsigned char* data() const { return static_cast<const unsigned char*>(_data); }
  size_t size() const { return _size; }

 private:
  void* _data = nullptr;
  size_t _size = 0;
};

}  // namespace engine
