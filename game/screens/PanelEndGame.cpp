/*
 * Runs the end of a level from the winner's index to the return home. Setup sends 0 to Win and
 * other values to Lose. Lose shows the banner, flies the camera to the winner, poses it and waits;
 * Win advances the level and may offer a skin. Both paths call CheckAdNotice and finish in
 * ResetGame, which loads the scene through SwitchScene when there is one. The steps of a loss are
 * chained by callbacks, so each one has to start the next.
 */
#include "game/screens/PanelEndGame.h"

#include "engine/core/Log.h"
#include "engine/core/PortableGlm.h"
#include "engine/core/Trace.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"

#include "game/ads/ADSShowManager.h"
#include "game/ads/AdsManager.h"
#include "game/ads/BannerAdManager.h"
#include "game/ads/MediationManager.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/foundation/GameHelper.h"
#include "game/foundation/StoredKeys.h"
#include "game/foundation/Timer.h"
#include "game/level/GameManager.h"
#include "game/profile/DataManager.h"
#include "game/racers/CharacterBase.h"
#include "game/screens/CanvasManager.h"
#include "game/screens/SwitchScene.h"
#include "game/ui/PanelMotion.h"

namespace kelvora {

ENGINE_COMPONENT(PanelEndGame);

void PanelEndGame::Setup(int idWin, CharacterBase* character) {
  // Kept for PoseWinner, which runs only after the camera flight and takes no argument.
  _character = character;
  const int level = GameManager::ins ? GameManager::ins->level : 0;
  engine::Trace::Begin("end").Int("winner", idWin).Int("level", level);
  if (BannerAdManager* banner = BannerAdManager::ins.get()) banner->ShowBanner();
  if (idWin != 0)
    Lose(character);
  else
    Win();
}

void PanelEndGame::Lose(CharacterBase* character) {
  if (character && character->emojiControl) character->emojiControl->ShowEmoji(true, false);
  if (GameManager::ins) GameManager::ins->isGamePlaying = false;
  ShowLossBanner();

  engine::Camera* camera = engine::Camera::main();
  engine::Transform* target = character ? character->transCam.get() : nullptr;
  // Without a flight there is no OnComplete to go on from, so PoseWinner is called directly and
  // the level still ends.
  if (!camera || !target) {
    engine::Log::Warning(std::string("PanelEndGame: ") + (camera ? "the winner has no transCam" : "no main camera") +
                         "; the winner poses at once");
    PoseWinner();
    return;
  }
  engine::Transform* cam = camera->transform();
  // Detached first, so that no parent moves the camera during the flight; the start pose is read
  // after this.
  cam->SetParent(nullptr, true);
  // The camera flies into the winner's camera point, turning as it goes, so it ends up looking
  // at the winner from where the racer's template frames it. It homes in on the point as it is
  // each step: the winner may still take a step or two past the line. Kept rotation would leave
  // the gameplay camera's steep downward look, which from beside a racer sees only the ground.
  const glm::vec3 fromPosition = cam->position();
  const glm::quat fromRotation = cam->rotation();
  engine::Ref<engine::Transform> camRef(cam);
  engine::Ref<engine::Transform> point(target);
  engine::Ref<PanelEndGame> self(this);
  engine::Tween::To([] { return 0.0f; },
                    [camRef, point, fromPosition, fromRotation](float t) {
                      // The tween outlives this call, and the camera or the winner may be
                      // destroyed before it ends. t runs from 0 to 1: at 0.5 the camera is halfway
                      // between its start and where the point is now.
                      if (!camRef || !point) return;
                      camRef->setPosition(glm::mix(fromPosition, point->position(), t));
                      camRef->setRotation(engine::PortableGlm::Slerp(fromRotation, point->rotation(), t));
                    },
                    1.0f, kCameraMoveSeconds)
      .SetTarget(camera->gameObject())
      .OnComplete([self] {
        if (self) self->PoseWinner();
      });
}

void PanelEndGame::PoseWinner() {
  // A winner that is gone loses only its pose; the timer below is still set, so the level moves
  // on.
  if (CharacterBase* winner = _character.get()) {
    winner->SnowballPause();
    if (engine::Animator* anim = winner->anim.get()) {
      anim->transform()->setRotation(engine::EulerToQuat({0, 180, 0}));
      anim->SetInteger("stage", kLossPoseStage);
    }
  }
  // Owned by the level controller, so it dies with the level if the scene goes first.
  engine::Component* owner = GameManager::ins ? static_cast<engine::Component*>(GameManager::ins.get())
                                              : static_cast<engine::Component*>(CanvasManager::ins.get());
  engine::Ref<PanelEndGame> self(this);
  Timer::Schedule(owner, kLossWait, [self] {
    if (!self) return;
    // The notice comes first because ResetGame begins leaving the level.
    self->CheckAdNotice();
    self->ResetGame();
  });
}

void PanelEndGame::ShowLossBanner() {
  CanvasManager* holder = CanvasManager::ins.get();
  engine::GameObject* banner = holder ? holder->lossBanner.get() : nullptr;
  if (!banner) return;
  banner->SetActive(true);
  // A pop still running from an earlier showing would go on writing the scale, so it is stopped
  // before the start size is set. OutBack then carries the banner a little past full size before
  // it settles at 1.
  engine::Tween::KillAll(banner);
  banner->transform()->setLocalScale(glm::vec3(0.3f, 0.3f, 1));
  engine::Tween::Scale(banner->transform(), glm::vec3(1), kBannerPopSeconds).SetEase(engine::Ease::OutBack);
}

void PanelEndGame::HideLossBanner() {
  CanvasManager* holder = CanvasManager::ins.get();
  if (engine::GameObject* banner = holder ? holder->lossBanner.get() : nullptr) {
    engine::Tween::KillAll(banner);
    banner->SetActive(false);
  }
}

void PanelEndGame::Win() {
  GameManager* game = GameManager::ins.get();
  const int played = game ? game->level : StoredKeys::GetInt(StoredKeys::LEVEL);
  if (AnalyticsManager* analytics = AnalyticsManager::Instance.get())
    analytics->LogEvent("win_level_" + GameHelper::ConvetIndex(played + 1), "", 0);
  // Levels count from 0. Winning level 4 logs 5 and stores 5 as the level to play next, both in
  // the live controller and in the stored keys, so the two stay equal.
  const int next = played + 1;
  if (game) game->level = next;
  StoredKeys::SetInt(StoredKeys::LEVEL, next);

  CheckAdNotice();

  DataManager* data = DataManager::ins.get();
  CanvasManager* holder = CanvasManager::ins.get();
  // The offer comes when the new level index is odd: after winning level 0 or 2 (next is 1 or 3),
  // not after level 1. GetSkinNotCollected is asked only once a skin is known to be missing.
  if (next % 2 == 1 && data && !data->playerData.CheckCollectAllSkin() && holder && holder->panelUnlockSkin) {
    engine::Ref<PanelEndGame> self(this);
    holder->panelUnlockSkin->OnShow(
        [self] {
          if (self) self->ResetGame();
        },
        data->playerData.GetSkinNotCollected());
    // Leaving is now up to the callback given to OnShow; falling through would load the scene
    // under the offer.
    return;
  }
  ResetGame();
}

void PanelEndGame::CheckAdNotice() {
  AdsManager* ads = AdsManager::Instance.get();
  if (!ads || ads->isSpamAds) return;
  // Reset before the remaining checks, so the count restarts even when no notice is opened.
  if (ADSShowManager::ins) ADSShowManager::ins->_countTime = 0;
  MediationManager* mediation = MediationManager::ins.get();
  if (!mediation || !mediation->IsLoadedInterstitial()) return;
  // The notice may open slightly ahead of the interstitial interval: if the lead were 5 and
  // INTER_TIME 30, it would open from a _timeInter of 25 on.
  if (ads->_timeInter + kAdNoticeLead < float(StoredKeys::GetInt(StoredKeys::INTER_TIME))) return;
  if (CanvasManager* holder = CanvasManager::ins.get(); holder && holder->panelAdsPopup)
    PanelMotion::Open(holder->panelAdsPopup.get());
}

// With a SwitchScene the change home is handed over as its callback; without one it is made at
// once, so the level is left either way.
void PanelEndGame::ResetGame() {
  if (SwitchScene* switcher = SwitchScene::ins.get())
    switcher->LoadScene([] { CanvasManager::OpenHomeOverNewLevel(); });
  else
    CanvasManager::OpenHomeOverNewLevel();
}

}  // namespace kelvora
