#pragma once
#include <string>
#include <string_view>

namespace engine {

// The one folder that holds every file the game keeps (settings.db, kelvora.log, the services'
// files). Either given on the command line (--data-dir) or the user's default data folder.
class DataFolder {
 public:
  // An empty explicitDir means the default folder (see DefaultRoot). A relative folder is taken
  // from the current directory and kept absolute, so later messages name it in full.
  explicit DataFolder(const std::string& explicitDir = {});
  ~DataFolder();
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  // $XDG_DATA_HOME/kelvora, or $HOME/.local/share/kelvora when XDG_DATA_HOME is unset, empty or
  // relative (such values are ignored by the XDG rules); empty when neither can be used.
  static std::string DefaultRoot();
  static std::string DefaultRoot(const char* xdgDataHome, const char* home);

  // Creates the folder and any missing parents with mode 0700 (folders that already exist keep
  // their mode), then checks that a file can be created in it. Returns an empty string when the
  // folder is ready, otherwise a one-line reason naming the folder, fit to print before exiting.
  std::string Prepare();
  bool ready() const { return _ready; }

  // One game per data folder: takes an exclusive lock on kLockFile in the folder, held until
  // this object goes (or the process ends, however it ends). Returns an empty string once held;
  // otherwise a one-line reason naming the folder, and the process that holds it where the
  // lock file tells.
  std::string Lock();
  static constexpr const char* kLockFile = "kelvora.lock";

  // The folder, without a trailing slash.
  const std::string& root() const { return _root; }
  // Whether `path` names the folder or something inside it, links and ".." resolved (as far as
  // they exist).
  bool Contains(const std::string& path) const;
  // A file in the folder; fileName is a plain name such as "settings.db".
  std::string path(std::string_view fileName) const;

 private:
  std::string _root;
  bool _ready = false;
  int _lockFd = -1;
};

}  // namespace engine
