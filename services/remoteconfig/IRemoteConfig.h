#pragma once
#include <functional>
#include <map>
#include <string>

#include "services/Service.h"
#include "services/remoteconfig/RemoteValue.h"

namespace services {

struct FetchResult {
  bool ok = false;
  std::string error;  // why the fetch failed, naming the file or address; empty when ok
};

// The remote-configuration platform: fetched values become readable once activated; before that
// (and for keys the fetch lacks) the in-app defaults answer, and a key in neither reads as the
// empty text. Callbacks run on the main thread.
class IRemoteConfig : public Service {
 public:
  virtual void SetDefaults(std::map<std::string, std::string> defaults) = 0;
  // Fetches from the source, never from a cache; `done` runs on a later frame.
  virtual void Fetch(std::function<void(const FetchResult&)> done) = 0;
  // Makes the last fetched values the active ones; false when nothing new was fetched.
  virtual bool Activate() = 0;
  virtual RemoteValue GetValue(const std::string& key) const = 0;
  // Where the values come from, as the trace's `config` records name it: "file" or "http".
  virtual const char* sourceKind() const = 0;
};

}  // namespace services
