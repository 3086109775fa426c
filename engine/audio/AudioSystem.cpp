/*
 * Opens the sound device, loads and caches clips by name, and lends mixer channels to owners. Clip
 * finds or decodes a sound, Start puts it on a free channel and records the owner, and the later
 * calls name both channel and owner, so a source holding an old channel number cannot disturb
 * whoever has it now. _open guards the use of _mixer: while it is false, Start gives -1 and the
 * channel calls do nothing.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <unistd.h>

#include "engine/audio/detail/AudioClip.h"
#include "engine/audio/detail/Mixer.h"
#include "engine/core/CappedFile.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"

namespace engine {

ENGINE_MODULE(AudioSystem, 50);

namespace {
// A missing device is a fact of the machine, not of one run: say it once per process.
bool deviceWarningGiven = false;

void WarnNoDevice(const std::string& why) {
  if (deviceWarningGiven) return;
  deviceWarningGiven = true;
  Log::Warning("Audio: no sound device (" + why + "); the game runs without sound");
}

// The longest clip, the music loop, is 135 KB of Ogg.
constexpr size_t kMaxSoundBytes = size_t(32) << 20;

// Maps 0..1 to SDL2_mixer's 0..128, rounding to nearest: 0.7 gives 89.6 + 0.5 = 90.1, so 90. The
// clamp matters because the mixer reads a negative volume as a query and would leave the channel
// unchanged.
int ToMixVolume(float volume) { return int(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }
}  // namespace

AudioSystem::AudioSystem(Runtime& runtime) : _runtime(runtime) {
  _scale.fill(1);
  // Headless runs play faster than real time; nobody listens, so they stay silent.
  if (!runtime.headless()) OpenDevice();
}

AudioSystem::~AudioSystem() { CloseDevice(); }

AudioSystem* AudioSystem::Current() {
  Runtime* rt = Runtime::Current();
  return rt ? rt->module<AudioSystem>() : nullptr;
}

// Brings up the SDL audio subsystem, then the mixer library, then the device. Each failure undoes
// the steps before it, so a later call can start again from the beginning.
bool AudioSystem::OpenDevice() {
  if (_open) return true;
  if (!_audioSubsystem) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      WarnNoDevice(SDL_GetError());
      return false;
    }
    _audioSubsystem = true;
  }
  std::string failure;
  _mixer = Mixer::Open(failure);
  if (!_mixer) {
    WarnNoDevice(failure);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _audioSubsystem = false;
    return false;
  }
  // Mix_Init returns a mask of the decoders that are ready, so the OGG bit is tested by itself.
  // Its absence does not stop the device from opening.
  if ((_mixer->Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
    Log::Warning(std::string("Audio: no OGG Vorbis decoder (") + Mix_GetError() + "); clips will not load");
  if (_mixer->OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    WarnNoDevice(Mix_GetError());
    _mixer->Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _audioSubsystem = false;
    return false;
  }
  _mixer->AllocateChannels(kChannels);
  _open = true;
  // Clips made before the device opened hold no samples; load them again on demand.
  _clips.clear();
  // Names that failed earlier are forgotten too, so each gets another try and, if it fails again,
  // another log line.
  _missing.clear();
  return true;
}

void AudioSystem::CloseDevice() {
  if (_open) {
    // Channels stop before the clips go, since a playing channel still reads its clip's samples.
    _mixer->HaltChannel(-1);
    _clips.clear();  // chunks go before the device
    _mixer->CloseAudio();
    _mixer->Quit();
    _open = false;
  }
  _clips.clear();
  if (_audioSubsystem) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _audioSubsystem = false;
  }
}

// Looks in the cache, then among the known failures, and only then on disk. The result belongs to
// _clips and dies when OpenDevice or CloseDevice empties that map, so use it at once and do not
// keep it.
const AudioClip* AudioSystem::Clip(std::string_view name) {
  if (name.empty()) return nullptr;
  if (auto it = _clips.find(name); it != _clips.end()) return it->second.get();
  if (_missing.find(name) != _missing.end()) return nullptr;

  std::string file(name);
  // Anything after a dot counts as an extension: "hit" becomes "hit.ogg", but "step.v2" is left as
  // it is.
  if (std::filesystem::path(file).extension().empty()) file += ".ogg";
  const std::string path = _runtime.assetsDir() + "/sounds/" + file;
  // Read whole, within its cap, and decoded from memory: the mixer's own file reading would
  // follow a link or wait on a pipe.
  std::string bytes, error;
  CappedFile::Status status = CappedFile::Status::Refused;
  if (_open) {
    status = CappedFile::Read(path, kMaxSoundBytes, bytes, error);
  } else {
    // No device: nothing is decoded, but a clip that could not be read is still reported.
    size_t size = 0;
    if (const int fd = CappedFile::Open(path, kMaxSoundBytes, size, status, error); fd >= 0) ::close(fd);
  }
  if (status != CappedFile::Status::Read) {
    Log::Error((status == CappedFile::Status::Missing ? path + ": no such sound file" : error) + "; clip '" +
               std::string(name) + "' stays silent");
    _missing.emplace(std::string(name), true);
    return nullptr;
  }
  Mix_Chunk* chunk = nullptr;
  if (_open) {
    // SDL takes the size as an int, hence the range test. The last argument, 1, makes the loader
    // close the SDL_RWops; the decoded samples live in the chunk, so bytes may go out of scope
    // afterwards.
    chunk = bytes.size() > size_t(INT32_MAX)
                ? nullptr
                : _mixer->LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
    if (!chunk) {
      Log::Error(path + ": cannot decode (" + Mix_GetError() + "); clip '" + std::string(name) + "' stays silent");
      _missing.emplace(std::string(name), true);
      return nullptr;
    }
  }
  auto clip = std::make_unique<AudioClip>(std::string(name), path, chunk);
  const AudioClip* result = clip.get();
  _clips.emplace(std::string(name), std::move(clip));
  return result;
}

// True while the channel was last given to this owner. A sound that ends by itself leaves its
// owner in place until Start reuses the channel, so Playing also asks the mixer. The empty id
// marks a free entry and never owns one.
bool AudioSystem::Owned(int channel, ObjectId owner) const {
  return _open && channel >= 0 && channel < kChannels && _owner[size_t(channel)] == owner && owner != ObjectId{};
}

int AudioSystem::Start(ObjectId owner, const AudioClip& clip, bool loop, float volume) {
  if (!_open || !clip.chunk()) return -1;
  // The first -1 asks for any free channel; the loop count is -1 for endless and 0 for a single
  // play.
  const int channel = _mixer->PlayChannel(-1, clip.chunk(), loop ? -1 : 0);
  if (channel < 0 || channel >= kChannels) return -1;
  // A channel keeps the volume, scale and pause mark of its previous sound, so all are set anew
  // for this one.
  _mixer->Volume(channel, ToMixVolume(volume));
  _owner[size_t(channel)] = owner;
  _scale[size_t(channel)] = 1;
  _pausedByApp[size_t(channel)] = false;
  return channel;
}

bool AudioSystem::Playing(int channel, ObjectId owner) const {
  return Owned(channel, owner) && _mixer->Playing(channel) != 0;
}

bool AudioSystem::Paused(int channel, ObjectId owner) const {
  return Playing(channel, owner) && _mixer->Paused(channel) != 0;
}

void AudioSystem::SetVolume(int channel, ObjectId owner, float volume) {
  if (Playing(channel, owner)) _mixer->Volume(channel, ToMixVolume(volume));
}

void AudioSystem::SetScale(int channel, float scale) {
  if (channel >= 0 && channel < kChannels) _scale[size_t(channel)] = scale;
}

void AudioSystem::Halt(int channel, ObjectId owner) {
  if (!Owned(channel, owner)) return;
  _mixer->HaltChannel(channel);
  _owner[size_t(channel)] = {};
}

void AudioSystem::Pause(int channel, ObjectId owner) {
  if (Playing(channel, owner)) _mixer->Pause(channel);
}

void AudioSystem::Resume(int channel, ObjectId owner) {
  if (Playing(channel, owner)) _mixer->Resume(channel);
}

int AudioSystem::ChannelsPlaying(ObjectId owner) const {
  int n = 0;
  for (int ch = 0; ch < kChannels; ++ch) n += Playing(ch, owner) ? 1 : 0;
  return n;
}

float AudioSystem::Volume(int channel) const {
  if (!_open || channel < 0 || channel >= kChannels) return 0;
  // Passing -1 reads the volume without changing it; 64 comes back as 0.5.
  return float(_mixer->Volume(channel, -1)) / MIX_MAX_VOLUME;
}

void AudioSystem::PauseAll() {
  if (!_open) return;
  for (int ch = 0; ch < kChannels; ++ch) {
    // The mixer reports a paused channel as playing, so both questions are needed to find one that
    // is really sounding.
    const bool sounding = _mixer->Playing(ch) && !_mixer->Paused(ch);
    if (sounding) _mixer->Pause(ch);
    // The old mark is kept because a second PauseAll finds the channel already paused; overwriting
    // it with false would make ResumeAll leave that sound paused.
    _pausedByApp[size_t(ch)] = _pausedByApp[size_t(ch)] || sounding;
  }
}

void AudioSystem::ResumeAll() {
  for (int ch = 0; ch < kChannels; ++ch) {
    if (_open && _pausedByApp[size_t(ch)]) _mixer->Resume(ch);
    _pausedByApp[size_t(ch)] = false;
  }
}

void AudioSystem::OnApplicationPause(bool paused, Runtime&) {
  if (paused)
    PauseAll();
  else
    ResumeAll();
}

}  // namespace engine
