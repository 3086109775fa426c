/*
 * Reports threads unconditionally, so launchPolicy() resolves to std::launch::async in this build.
 */
#include "engine/platform/WorkerThreads.h"

namespace engine {

bool WorkerThreads::available() { return true; }

}  // namespace engine
