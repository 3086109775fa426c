// In the browser SDL2_mixer is linked into the game (there is no dlopen), and it plays through
// Web Audio once the page has been touched.
#include "engine/audio/detail/Mixer.h"

namespace engine {
namespace {
const Mixer mixer{Mix_Init,         Mix_Quit,      Mix_OpenAudio, Mix_CloseAudio, Mix_AllocateChannels,
                  Mix_HaltChannel,  Mix_LoadWAV_RW, Mix_FreeChunk, Mix_PlayChannel, Mix_Volume,
                  Mix_Playing,      Mix_Paused,    Mix_Pause,     Mix_Resume,     Mix_QuerySpec};
}  // namespace

const Mixer* Mixer::Open(std::string&) { return &mixer; }
const Mixer* Mixer::Loaded() { return &mixer; }

}  // namespace engine
