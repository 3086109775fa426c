/*
 * Seeds a 64-bit generator from the system's random device and formats two of its draws as a UUID.
 */
#include "engine/core/Uuid.h"

#include <cstdio>
#include <random>

namespace engine {

std::string NewUuidV4() {
  std::random_device device;
  std::mt19937_64 gen((uint64_t(device()) << 32) ^ device());
  const uint64_t high = gen(), low = gen();
  return FormatUuidV4(high, low);
}

std::string FormatUuidV4(uint64_t high, uint64_t low) {
  char text[40];
  // Bits 12-15 of high and the top two of low give way to the version and variant.
  std::snprintf(text, sizeof text, "%08x-%04x-4%03x-%04x-%012llx", unsigned(high >> 32),
                unsigned((high >> 16) & 0xffff), unsigned(high & 0xfff), unsigned(0x8000 | ((low >> 48) & 0x3fff)),
                static_cast<unsigned long long>(low & 0xffffffffffffULL));
  return text;
}

}  // namespace engine
