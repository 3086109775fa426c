#pragma once
#include <map>
#include <string>

namespace services {

// The active and fetched values plus the in-app defaults, shared by the local and fake remote
// configurations.
class RemoteConfigValues {
 public:
  void SetDefaults(std::map<std::string, std::string> defaults) { _defaults = std::move(defaults); }
  void SetFetched(std::map<std::string, std::string> fetched) {
    _fetched = std::move(fetched);
    _hasFetched = true;
  }
  bool Activate() {
    if (!_hasFetched) return false;
    _active = std::move(_fetched);
    _fetched.clear();
    _hasFetched = false;
    return true;
  }
  const std::string* Find(const std::string& key) const {
    if (auto it = _active.find(key); it != _active.end()) return &it->second;
    if (auto it = _defaults.find(key); it != _defaults.end()) return &it->second;
    return nullptr;
  }

 private:
  std::map<std::string, std::string> _defaults, _fetched, _active;
  bool _hasFetched = false;
};

}  // namespace services
