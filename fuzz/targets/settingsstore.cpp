// settings.db as it is found in the data folder: any bytes at all. The store must open it (or
// set it aside), and every call must answer.
#include "engine/store/SettingsStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"

#include "ScratchFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::Log::SetEcho(false), true);
  (void)quiet;
  static const ScratchFolder folder("store");
  folder.Empty();
  const std::string path = folder.path + "/settings.db";
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  engine::SettingsStore store;
  store.Open(path);
  (void)store.GetInt("Level", 0);
  (void)store.GetFloat("Volume", 1.0f);
  (void)store.GetString("PlayerData", "");
  store.SetInt("Level", 3);
  if (store.GetInt("Level", 0) != 3) __builtin_trap();  // a write must hold for the run at least
  return 0;
}
