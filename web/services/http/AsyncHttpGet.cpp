// The browser's fetch through emscripten's fetch API: the request runs beside the frame and its
// answer is posted to the main thread like the desktop worker's.
#include "services/http/AsyncHttpGet.h"

#include <emscripten/fetch.h>

#include <cstring>

#include "engine/core/MainThreadQueue.h"

namespace services {
namespace {
// Runs one GET at a time through the browser's fetch and hands its outcome to the caller from a
// queued task. Get puts everything the fetch needs in a heap Request, which travels as userData
// until Answer turns the result into an HttpResponse, posts it and deletes the Request. The busy
// flag is shared: the object owns it, while the Request and the posted task hold it weakly, so its
// expiry tells them the object is gone.
struct Request {
  engine::MainThreadQueue* queue;
  std::weak_ptr<bool> owner;
  std::string url;
  uint64_t maxBody;
  std::function<void(const HttpResponse&)> done;
  std::vector<std::string> headerText;  // name, value, ... kept alive for the fetch
  std::vector<const char*> headers;
};

void Answer(emscripten_fetch_t* fetch, bool arrived) {
  auto* request = static_cast<Request*>(fetch->userData);
  HttpResponse response;
  response.status = arrived || fetch->status != 0 ? long(fetch->status) : 0;
  // The status decides, not the callback: a 404 has a status and reports its number, while 0 means
  // no answer came.
  if (fetch->status >= 200 && fetch->status < 300) {
    // A body of exactly maxBody bytes still passes.
    if (fetch->numBytes > request->maxBody) {
      response.error = "GET " + request->url + " failed: the answer is larger than " + std::to_string(request->maxBody) +
                       " bytes";
    } else {
      response.ok = true;
      response.body.assign(fetch->data, size_t(fetch->numBytes));
    }
  } else if (fetch->status != 0) {
    response.error = "GET " + request->url + " answered HTTP " + std::to_string(fetch->status);
  } else {
    response.error = "GET " + request->url + " failed: no answer (offline, refused or timed out)";
  }
  // Closing frees the fetch's data, so the body and status must be copied out before this.
  emscripten_fetch_close(fetch);
  request->queue->Post([owner = request->owner, response = std::move(response), done = std::move(request->done)] {
    std::shared_ptr<bool> busy = owner.lock();
    if (!busy) return;
    *busy = false;
    if (done) done(response);
  });
  delete request;
}
}  // namespace

AsyncHttpGet::AsyncHttpGet(engine::MainThreadQueue& queue) : _queue(queue), _busy(std::make_shared<bool>(false)) {}

// Nothing to wait for: an answer that comes later finds its owner gone and is dropped.
AsyncHttpGet::~AsyncHttpGet() = default;

bool AsyncHttpGet::Get(std::string url, Headers headers, double timeoutSeconds,
                       std::function<void(const HttpResponse&)> done, size_t maxBodyBytes) {
  if (*_busy) return false;
  *_busy = true;
  auto* request = new Request{&_queue, _busy, url, maxBodyBytes, std::move(done), {}, {}};
  for (auto& [name, value] : headers) {
    request->headerText.push_back(name);
    request->headerText.push_back(value);
  }
  // Pointers are taken only once headerText is complete, since a growing vector moves its strings
  // and would leave them dangling.
  for (const std::string& text : request->headerText) request->headers.push_back(text.c_str());
  // The fetch API finds the end of the name and value list by this null.
  request->headers.push_back(nullptr);

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  // Rounds to the nearest millisecond: 2.5 seconds gives 2500.
  attr.timeoutMSecs = unsigned(timeoutSeconds * 1000 + 0.5);
  attr.requestHeaders = request->headers.data();
  attr.userData = request;
  attr.onsuccess = [](emscripten_fetch_t* fetch) { Answer(fetch, true); };
  attr.onerror = [](emscripten_fetch_t* fetch) { Answer(fetch, false); };
  emscripten_fetch(&attr, url.c_str());
  return true;
}

}  // namespace services
