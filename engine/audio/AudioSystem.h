#pragma once
#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/EngineModule.h"
#include "engine/core/Object.h"

namespace engine {

class AudioClip;
struct Mixer;
class Runtime;

// The sound device and its mixer (SDL2_mixer): clips by name and a fixed set of mixer channels
// that audio sources borrow while they play. Overlapping one-shots each get a channel of their
// own, so they mix.
//
// The device is opened when a window runs; headless runs stay silent unless a test opens it.
// With no device at all (none on the machine, or SDL refuses) one warning is logged and every
// call below still works, silently: the game never fails for lack of sound.
class AudioSystem : public EngineModule {
 public:
  static constexpr int kChannels = 32;
  static constexpr int kSampleRate = 44100;

  explicit AudioSystem(Runtime& runtime);
  ~AudioSystem() override;

  // The running engine's audio system, or null when no runtime exists.
  static AudioSystem* Current();

  // Opens the sound device if it is not open yet; true when it is open afterwards. A failure is
  // logged as a warning once per process.
  bool OpenDevice();
  bool deviceOpen() const { return _open; }

  // The clip of that asset name (assets/sounds/<name>.ogg; a name with an extension is taken as
  // it is). A missing or undecodable file is logged once, naming the file, and gives null.
  const AudioClip* Clip(std::string_view name);

  // Channel bookkeeping for AudioSource. Start plays `clip` on a free channel for `owner`
  // (looping forever when `loop`), at `volume` in [0, 1]; -1 without a device, without samples or
  // when all channels are busy. The other calls act only on a channel `owner` still plays on.
  int Start(ObjectId owner, const AudioClip& clip, bool loop, float volume);
  bool Playing(int channel, ObjectId owner) const;
  bool Paused(int channel, ObjectId owner) const;
  void SetVolume(int channel, ObjectId owner, float volume);
  void Halt(int channel, ObjectId owner);
  void Pause(int channel, ObjectId owner);
  void Resume(int channel, ObjectId owner);
  // Per-channel volume factor of a one-shot (its volumeScale); 1 for a plain play.
  float Scale(int channel) const { return channel >= 0 && channel < kChannels ? _scale[size_t(channel)] : 1; }
  void SetScale(int channel, float scale);

  // What the mixer holds now: how many channels `owner` sounds on, and a channel's volume in
  // [0, 1]. Both 0 without a device.
  int ChannelsPlaying(ObjectId owner) const;
  float Volume(int channel) const;

  // Every channel at once (the application went to the background and back). ResumeAll
  // resumes only what PauseAll paused: a sound its source had paused stays paused.
  void PauseAll();
  void ResumeAll();

  void OnPhase(FramePhase phase, Runtime& runtime) override {}
  void OnApplicationPause(bool paused, Runtime& runtime) override;

 private:
  bool Owned(int channel, ObjectId owner) const;
  void CloseDevice();

  Runtime& _runtime;
  const Mixer* _mixer = nullptr;  // SDL2_mixer, once a device opened
  bool _open = false;
  bool _audioSubsystem = false;
  std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> _clips;
  std::map<std::string, bool, std::less<>> _missing;  // names whose file failed, logged once
  std::array<ObjectId, kChannels> _owner{};
  std::array<float, kChannels> _scale{};
  std::array<bool, kChannels> _pausedByApp{};
};

}  // namespace engine
