#pragma once
#include <string>

#include "engine/audio/AudioChannel.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioClip;
class AudioSystem;

// A component that plays clips: one clip at a time through Play (music, a looping effect, a
// footstep loop) and any number of overlapping one-shots through PlayOneShot, which mix. The
// source's volume and mute apply at once to everything it plays. Starting a clip writes a
// `sound` trace record (clip, channel) whether or not a sound device is open.
//
// Change volume, mute and loop through the setters while the source plays; the fields are what
// templates set.
class AudioSource : public Component {
 public:
  std::string clip;                              // asset name under assets/sounds/ ("music_loop")
  AudioChannel channel = AudioChannel::OneShot;  // what the source is for; named in the trace
  float volume = 1;                              // 0..1
  bool loop = false;                             // Play repeats the clip until stopped
  bool mute = false;                             // plays on, silently
  bool playOnAwake = false;                      // Play whenever the source becomes enabled

  static void reflect(Reflector& r) {
    r.field("clip", &AudioSource::clip)
        .field("channel", &AudioSource::channel)
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("mute", &AudioSource::mute)
        .field("playOnAwake", &AudioSource::playOnAwake);
  }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Plays `clip` from its start, ending what Play started before; a paused source resumes
  // instead. An empty or missing clip plays nothing.
  void Play();
  // Plays `clipName` once over whatever the source already plays, at volume × volumeScale.
  void PlayOneShot(const std::string& clipName, float volumeScale = 1);
  // Ends everything the source plays, one-shots included.
  void Stop();
  void Pause();
  void UnPause();
  // Something started by Play is still sounding (paused counts). Without a sound device a
  // looping Play counts as playing until stopped, and a single play ends at once.
  bool isPlaying() const;
  bool isPaused() const { return _paused; }

  void setClip(std::string name) { clip = std::move(name); }
  void setVolume(float value);
  void setMute(bool value);
  void setLoop(bool value) { loop = value; }

 private:
  float EffectiveVolume() const { return mute ? 0.0f : volume; }
  void ApplyVolume();
  void TraceStart(const std::string& clipName) const;

  int _channel = -1;  // mixer channel of Play, -1 when none
  bool _paused = false;
  bool _looping = false;  // a looping Play runs (kept without a device too)
};

}  // namespace engine
