/*
 * Holds one sound's decoded samples, frees them through the mixer, and works out their length from
 * the opened device's format.
 */
#include "engine/audio/detail/AudioClip.h"

#include "engine/audio/detail/Mixer.h"

namespace engine {

AudioClip::AudioClip(std::string name, std::string path, Mix_Chunk* chunk)
    : _name(std::move(name)), _path(std::move(path)), _chunk(chunk) {}

AudioClip::~AudioClip() {
  // A chunk exists only once the mixer is open.
  if (_chunk) Mixer::Loaded()->FreeChunk(_chunk);
}

float AudioClip::length() const {
  if (!_chunk) return 0;
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (!Mixer::Loaded()->QuerySpec(&rate, &format, &channels) || rate <= 0 || channels <= 0) return 0;
  const int bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
  // Bytes divided by bytes per second: 352800 / (44100 * 2 channels * 2 bytes) is 2 seconds.
  return float(_chunk->alen) / float(rate * channels * bytesPerSample);
}

}  // namespace engine
