/*
 * Opens files for writing in two stages: the flags refuse a link in open itself, then fstat on the
 * resulting descriptor refuses whatever is not a regular file. Checking the descriptor and not the
 * path means the file examined is the one written. Write builds on Open and replaces the contents
 * in place.
 */
#include "engine/core/NoFollowFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

FILE* NoFollowFile::Open(const std::string& path, Mode mode, std::string& error) {
  // Never waits: a FIFO or a device in place of the file is refused below, not written to.
  int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
  const char* stdioMode = "a";
  switch (mode) {
    case Mode::Append: flags |= O_WRONLY | O_CREAT | O_APPEND, stdioMode = "a"; break;
    case Mode::Replace: flags |= O_WRONLY | O_CREAT | O_TRUNC, stdioMode = "w"; break;
  }
  const int fd = open(path.c_str(), flags, 0600);
  if (fd < 0) {
    error = errno == ELOOP ? path + " is a symbolic link; the game does not follow links in its data folder"
                           : path + ": " + std::strerror(errno);
    return nullptr;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = path + " is not a regular file (a folder, a pipe or a device); the game does not write to it";
    close(fd);
    return nullptr;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // The stream takes over the descriptor, so the caller's fclose closes both. On failure the
  // descriptor is still ours to close.
  FILE* file = fdopen(fd, stdioMode);
  if (!file) {
    error = path + ": " + std::strerror(errno);
    close(fd);
  }
  return file;
}

bool NoFollowFile::Write(const std::string& path, std::string_view text, std::string& error) {
  FILE* file = Open(path, Mode::Replace, error);
  if (!file) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // fwrite may only fill the stream's buffer, so a full disk can first show when fclose flushes
  // it; both results count.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) error = path + ": " + std::strerror(errno);
  return written && closed;
}

}  // namespace engine
