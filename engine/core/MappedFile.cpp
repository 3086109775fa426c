/*
 * Maps a regular file read-only and owns the mapping until a later Open succeeds or the object is
 * destroyed.
 */
#include "engine/core/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

MappedFile::~MappedFile() {
  if (_data) munmap(_data, _size);
}

bool MappedFile::Open(const std::string& path, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  bool ok = false;
  // Asks about the open descriptor, not the path, so the file checked is the file mapped.
  if (fstat(fd, &st) != 0) {
    error = path + ": " + std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    error = path + ": not a regular file";
  } else if (st.st_size <= 0) {
    // mmap refuses a length of zero.
    error = path + ": empty file";
  } else {
    void* data = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (data == MAP_FAILED) {
      error = path + ": " + std::strerror(errno);
    } else {
      // The old mapping goes only once the new one exists, so a failed Open leaves data() and
      // size() as they were.
      if (_data) munmap(_data, _size);
      _data = data;
      _size = size_t(st.st_size);
      ok = true;
    }
  }
  ::close(fd);  // the mapping keeps the file's pages without the descriptor
  return ok;
}

}  // namespace engine
