// The browser build has no threads (see WorkerThreads.h).
#include "engine/platform/WorkerThreads.h"

namespace engine {

bool WorkerThreads::available() { return false; }

}  // namespace engine
