/*
 * Moves a blocking HttpGet onto a worker thread and hands its response back through the
 * main-thread queue, with one shared flag marking the time between the two.
 */
#include "services/http/AsyncHttpGet.h"

#include "engine/core/MainThreadQueue.h"

namespace services {

AsyncHttpGet::AsyncHttpGet(engine::MainThreadQueue& queue) : _queue(queue), _busy(std::make_shared<bool>(false)) {}

AsyncHttpGet::~AsyncHttpGet() {
  if (_worker.joinable()) _worker.join();
}

bool AsyncHttpGet::Get(std::string url, Headers headers, double timeoutSeconds,
                       std::function<void(const HttpResponse&)> done, size_t maxBodyBytes) {
  if (*_busy) return false;
  // Assigning over a joinable std::thread would terminate the program.
  if (_worker.joinable()) _worker.join();  // the last one has posted its answer already
  *_busy = true;
  std::weak_ptr<bool> owner = _busy;
  _worker = std::thread([&queue = _queue, owner, url = std::move(url), headers = std::move(headers), timeoutSeconds,
                         maxBodyBytes, done = std::move(done)]() mutable {
    HttpResponse response = HttpGet(url, headers, timeoutSeconds, maxBodyBytes);
    queue.Post([owner, response = std::move(response), done = std::move(done)] {
      std::shared_ptr<bool> busy = owner.lock();
      if (!busy) return;
      *busy = false;
      // The flag is already down, so the callback may itself start the next Get.
      if (done) done(response);
    });
  });
  return true;
}

}  // namespace services
