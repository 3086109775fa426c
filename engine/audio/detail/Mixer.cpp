/*
 * Loads the SDL2_mixer shared library at run time and fills one process-wide table of function
 * pointers from it. Only the first call to Open does the work; its outcome stays in loaded and
 * openFailure, and later calls report the same result without trying again.
 */
#include "engine/audio/detail/Mixer.h"

#include <dlfcn.h>
#include <mutex>

namespace engine {
namespace {
Mixer mixer{};
bool loaded = false;
std::string openFailure;

// Stores a symbol's address in a pointer of the matching type. Only the first missing name is kept
// as the failure.
template <class F>
void Bind(void* lib, const char* name, F& to) {
  to = reinterpret_cast<F>(dlsym(lib, name));
  if (!to && openFailure.empty()) openFailure = std::string("SDL2_mixer has no ") + name;
}
}  // namespace

const Mixer* Mixer::Open(std::string& failure) {
  static std::once_flag once;
  std::call_once(once, [] {
    void* lib = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      const char* why = dlerror();
      openFailure = std::string("cannot load libSDL2_mixer-2.0.so.0: ") + (why ? why : "unknown reason");
      return;
    }
    Bind(lib, "Mix_Init", mixer.Init);
    Bind(lib, "Mix_Quit", mixer.Quit);
    Bind(lib, "Mix_OpenAudio", mixer.OpenAudio);
    Bind(lib, "Mix_CloseAudio", mixer.CloseAudio);
    Bind(lib, "Mix_AllocateChannels", mixer.AllocateChannels);
    Bind(lib, "Mix_HaltChannel", mixer.HaltChannel);
    Bind(lib, "Mix_LoadWAV_RW", mixer.LoadWAV_RW);
    Bind(lib, "Mix_FreeChunk", mixer.FreeChunk);
    Bind(lib, "Mix_PlayChannel", mixer.PlayChannel);
    Bind(lib, "Mix_Volume", mixer.Volume);
    Bind(lib, "Mix_Playing", mixer.Playing);
    Bind(lib, "Mix_Paused", mixer.Paused);
    Bind(lib, "Mix_Pause", mixer.Pause);
    Bind(lib, "Mix_Resume", mixer.Resume);
    Bind(lib, "Mix_QuerySpec", mixer.QuerySpec);
    // One missing symbol rejects the whole table, so callers handed a Mixer need not test its
    // pointers.
    loaded = openFailure.empty();
  });
  if (!loaded) failure = openFailure;
  return loaded ? &mixer : nullptr;
}

const Mixer* Mixer::Loaded() { return loaded ? &mixer : nullptr; }

}  // namespace engine
