#pragma once
#include <future>

namespace engine {

// Whether work can run beside the frame. The desktop has threads; the browser build has none
// (threads there need cross-origin isolation that a plain static server does not give), so the
// same work runs when the frame first waits for it, which the frame order does anyway.
struct WorkerThreads {
  static bool available();
  // std::launch::async where threads exist, std::launch::deferred where they do not.
  static std::launch launchPolicy() { return available() ? std::launch::async : std::launch::deferred; }
};

}  // namespace engine
