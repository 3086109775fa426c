#pragma once
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "services/http/HttpGet.h"

namespace engine {
class MainThreadQueue;
}

namespace services {

// One HTTP GET at a time on a worker thread; the answer is posted to the main thread and runs
// there on a later frame. An answer that arrives after its requester is gone is dropped; the
// destructor waits for the request in flight (bounded by its time-out).
class AsyncHttpGet {
 public:
  using Headers = std::vector<std::pair<std::string, std::string>>;
  explicit AsyncHttpGet(engine::MainThreadQueue& queue);
  ~AsyncHttpGet();
  AsyncHttpGet(const AsyncHttpGet&) = delete;
  AsyncHttpGet& operator=(const AsyncHttpGet&) = delete;

  // False (and nothing sent) while a request is in flight.
  // A body longer than maxBodyBytes fails the request (HttpGet).
  bool Get(std::string url, Headers headers, double timeoutSeconds, std::function<void(const HttpResponse&)> done,
           size_t maxBodyBytes = kMaxHttpBodyBytes);
  bool busy() const { return *_busy; }

 private:
  engine::MainThreadQueue& _queue;
  std::shared_ptr<bool> _busy;  // main thread only; also tells a late answer its owner is gone
  std::thread _worker;
};

// Percent-encodes a query value (RFC 3986: letters, digits and -._~ stay as they are).
std::string UrlEncode(const std::string& value);

}  // namespace services
