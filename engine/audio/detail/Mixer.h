#pragma once
#include <SDL_mixer.h>
#include <string>

namespace engine {

// SDL2_mixer, opened when a sound device is and not linked: with its MIDI, tracker and codec
// libraries it is some fifteen shared objects that a headless run, which never opens a
// device, would map and relocate at every start. The calls are SDL2_mixer's own, by pointer.
struct Mixer {
  decltype(&Mix_Init) Init;
  decltype(&Mix_Quit) Quit;
  decltype(&Mix_OpenAudio) OpenAudio;
  decltype(&Mix_CloseAudio) CloseAudio;
  decltype(&Mix_AllocateChannels) AllocateChannels;
  decltype(&Mix_HaltChannel) HaltChannel;
  decltype(&Mix_LoadWAV_RW) LoadWAV_RW;
  decltype(&Mix_FreeChunk) FreeChunk;
  decltype(&Mix_PlayChannel) PlayChannel;
  decltype(&Mix_Volume) Volume;
  decltype(&Mix_Playing) Playing;
  decltype(&Mix_Paused) Paused;
  decltype(&Mix_Pause) Pause;
  decltype(&Mix_Resume) Resume;
  decltype(&Mix_QuerySpec) QuerySpec;

  // Opens the library once per process; null, with the reason in `failure`, when it cannot.
  static const Mixer* Open(std::string& failure);
  // The library once opened, else null.
  static const Mixer* Loaded();
};

}  // namespace engine
