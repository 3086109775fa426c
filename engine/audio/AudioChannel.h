#pragma once
#include <string_view>

#include "engine/reflect/Reflect.h"

namespace engine {

// What an audio source is for. The mixer treats every kind alike; the kind names the source in
// the trace ("music", "one_shot", "loop") and tells a reader what the source plays.
enum class AudioChannel { Music, OneShot, Loop };

// The name the trace writes for a channel kind.
constexpr std::string_view TraceName(AudioChannel channel) {
  switch (channel) {
    case AudioChannel::Music: return "music";
    case AudioChannel::OneShot: return "one_shot";
    case AudioChannel::Loop: return "loop";
  }
  return "one_shot";
}

}  // namespace engine

ENGINE_ENUM_NAMES(engine::AudioChannel, "Music", "OneShot", "Loop");
