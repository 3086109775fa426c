#pragma once
#include <fcntl.h>
#include <linux/fs.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::test {

// Makes a file write-protected for as long as the object lives. Root writes through file modes,
// so for root the file is also marked immutable (ext4 and most Linux file systems), which stops
// root too. ok() is false where neither can be done.
class ReadOnlyFile {
 public:
  explicit ReadOnlyFile(std::string path) : _path(std::move(path)) {
    chmod(_path.c_str(), 0400);
    if (geteuid() != 0) {
      _ok = true;
      return;
    }
    _ok = SetImmutable(true);
  }
  ~ReadOnlyFile() {
    if (geteuid() == 0) SetImmutable(false);
    chmod(_path.c_str(), 0600);
  }
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
  bool ok() const { return _ok; }

 private:
  bool SetImmutable(bool on) {
    const int fd = open(_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return done;
  }
  std::string _path;
  bool _ok = false;
};

}  // namespace engine::test
