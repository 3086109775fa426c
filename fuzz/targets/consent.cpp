// consent.json as a previous run (or anything else) left it in the data folder.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"

#include "services/consent/LocalConsentService.h"

#include "ScratchFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::Log::SetEcho(false), true);
  (void)quiet;
  // Static, so one folder serves the whole process and its destructor runs at exit.
  static const ScratchFolder folder("consent");
  static const std::string path = folder.path + "/consent.json";
  // Opening with "wb" truncates, so a short input keeps no tail of a longer one before it.
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  // Declared before the service, so it is destroyed after it.
  engine::MainThreadQueue queue;
  services::LocalConsentService service(queue, path);
  service.RequestInfoUpdate({}, {});
  (void)service.CanRequestAds();
  return 0;
}
