#pragma once
#include <map>
#include <string>

#include "services/remoteconfig/RemoteValue.h"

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
  // The value under `key` as the remote configuration hands it out: absent when neither the
  // active values nor the defaults hold it.
  RemoteValue Get(const std::string& key) const {
    RemoteValue v;
    v.key = key;
    if (const std::string* text = Find(key)) {
      v.text = *text;
      v.present = true;
    }
    return v;
  }

 private:
  std::map<std::string, std::string> _defaults, _fetched, _active;
  bool _hasFetched = false;
};

}  // namespace services
