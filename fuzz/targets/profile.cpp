// The stored profile text, as DataManager reads it from the settings store.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"

#include "game/profile/PlayerData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::Log::SetEcho(false), true);
  (void)quiet;
  kelvora::PlayerData out;
  const kelvora::PlayerData::ReadResult r =
      kelvora::PlayerData::FromJson(std::string_view(reinterpret_cast<const char*>(data), size), out);
  // Whatever was read must be a profile the game can write back and read again unchanged.
  if (r.ok) {
    kelvora::PlayerData again;
    if (!kelvora::PlayerData::FromJson(out.ToJson(), again).ok || !(again == out)) __builtin_trap();
  }
  return 0;
}
