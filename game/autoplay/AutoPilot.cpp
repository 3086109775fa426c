#include "game/autoplay/AutoPilot.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiSystem.h"
#include "game/level/GameManager.h"
#include "game/profile/DataManager.h"
#include "game/racers/CharacterBase.h"
#include "game/racers/PlayerController.h"
#include "game/racers/ScoreWin.h"
#include "game/screens/CanvasManager.h"
#include "game/support/Const.h"

namespace kelvora {

namespace {
// The home screen's start button, by object path from the screen holder's canvas.
constexpr const char* kStartButton = "Canvas/PanelHome/BtnStart";
// The privacy form of window mode: a person playing answers it before anything else.
constexpr const char* kConsentAcceptButton = "Canvas/PanelConsent/Box/BtnAccept";
// The end-of-level skin offer's decline button: a skin for watching an ad is no use to the pilot.
constexpr const char* kDeclineSkinButton = "Canvas/PanelUnlockSkin/Box/BtnNoThanks";
// Where the pilot's finger rests on the stick, and how far it pushes (the stick's full reach).
constexpr glm::vec2 kStickOrigin{540, 1500};
// Seconds after a decision before the pilot leaves the level itself, when no screen did.
constexpr double kLeaveLevelAfter = 12;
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
  if (phase == engine::FramePhase::PollInput) Tick(runtime);
}

void AutoPilot::EnsureJoystick(engine::Runtime& runtime) {
  engine::World& world = runtime.world();
  if (world.FindObjectOfType<engine::Joystick>(true)) return;
  // The level has no on-screen stick yet: give the player one to look for, as a phone's screen
  // would. Keys stay off so only the pilot's finger moves it.
  engine::GameObject* go = world.CreateObject("AutoPilotStick");
  auto* stick = go->AddComponent<engine::Joystick>();
  stick->keyboard = false;
}

void AutoPilot::HoldStick(bool held, glm::vec2 direction) {
  engine::Joystick* stick = _stick.get();
  if (!stick) {
    _dragging = false;
    return;
  }
  if (!held) {
    if (_dragging) stick->EndDrag();
    _dragging = false;
    return;
  }
  if (!_dragging || !stick->isDragging()) stick->BeginDrag(kStickOrigin, 1);
  _dragging = true;
  // Screen y runs down; the stick's vertical axis is up.
  stick->Drag(kStickOrigin + glm::vec2(direction.x, -direction.y) * stick->radius);
}

void AutoPilot::PressStart(GameManager& gm) {
  // The home screen's start button once the screens have one; a person presses it.
  if (engine::UiSystem::FindButton(kStartButton)) {
    engine::UiSystem::Click(kStartButton);
    return;
  }
  gm.StartGame();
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

void AutoPilot::ContinueAfterLevel(engine::Runtime& runtime) {
  // The end of the level reloads the main scene by itself; should nothing do so, leave it the
  // way the overlay's home button would.
  runtime.world().LoadScene(Const::SCENE_MAIN);
}

void AutoPilot::Tick(engine::Runtime& runtime) {
  const double now = runtime.time().time;
  if (engine::UiSystem::FindButton(kConsentAcceptButton)) engine::UiSystem::Click(kConsentAcceptButton);
  GameManager* gm = GameManager::ins.get();
  if (gm && gm != _level.get()) {
    // A new level run: a fresh scene.
    _level = gm;
    _phase = Phase::WaitingForLevel;
    _steering.Reset();
    _stick.reset();
    _dragging = false;
    EnsureJoystick(runtime);
  }
  if (!gm) {
    HoldStick(false, {});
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
        PressStart(*gm);
      }
      break;
    case Phase::Racing: {
      if (!_stick) {
        if (auto* player = dynamic_cast<PlayerController*>(gm->player.get())) _stick = player->joystick;
      }
      glm::vec2 direction(0);
      const bool held = _steering.Decide(runtime.time().deltaTime, direction);
      HoldStick(held, direction);
      LevelResult result;
      if (ReadDecision(result)) {
        HoldStick(false, {});
        result.level = _raceLevel;
        result.game_seconds = now - _raceStartTime;
        result.frames = runtime.time().frameCount - _raceStartFrame;
        if (DataManager* data = DataManager::ins.get()) result.coins = data->playerData.coinCollected;
        _phase = Phase::Decided;
        _decidedAt = now;
        ++_levelsEnded;
        if (_onLevelEnded) _onLevelEnded(result);
        if (_options.levels > 0 && _levelsEnded >= _options.levels) runtime.Quit();
      } else if (now - _raceStartTime > _options.maxRaceSeconds) {
        engine::Log::Error("autoplay: level index " + std::to_string(_raceLevel) + " was not decided within " +
                           std::to_string(int(_options.maxRaceSeconds)) + " s of game time; giving up");
        _failed = true;
        HoldStick(false, {});
        runtime.Quit();
        _phase = Phase::Decided;
      }
      break;
    }
    case Phase::Decided:
      if (engine::UiSystem::FindButton(kDeclineSkinButton)) engine::UiSystem::Click(kDeclineSkinButton);
      if (now - _decidedAt > kLeaveLevelAfter && !runtime.quitRequested()) {
        _decidedAt = now;
        ContinueAfterLevel(runtime);
      }
      break;
  }
}

}  // namespace kelvora
