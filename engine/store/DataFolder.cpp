#include "engine/store/DataFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

constexpr mode_t kFolderMode = 0700;

std::string Reason(const std::string& what, const std::string& path, int error) {
  return "data folder " + path + ": " + what + " (" + std::strerror(error) + ")";
}

// mkdir -p, but each folder it creates gets exactly 0700 whatever the umask says.
std::string MakeFolders(const std::string& root) {
  // Grows the prefix one component at a time: "/a/b" gives "" (skipped), "/a", then "/a/b", so
  // each parent exists before its child is made.
  std::string prefix;
  size_t start = 0;
  while (start <= root.size()) {
    size_t slash = root.find('/', start);
    size_t end = slash == std::string::npos ? root.size() : slash;
    prefix = root.substr(0, end);
    start = end + 1;
    if (prefix.empty()) continue;  // the leading slash of an absolute path
    if (mkdir(prefix.c_str(), kFolderMode) == 0) {
      chmod(prefix.c_str(), kFolderMode);
      continue;
    }
    // Saved at once, because the stat call below may overwrite errno.
    int error = errno;
    struct stat info;
    if (error == EEXIST && stat(prefix.c_str(), &info) == 0) {
      if (S_ISDIR(info.st_mode)) continue;
      return "data folder " + root + ": " + prefix + " exists and is not a folder";
    }
    return Reason("cannot create " + prefix, root, error);
  }
  return {};
}

}  // namespace

DataFolder::DataFolder(const std::string& explicitDir) {
  std::string root = explicitDir.empty() ? DefaultRoot() : explicitDir;
  if (!root.empty() && root.front() != '/') {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(root, error);
    // Normalizing can leave a trailing slash ("saves/." becomes "saves/"), so the trimming loop
    // has to come after it.
    if (!error) root = absolute.lexically_normal().string();
  }
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  _root = root;
}

DataFolder::~DataFolder() {
  if (_lockFd >= 0) close(_lockFd);
}

std::string DataFolder::Lock() {
  if (_lockFd >= 0) return {};
  const std::string file = path(kLockFile);
  // Never through a link: the lock file is written.
  const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return Reason("cannot open its lock file " + file, _root, errno);
  // flock, not fcntl locks: SQLite's own locks on settings.db in this process are fcntl locks,
  // and the two never meet. The kernel drops the lock when the process ends, even by SIGKILL.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    char text[32] = {};
    const ssize_t got = pread(fd, text, sizeof text - 1, 0);
    close(fd);
    if (error != EWOULDBLOCK) return Reason("cannot lock " + file, _root, error);
    std::string holder;
    if (got > 0) {
      char* end = nullptr;
      const long pid = std::strtol(text, &end, 10);
      if (pid > 0 && end != text) holder = " (pid " + std::to_string(pid) + ")";
    }
    return "data folder " + _root + " is in use by another kelvora" + holder +
           "; one game per data folder: close it or pass another --data-dir";
  }
  const std::string pid = std::to_string(getpid()) + "\n";
  if (ftruncate(fd, 0) != 0 || pwrite(fd, pid.data(), pid.size(), 0) != ssize_t(pid.size())) {
    // The lock holds all the same; only the pid for the message of a second game is missing.
  }
  _lockFd = fd;
  return {};
}

std::string DataFolder::DefaultRoot() { return DefaultRoot(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")); }

std::string DataFolder::DefaultRoot(const char* xdgDataHome, const char* home) {
  if (xdgDataHome && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/kelvora";
  if (home && home[0] == '/') return std::string(home) + "/.local/share/kelvora";
  return {};
}

std::string DataFolder::Prepare() {
  // Cleared first, so a repeated call that fails does not keep an earlier success.
  _ready = false;
  if (_root.empty()) return "no data folder: neither XDG_DATA_HOME nor HOME is set; pass --data-dir";
  if (std::string problem = MakeFolders(_root); !problem.empty()) return problem;

  // Creating a file is the one check that covers modes, ACLs, read-only mounts and a full disk alike.
  std::string probe = path(".write-test-" + std::to_string(getpid()));
  // O_EXCL refuses a name that already exists, so the probe never opens or truncates someone
  // else's file.
  int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return Reason("cannot write files in it", _root, errno);
  close(fd);
  unlink(probe.c_str());
  _ready = true;
  return {};
}

bool DataFolder::Contains(const std::string& path) const {
  if (_root.empty() || path.empty()) return false;
  std::error_code error;
  // Weakly canonical, so a path whose last parts do not exist yet can still be judged.
  const std::filesystem::path root = std::filesystem::weakly_canonical(_root, error);
  if (error) return false;
  const std::filesystem::path target = std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
  if (error) return false;
  // Compares whole components, not characters: "/data/game2" is not inside "/data/game", while the
  // root itself counts as contained.
  auto r = root.begin(), t = target.begin();
  for (; r != root.end(); ++r, ++t)
    if (t == target.end() || *r != *t) return false;
  return true;
}

std::string DataFolder::path(std::string_view fileName) const {
  std::string joined = _root;
  // A root of "/" keeps its slash, so none is added.
  if (joined.empty() || joined.back() != '/') joined += '/';
  joined += fileName;
  return joined;
}

}  // namespace engine
