#pragma once
#include <string>
#include <utility>
#include <vector>

namespace services {

struct HttpResponse {
  bool ok = false;      // a response arrived with a status in 200..299
  long status = 0;      // HTTP status, 0 when no response arrived
  std::string body;
  std::string error;    // why it failed, naming the address; empty when ok
};

// One blocking HTTP GET through libcurl, following redirects, giving up after timeoutSeconds
// (connection included). Blocks the calling thread: call it from a worker thread, never from the
// game thread.
HttpResponse HttpGet(const std::string& url, const std::vector<std::pair<std::string, std::string>>& headers,
                     double timeoutSeconds);

}  // namespace services
