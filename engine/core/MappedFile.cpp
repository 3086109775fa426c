/*
 * Maps a file read-only through a descriptor that CappedFile has opened and measured, and holds
 * the mapping until the destructor or a later successful Open releases it.
 */
#include "engine/core/MappedFile.h"

#include <cerrno>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace engine {

MappedFile::~MappedFile() {
  if (_data) munmap(_data, _size);
}

bool MappedFile::Open(const std::string& path, size_t maxBytes, std::string& error, CappedFile::Links links) {
  size_t size = 0;
  CappedFile::Status status;
  const int fd = CappedFile::Open(path, maxBytes, size, status, error, links);
  if (fd < 0) return false;
  bool ok = false;
  if (size == 0) {
    error = path + ": empty file";
  } else {
    void* data = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (data == MAP_FAILED) {
      error = path + ": " + std::strerror(errno);
    } else {
      // Released only once the new mapping exists: a failed Open keeps the earlier contents, a
      // successful one invalidates pointers taken from data().
      if (_data) munmap(_data, _size);
      _data = data;
      _size = size;
      ok = true;
    }
  }
  ::close(fd);  // the mapping keeps the file's pages without the descriptor
  return ok;
}

}  // namespace engine
