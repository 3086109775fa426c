/*
 * Opens and reads files under a size cap, turning every refusal into a status and a message. Open
 * checks the path, opens it, then checks the descriptor it got; Read builds on Open and counts
 * bytes again as they arrive. On success Open hands the descriptor to its caller, who must close
 * it, while Read closes its own.
 */
#include "engine/core/CappedFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe (FIFO)";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISLNK(mode)) return "a symbolic link";
  return "not a regular file";
}

// Why a file of this kind and size is not read; empty when it may be.
std::string Check(const std::string& path, const struct stat& st, size_t maxBytes) {
  if (!S_ISREG(st.st_mode)) return path + " is " + KindOf(st.st_mode) + ", not a regular file; it is not read";
  // A file of exactly maxBytes passes; one byte more is refused.
  if (st.st_size < 0 || uint64_t(st.st_size) > maxBytes)
    return path + " is " + CappedFile::Bytes(size_t(st.st_size)) + ", over the " + CappedFile::Bytes(maxBytes) +
           " a file of its kind may hold; it is not read";
  return {};
}

}  // namespace

// Megabytes get one decimal unless whole, but kilobytes are used only when exact: 1572864 gives
// "1.5 MB", 2048 gives "2 KB" and 1536 gives "1536 bytes".
std::string CappedFile::Bytes(size_t n) {
  char text[32];
  if (n >= (size_t(1) << 20) && n % (size_t(1) << 20) == 0)
    std::snprintf(text, sizeof text, "%zu MB", n >> 20);
  else if (n >= (size_t(1) << 20))
    std::snprintf(text, sizeof text, "%.1f MB", double(n) / double(1 << 20));
  else if (n >= 1024 && n % 1024 == 0)
    std::snprintf(text, sizeof text, "%zu KB", n >> 10);
  else
    std::snprintf(text, sizeof text, "%zu bytes", n);
  return text;
}

int CappedFile::Open(const std::string& path, size_t maxBytes, size_t& size, Status& status, std::string& error,
                     Links links) {
  // Refused is the starting answer, so a failing path needs to set status only when the file is
  // missing.
  status = Status::Refused;
  size = 0;
  // Looked at before it is opened: opening a device can do something (a tape rewinds), and a
  // refused link is named as one rather than as the thing it leads to.
  struct stat st {};
  if ((links == Links::Refuse ? ::lstat(path.c_str(), &st) : ::stat(path.c_str(), &st)) != 0) {
    // ENOTDIR means that a step within the path is not a folder, so nothing can exist at its end:
    // that counts as missing too.
    if (errno == ENOENT || errno == ENOTDIR) {
      status = Status::Missing;
      error = path + ": no such file";
    } else {
      error = path + ": " + std::strerror(errno);
    }
    return -1;
  }
  // Can be true only under Links::Refuse, because stat describes the target of a link and lstat
  // the link itself.
  if (S_ISLNK(st.st_mode)) {
    error = path + " is a symbolic link; the game does not follow links in its data folder or assets";
    return -1;
  }
  if (std::string why = Check(path, st, maxBytes); !why.empty()) {
    error = why;
    return -1;
  }
  // The checks again on what was opened: the path may have been swapped in between.
  int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  // With O_NOFOLLOW, a link put in place since the lstat makes open fail with ELOOP, which is
  // reported below as a link.
  if (links == Links::Refuse) flags |= O_NOFOLLOW;
  const int fd = ::open(path.c_str(), flags);
  if (fd < 0) {
    if (errno == ELOOP) {
      error = path + " is a symbolic link; the game does not follow links in its data folder or assets";
    } else if (errno == ENOENT) {
      status = Status::Missing;
      error = path + ": no such file";
    } else {
      error = path + ": " + std::strerror(errno);
    }
    return -1;
  }
  // fstat asks about the open descriptor, so renaming or replacing the path can no longer change
  // the answer.
  if (::fstat(fd, &st) != 0) {
    error = path + ": " + std::strerror(errno);
    ::close(fd);
    return -1;
  }
  if (std::string why = Check(path, st, maxBytes); !why.empty()) {
    error = why;
    ::close(fd);
    return -1;
  }
  size = size_t(st.st_size);
  status = Status::Read;
  return fd;
}

CappedFile::Status CappedFile::Read(const std::string& path, size_t maxBytes, std::string& out, std::string& error,
                                    Links links) {
  out.clear();
  size_t size = 0;
  Status status = Status::Refused;
  const int fd = Open(path, maxBytes, size, status, error, links);
  if (fd < 0) return status;
  // Open has already held size to maxBytes, which bounds this allocation.
  out.reserve(size);
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A signal interrupted the read before any data came; this is no failure, so it is tried
    // again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = path + ": " + std::strerror(errno);
      status = Status::Refused;
      break;
    }
    if (n == 0) break;
    // Tested before appending, so out never exceeds the cap. With a cap of 100000, a read of 65536
    // bytes followed by one of 40000 would make 105536, and the file is refused.
    if (out.size() + size_t(n) > maxBytes) {
      // It grew past its cap while being read.
      error = path + " grew past the " + Bytes(maxBytes) + " a file of its kind may hold; it is not read";
      status = Status::Refused;
      break;
    }
    out.append(buffer, size_t(n));
  }
  ::close(fd);
  // A partial file is dropped, so the caller gets all of it or nothing.
  if (status != Status::Read) out.clear();
  return status;
}

}  // namespace engine
