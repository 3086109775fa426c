/*
 * Routes effects and music to audio sources on one persistent object, with playback gated by
 * settings read from stored keys. Awake claims the static instance and builds the sources; Start
 * then loads the settings and warms the effect clips. The static calls check that instance and
 * forward to instance methods, which test the setting and the source before they touch playback.
 * Turning music off also mutes and pauses its channel.
 */
#include "game/audio/SoundController.h"

#include "engine/audio/AudioSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include "game/audio/VibrationsManager.h"
#include "game/foundation/StoredKeys.h"
#include "game/foundation/Yielders.h"

namespace kelvora {

ENGINE_COMPONENT(SoundController);

namespace {
constexpr float kHyuRepeatSeconds = 0.3f;

// Each call adds a separate source, so clip, volume and loop state set on one channel leave the
// others alone.
engine::AudioSource* AddChannel(engine::GameObject* go, engine::AudioChannel kind) {
  auto* source = go->AddComponent<engine::AudioSource>();
  source->channel = kind;
  return source;
}
}  // namespace

void SoundController::Awake() {
  engine::GameObject* go = gameObject();
  if (ins) {
    // The first controller keeps playing; a second Loading scene's copy goes away.
    go->world().Destroy(go);
    // Without this return the copy would take over ins and add channels to an object already
    // handed over for destruction.
    return;
  }
  ins = this;
  go->world().DontDestroyOnLoad(go);
  BackgroundSound = AddChannel(go, engine::AudioChannel::Music);
  SoundOne = AddChannel(go, engine::AudioChannel::OneShot);
  SoundLoop = AddChannel(go, engine::AudioChannel::Loop);
}

void SoundController::Start() {
  // These reads replace whatever the flags held from their defaults or reflected values, so the
  // stored keys win.
  OnSound = StoredKeys::GetFlag(StoredKeys::SOUND);
  OnMusic = StoredKeys::GetFlag(StoredKeys::MUSIC);
  OnVibration = StoredKeys::GetFlag(StoredKeys::VIBRATION);
  // The effects' clips are read now, on the loading screen, rather than on their first play in
  // a race (reading one is a file read and a decode).
  if (engine::AudioSystem* audio = engine::AudioSystem::Current())
    for (const SoundInfor* effect : {&hit, &win, &hyu, &click})
      if (!effect->Clip.empty()) audio->Clip(effect->Clip);
}

// ---------------------------------------------------------------- static faces

void SoundController::PlaySoundOneShot(const SoundInfor& infor) {
  if (infor.Clip.empty() || !ins) return;
  ins->PlaySoundOneShot(infor.Clip, infor.Volume);
}

engine::AudioSource* SoundController::PlaySoundLoop(const SoundInfor& infor) {
  if (infor.Clip.empty() || !ins) return nullptr;
  ins->PlaySoundLoop(infor.Clip, infor.Volume);
  // The channel comes back even when sound is off and nothing was started, so a non-null result
  // does not prove that a loop is playing.
  return ins->SoundLoop.get();
}

void SoundController::StopSound() {
  if (ins && ins->SoundOne) ins->SoundOne->Stop();
}

void SoundController::PlayBackgroundSound(const std::string& clip, float volume, bool loop) {
  // Recorded before the instance check because PlayBg takes its clip from here; the name is kept
  // even with no controller or with music off.
  CurrentBgClip = clip;
  if (ins) ins->PlayBg(clip, volume, loop);
}

void SoundController::PlayBackgroundSound(const SoundInfor* infor, bool loop) {
  if (!ins) return;
  if (!infor) {
    if (ins->BackgroundSound) ins->BackgroundSound->setVolume(1);
    return;
  }
  CurrentBgClip = infor->Clip;
  ins->PlayBg(infor->Clip, ins->OnMusic ? infor->Volume : 0.0f, loop);
}

void SoundController::StopBackgroundSound() {
  if (!ins || !ins->BackgroundSound) return;
  ins->BackgroundSound->setVolume(0);
  ins->BackgroundSound->Pause();
}

void SoundController::ResumeBackgroundSound() {
  if (!ins || !ins->BackgroundSound) return;
  // The volume given to PlayBg is not remembered: music started at 0.4 and then stopped comes back
  // at 1.
  ins->BackgroundSound->setVolume(1);
  ins->BackgroundSound->Play();
}

void SoundController::StopAll() {
  StopBackgroundSound();
  StopSound();
}

// ---------------------------------------------------------------- channels

void SoundController::PlaySoundOneShot(const std::string& clip, float volume) {
  if (!OnSound || !SoundOne) return;
  SoundOne->setVolume(volume);
  SoundOne->PlayOneShot(clip);
}

void SoundController::PlaySoundLoop(const std::string& clip, float volume) {
  if (!OnSound || !SoundLoop) return;
  // One source serves every loop, so a new request replaces the clip and volume of the previous
  // one.
  SoundLoop->setClip(clip);
  SoundLoop->setVolume(volume);
  SoundLoop->setLoop(true);
  SoundLoop->Play();
}

void SoundController::PlayBg(const std::string& clip, float volume, bool loop) {
  if (!OnMusic || !BackgroundSound) return;
  BackgroundSound->Stop();
  BackgroundSound->setClip(CurrentBgClip);
  BackgroundSound->setVolume(volume);
  BackgroundSound->setLoop(loop);
  BackgroundSound->Play();
}

// ---------------------------------------------------------------- switches

void SoundController::ChangeSound() {
  // Only later play calls see the new value; this switch does not touch the channels.
  OnSound = !OnSound;
  StoredKeys::SetFlag(StoredKeys::SOUND, OnSound);
}

void SoundController::ChangeMusic() {
  const bool wasOn = OnMusic;
  OnMusic = !OnMusic;
  if (wasOn)
    StopBackgroundSound();
  else
    ResumeBackgroundSound();
  StoredKeys::SetFlag(StoredKeys::MUSIC, OnMusic);
}

void SoundController::ChangeVibration() {
  OnVibration = !OnVibration;
  StoredKeys::SetFlag(StoredKeys::VIBRATION, OnVibration);
}

void SoundController::ReloadSound(float volume) {
  // Any non-zero volume counts as on, so 0.01 stores true; the level itself is not kept.
  OnSound = volume != 0;
  StoredKeys::SetFlag(StoredKeys::SOUND, OnSound);
}

void SoundController::ReloadMusic(float volume) {
  if (volume != 0) {
    OnMusic = true;
    StoredKeys::SetFlag(StoredKeys::MUSIC, true);
    return;
  }
  OnMusic = false;
  StopBackgroundSound();
  StoredKeys::SetFlag(StoredKeys::MUSIC, false);
}

// ---------------------------------------------------------------- named effects

void SoundController::Sound_Hit() { PlaySoundOneShot(hit); }

void SoundController::Sound_MoveBridge() {
  // A held handle means the repeat interval is still running, so calls made 0.1 s and 0.2 s after
  // a start are dropped rather than queued.
  if (i_Hyu) return;
  i_Hyu = StartRoutine(ie_Hyu());
}

engine::Routine SoundController::ie_Hyu() {
  PlaySoundOneShot(hyu);
  // Sound and vibration check their own settings, so either still happens with the other switched
  // off.
  if (VibrationsManager* vibration = VibrationsManager::instance.get()) vibration->TriggerLightImpact();
  co_await Yielders::Get(kHyuRepeatSeconds);
  // Clearing the handle last reopens the gate in Sound_MoveBridge; if it stayed set, the effect
  // would play only once.
  i_Hyu = {};
}

void SoundController::UI_Click() { PlaySoundOneShot(click); }

}  // namespace kelvora
