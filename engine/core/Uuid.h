#pragma once
#include <cstdint>
#include <string>

namespace engine {

// A version-4 (random) UUID in its usual text form, "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx".
// Drawn from the system's generator, never the engine's seeded one, so an id made mid-race
// (a banner reload, a first-run device id) does not move the game's draws.
std::string NewUuidV4();
// The text form of the 128 bits `high`, `low`, with the version and variant bits set.
std::string FormatUuidV4(uint64_t high, uint64_t low);

}  // namespace engine
