/*
 * Plays named clips on mixer channels borrowed from the AudioSystem, which is looked up on each
 * call so that a source without a runtime does nothing. Play keeps its channel in _channel, but
 * one-shots leave no record here. Stop, Pause, UnPause and ApplyVolume therefore walk all
 * kChannels and rely on the owner id to touch only this source's sounds.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/detail/AudioClip.h"
#include "engine/core/Trace.h"

namespace engine {

ENGINE_COMPONENT(AudioSource);

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::TraceStart(const std::string& clipName) const {
  if (auto r = engine::Trace::Begin("sound")) r.Str("clip", clipName).Str("channel", TraceName(channel));
}

void AudioSource::Play() {
  AudioSystem* audio = AudioSystem::Current();
  if (!audio) return;
  if (_paused) {
    UnPause();
    return;
  }
  // The old sound ends before the new clip is looked up, so a missing clip leaves silence, not the
  // earlier clip.
  audio->Halt(_channel, id());
  _channel = -1;
  _looping = false;
  const AudioClip* c = audio->Clip(clip);
  if (!c) return;
  TraceStart(clip);
  _looping = loop;
  _channel = audio->Start(id(), *c, loop, EffectiveVolume());
}

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
  AudioSystem* audio = AudioSystem::Current();
  if (!audio) return;
  const AudioClip* c = audio->Clip(clipName);
  if (!c) return;
  TraceStart(clipName);
  const int ch = audio->Start(id(), *c, false, EffectiveVolume() * volumeScale);
  // Start resets the channel's scale to 1, so the factor is stored after it; a ch of -1 is
  // ignored. ApplyVolume needs it later: with a scale of 0.5, raising volume from 0.4 to 0.8 moves
  // the one-shot from 0.2 to 0.4.
  audio->SetScale(ch, volumeScale);
}

void AudioSource::Stop() {
  _paused = false;
  _looping = false;
  _channel = -1;
  AudioSystem* audio = AudioSystem::Current();
  if (!audio) return;
  for (int ch = 0; ch < AudioSystem::kChannels; ++ch) audio->Halt(ch, id());
}

void AudioSource::Pause() {
  if (!isPlaying()) return;
  _paused = true;
  if (AudioSystem* audio = AudioSystem::Current())
    for (int ch = 0; ch < AudioSystem::kChannels; ++ch) audio->Pause(ch, id());
}

void AudioSource::UnPause() {
  if (!_paused) return;
  _paused = false;
  if (AudioSystem* audio = AudioSystem::Current())
    for (int ch = 0; ch < AudioSystem::kChannels; ++ch) audio->Resume(ch, id());
}

bool AudioSource::isPlaying() const {
  AudioSystem* audio = AudioSystem::Current();
  if (!audio) return false;
  if (!audio->deviceOpen()) return _looping;
  return audio->Playing(_channel, id());
}

void AudioSource::setVolume(float value) {
  volume = value;
  ApplyVolume();
}

void AudioSource::setMute(bool value) {
  if (mute == value) return;
  mute = value;
  ApplyVolume();
}

void AudioSource::ApplyVolume() {
  AudioSystem* audio = AudioSystem::Current();
  if (!audio) return;
  for (int ch = 0; ch < AudioSystem::kChannels; ++ch) audio->SetVolume(ch, id(), EffectiveVolume() * audio->Scale(ch));
}

}  // namespace engine
