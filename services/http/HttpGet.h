#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace services {

struct HttpResponse {
  bool ok = false;  // a response arrived with a status in 200..299
  long status = 0;  // HTTP status, 0 when no response arrived
  std::string body;
  std::string error;  // why it failed, naming the address; empty when ok
};

// Bodies we fetch are small configuration texts.
inline constexpr size_t kMaxHttpBodyBytes = size_t(4) << 20;

// One blocking HTTP GET through libcurl, following redirects, giving up after timeoutSeconds
// (connection included). A body longer than maxBodyBytes fails the request as it streams in,
// whatever its headers announced (a chunked answer announces nothing): no more than the cap is
// ever held. Blocks the calling thread: call it from a worker thread, never from the game thread.
HttpResponse HttpGet(const std::string& url, const std::vector<std::pair<std::string, std::string>>& headers,
                     double timeoutSeconds, size_t maxBodyBytes = kMaxHttpBodyBytes);

}  // namespace services
