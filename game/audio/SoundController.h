#pragma once
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

#include "game/audio/SoundInfor.h"

namespace kelvora {

// The game's audio switchboard: three channels (music, one-shot effects, a looping effect), the
// player's sound, music and vibration settings with their stored keys, and the named effects
// that gameplay asks for. The first controller lives for the whole application; a later one
// (a second Loading scene) removes its own object.
//
// The settings are read once, on the first frame, and written at every change; a stored value
// other than 1 means off. Every play call is silent while its setting is off.
class SoundController : public engine::Component {
 public:
  // The first instance created.
  static inline engine::Ref<SoundController> ins;
  // The music clip last asked for.
  static inline std::string CurrentBgClip;

  bool OnSound = true;      // effects on
  bool OnMusic = true;      // music on
  bool OnVibration = true;  // vibration on

  // Added to the object at creation, in this order.
  engine::Ref<engine::AudioSource> BackgroundSound;
  engine::Ref<engine::AudioSource> SoundOne;
  engine::Ref<engine::AudioSource> SoundLoop;

  // The running pay-snow routine; empty when none runs.
  engine::RoutineHandle i_Hyu;

  SoundInfor hit;    // a racer knocked down
  SoundInfor win;    // the result of the finish kick
  SoundInfor hyu;    // the player's ball paying snow
  SoundInfor click;  // a button of the screens

  static void reflect(engine::Reflector& r) {
    r.field("OnSound", &SoundController::OnSound)
        .field("OnMusic", &SoundController::OnMusic)
        .field("OnVibration", &SoundController::OnVibration)
        .field("hit", &SoundController::hit)
        .field("win", &SoundController::win)
        .field("hyu", &SoundController::hyu)
        .field("click", &SoundController::click);
  }

  void Awake() override;
  void Start() override;

  // Plays the effect once on the one-shot channel (nothing when it has no clip).
  static void PlaySoundOneShot(const SoundInfor& infor);
  // Starts the effect looping on the loop channel and returns that channel; null when the
  // effect has no clip (or there is no controller).
  static engine::AudioSource* PlaySoundLoop(const SoundInfor& infor);
  // Stops the one-shot channel.
  static void StopSound();
  static void PlayBackgroundSound(const std::string& clip, float volume, bool loop);
  // Without an effect only sets the music channel's volume to 1.
  static void PlayBackgroundSound(const SoundInfor* infor, bool loop);
  // Music channel silent and paused / at volume 1 and playing.
  static void StopBackgroundSound();
  static void ResumeBackgroundSound();
  static void StopAll();

  // When sound is on: `clip` at `volume` on the one-shot channel. Overlapping one-shots mix, and
  // the channel's volume (the last one asked for) applies to all of them.
  void PlaySoundOneShot(const std::string& clip, float volume);
  void PlaySoundLoop(const std::string& clip, float volume);
  // When music is on: restarts the music channel with CurrentBgClip (the clip argument is not
  // used; the static callers set CurrentBgClip first).
  void PlayBg(const std::string& clip, float volume, bool loop);

  // The switches: each flips its setting and stores it.
  void ChangeSound();
  void ChangeMusic();
  void ChangeVibration();
  // Sets a switch from a volume: on unless it is 0. Music is silenced at 0 but not resumed.
  void ReloadSound(float volume);
  void ReloadMusic(float volume);

  void Sound_Hit();
  // The pay-snow sound and a light vibration, at most once every 0.3 s of game time.
  void Sound_MoveBridge();
  // A button press.
  void UI_Click();
  void PlayBgSound() {}

 private:
  engine::Routine ie_Hyu();
};

}  // namespace kelvora
