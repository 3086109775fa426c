// The page (web/site/kelvora-shell.js) keeps the data folder on IndexedDB and coalesces these
// calls into one write back at a time.
#include "engine/platform/StorageSync.h"

#include <emscripten.h>

namespace engine {

void StorageSync::Written() {
  EM_ASM({
    if (Module.kelvoraSyncData) Module.kelvoraSyncData();
  });
}

}  // namespace engine
