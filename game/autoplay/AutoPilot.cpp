#include "game/autoplay/AutoPilot.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"

#include "game/level/GameManager.h"
#include "game/profile/DataManager.h"
#include "game/racers/CharacterBase.h"
#include "game/racers/ScoreWin.h"
#include "game/screens/CanvasManager.h"

namespace kelvora {

namespace {
// The controls the pilot taps, by object path from the screen holder's canvas.
constexpr const char* kStartButton = "Canvas/PanelHome/BtnStart";
// The privacy form of window mode: a person playing answers it before anything else.
constexpr const char* kConsentAcceptButton = "Canvas/PanelConsent/Box/BtnAccept";
// The end-of-level skin offer's decline button: a skin for watching an ad is no use to the pilot.
constexpr const char* kDeclineSkinButton = "Canvas/PanelUnlockSkin/Box/BtnNoThanks";
// The booster pad's question during the race: the pilot takes the booster, as it always took
// the pads it ran over.
constexpr const char* kBoosterYesButton = "Canvas/PanelIngame/BoosterOffer/Box/BtnYes";
// Real seconds a person takes to read a question before answering it.
constexpr double kReadSeconds = 0.8;
// A person waits this long (real seconds) to see a tap take before tapping again.
constexpr double kTapCooldown = 1.0;
}  // namespace

AutoPilot::AutoPilot(engine::Runtime& runtime, Options options, ResultCallback onLevelEnded)
    : _runtime(runtime),
      _options(options),
      _onLevelEnded(std::move(onLevelEnded)),
      _steering(runtime.config().seed ^ 0x9E3779B97F4A7C15ull) {}

AutoPilot::~AutoPilot() = default;

AutoPilot& AutoPilot::Install(engine::Runtime& runtime, Options options, ResultCallback onLevelEnded) {
  auto pilot = std::make_unique<AutoPilot>(runtime, options, std::move(onLevelEnded));
  AutoPilot& ref = *pilot;
  runtime.AddModule(std::move(pilot));
  return ref;
}

void AutoPilot::OnPhase(engine::FramePhase phase, engine::Runtime& runtime) {
  // Before Input applies its queue: what the finger does now is seen this frame.
  if (phase == engine::FramePhase::GatherInput) Tick(runtime);
}

bool AutoPilot::TapWhenShown(const char* path, double now) {
  if (now - _lastTapAt < kTapCooldown) return false;
  glm::vec2 at;
  if (!engine::UiSystem::TapPoint(path, at)) return false;
  if (!_finger.Tap(at)) return false;
  _lastTapAt = now;
  return true;
}

bool AutoPilot::ReadDecision(LevelResult& out) const {
  GameManager* gm = _level.get();
  if (!gm) return false;
  CharacterBase* player = gm->player.get();
  // A bot at the finish ends the level at once; several in one frame: the first lane.
  int winner = -1;
  for (const engine::Ref<CharacterBase>& ref : _bots)
    if (const CharacterBase* r = ref.get(); r && r->_isEndGame && (winner < 0 || r->idCharacter < winner))
      winner = r->idCharacter;
  if (winner >= 0) {
    out.win = false;
    out.winner = winner;
    out.score = 0;
    return true;
  }
  // The player's win shows once the kick has been scored and the in-race overlay gives way to
  // the end of the level.
  CanvasManager* screens = CanvasManager::ins.get();
  const bool overlayGone = screens && screens->panelIngame && !screens->panelIngame->gameObject()->activeSelf();
  if (player && player->_isEndGame && overlayGone && !gm->isGamePlaying && player->_kickCarrier) {
    out.win = true;
    out.winner = 0;
    out.score = ScoreWin::score;
    return true;
  }
  return false;
}

void AutoPilot::GiveUp(engine::Runtime& runtime, const std::string& why) {
  engine::Log::Error("autoplay: " + why + "; giving up");
  _failed = true;
  _failure = why;
  _finger.Release();
  _phase = Phase::Decided;
  runtime.Quit();
}

void AutoPilot::Tick(engine::Runtime& runtime) {
  if (_failed || runtime.quitRequested()) return;
  const double now = runtime.time().time;
  const double real = runtime.time().unscaledTime;
  TapWhenShown(kConsentAcceptButton, real);

  GameManager* gm = GameManager::ins.get();
  if (gm && gm != _level.get()) {
    // A new level run: a fresh scene.
    _level = gm;
    _phase = Phase::WaitingForLevel;
    _steering.Reset();
    _finger.Release();
  }
  if (_phase != Phase::Racing && real - _waitingSince > _options.maxWaitSeconds) {
    GiveUp(runtime, "no level to play within " + std::to_string(int(_options.maxWaitSeconds)) +
                        " s (is the network reachable?)");
    return;
  }
  if (!gm) {
    _finger.Release();
    return;
  }

  switch (_phase) {
    case Phase::WaitingForLevel:
      if (gm->isSetupDone) {
        _phase = Phase::Ready;
        _readySince = now;
      }
      break;
    case Phase::Ready:
      if (gm->isGamePlaying) {
        _phase = Phase::Racing;
        _raceStartTime = now;
        _raceStartFrame = runtime.time().frameCount;
        _raceLevel = gm->level;
        // The racers of this level, looked up once: every racer but the player is a bot.
        _bots.clear();
        std::vector<CharacterBase*> racers;
        runtime.world().FindObjectsOfType<CharacterBase>(racers);
        for (CharacterBase* r : racers)
          if (r != gm->player.get()) _bots.emplace_back(r);
      } else if (now - _readySince >= _options.startDelay) {
        TapWhenShown(kStartButton, real);
      }
      break;
    case Phase::Racing: {
      glm::vec2 at;
      if (engine::UiSystem::TapPoint(kBoosterYesButton, at)) {
        // The race stands still under the question: the thumb leaves the stick, and the
        // answer comes once the question has been read.
        _finger.Release();
        if (_askedSince < 0) _askedSince = real;
        if (real - _askedSince >= kReadSeconds) TapWhenShown(kBoosterYesButton, real);
        break;
      }
      _askedSince = -1;
      if (engine::Time::timeScale() == 0) {
        // The game stands still (an ad over the race): nothing to steer. A thumb left down
        // would be pressing the ad, not the stick, when the race comes back.
        _finger.Release();
        break;
      }
      glm::vec2 direction(0);
      if (_steering.Decide(runtime.time().deltaTime, direction))
        _finger.Hold(direction);
      else
        _finger.Release();
      LevelResult result;
      if (ReadDecision(result)) {
        _finger.Release();
        result.level = _raceLevel;
        result.game_seconds = now - _raceStartTime;
        result.frames = runtime.time().frameCount - _raceStartFrame;
        if (DataManager* data = DataManager::ins.get()) result.coins = data->playerData.coinCollected;
        _phase = Phase::Decided;
        _waitingSince = real;
        ++_levelsEnded;
        if (_onLevelEnded) _onLevelEnded(result);
        if (_options.levels > 0 && _levelsEnded >= _options.levels) runtime.Quit();
      } else if (now - _raceStartTime > _options.maxRaceSeconds) {
        GiveUp(runtime, "level index " + std::to_string(_raceLevel) + " was not decided within " +
                            std::to_string(int(_options.maxRaceSeconds)) + " s of game time");
      }
      break;
    }
    case Phase::Decided:
      // The end of the level reloads the main scene by itself; the offer is declined on the way.
      TapWhenShown(kDeclineSkinButton, real);
      break;
  }
  if (_phase == Phase::Racing) _waitingSince = real;
}

}  // namespace kelvora
