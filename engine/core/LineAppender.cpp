/*
 * Keeps a line-based file ending on a whole record, at opening and at each write. Open checks the
 * descriptor before storing it in _fd, then has DropTornTail repair what an earlier run left.
 * Append relies on that clean end: it notes the file size, writes line and newline together, and
 * cuts back to that size if only part landed.
 */
#include "engine/core/LineAppender.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace engine {

LineAppender::~LineAppender() {
  if (_fd >= 0) ::close(_fd);
}

bool LineAppender::Open(const std::string& path, std::string& error) {
  // The former file is closed first, so a failed Open leaves the appender closed and Append
  // refuses until another Open succeeds.
  if (_fd >= 0) ::close(_fd);
  _fd = -1;
  _path = path;
  // Read access is needed as well as append, because DropTornTail reads the tail back through this
  // same descriptor.
  const int fd =
      ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
  if (fd < 0) {
    error = errno == ELOOP ? path + " is a symbolic link; the game does not follow links in its data folder"
                           : path + ": " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = path + " is not a regular file (a folder, a pipe or a device); the game does not write to it";
    ::close(fd);
    return false;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  _fd = fd;
  DropTornTail();
  return true;
}

void LineAppender::DropTornTail() {
  const off_t size = ::lseek(_fd, 0, SEEK_END);
  if (size <= 0) return;
  char last = '\n';
  if (::pread(_fd, &last, 1, size - 1) != 1 || last == '\n') return;
  // Back to the end of the last whole line, a block at a time.
  off_t end = size, keep = 0;
  char block[4096];
  // For a file holding "ab\ncd", size is 5 and the newline sits at i = 2, so keep becomes 3 and
  // "cd" is dropped. With no newline at all, keep stays 0 and the whole file is emptied.
  while (end > 0 && keep == 0) {
    const off_t from = end > off_t(sizeof block) ? end - off_t(sizeof block) : 0;
    const ssize_t n = ::pread(_fd, block, size_t(end - from), from);
    if (n <= 0) return;
    for (ssize_t i = n - 1; i >= 0; --i)
      if (block[i] == '\n') {
        keep = from + i + 1;
        break;
      }
    end = from;
  }
  std::string torn(size_t(std::min<off_t>(size - keep, 80)), '\0');
  const ssize_t got = ::pread(_fd, torn.data(), torn.size(), keep);
  torn.resize(got > 0 ? size_t(got) : 0);
  if (::ftruncate(_fd, keep) != 0) {
    Log::Warning(_path + ": the last line of an earlier run is cut off and cannot be dropped (" + std::strerror(errno) +
                 "); it stays as one unreadable line");
    // Then at least the next record starts on a line of its own.
    if (::write(_fd, "\n", 1) != 1) return;
    return;
  }
  Log::Warning(_path + ": the last line of an earlier run was cut off (" + std::to_string(size - keep) + " bytes, \"" +
               torn + "\"); it is skipped");
}

bool LineAppender::Append(std::string_view line, std::string& error) {
  if (_fd < 0) {
    error = _path + " is not open";
    return false;
  }
  _buffer.assign(line);
  _buffer += '\n';
  const off_t before = ::lseek(_fd, 0, SEEK_END);
  ssize_t n;
  do n = ::write(_fd, _buffer.data(), _buffer.size());
  while (n < 0 && errno == EINTR);
  if (n == ssize_t(_buffer.size())) return true;
  const int why = n < 0 ? errno : ENOSPC;  // a short write: the disk is full
  // Take back the part that landed: the file ends on its last whole record.
  if (n > 0 && before >= 0 && ::ftruncate(_fd, before) != 0) {
    error = _path + ": " + std::strerror(why) + ", and the part of the line written cannot be taken back";
    return false;
  }
  error = _path + ": " + std::strerror(why) + "; the record is not written";
  return false;
}

}  // namespace engine
