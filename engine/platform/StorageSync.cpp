/*
 * Does nothing, as written files need no further step here.
 */
#include "engine/platform/StorageSync.h"

namespace engine {

void StorageSync::Written() {}

}  // namespace engine
