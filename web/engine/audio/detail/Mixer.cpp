// In the browser SDL2_mixer is linked into the game (there is no dlopen), and it plays through
// Web Audio once the page has been touched.
#include "engine/audio/detail/Mixer.h"

namespace engine {
namespace {
Mixer Linked() {
  Mixer m{};
  m.Init = Mix_Init;
  m.Quit = Mix_Quit;
  m.OpenAudio = Mix_OpenAudio;
  m.CloseAudio = Mix_CloseAudio;
  m.AllocateChannels = Mix_AllocateChannels;
  m.HaltChannel = Mix_HaltChannel;
  m.LoadWAV_RW = Mix_LoadWAV_RW;
  m.FreeChunk = Mix_FreeChunk;
  m.PlayChannel = Mix_PlayChannel;
  m.Volume = Mix_Volume;
  m.Playing = Mix_Playing;
  m.Paused = Mix_Paused;
  m.Pause = Mix_Pause;
  m.Resume = Mix_Resume;
  m.QuerySpec = Mix_QuerySpec;
  return m;
}
const Mixer mixer = Linked();
}  // namespace

const Mixer* Mixer::Open(std::string&) { return &mixer; }
const Mixer* Mixer::Loaded() { return &mixer; }

}  // namespace engine
