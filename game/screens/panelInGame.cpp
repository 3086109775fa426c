/*
 * Drives the race overlay: the level label, the snow bar, the score box and the way home. Update
 * recomputes the snow bar from the player's ball and the crossing of the current stage, keeping no
 * state of its own, while Open and ShowScore are called from outside at their moments of the
 * level.
 */
#include "game/screens/panelInGame.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"

#include "game/ads/ADSShowManager.h"
#include "game/ads/AdsManager.h"
#include "game/crossings/Bridge.h"
#include "game/crossings/Bridge_Normal.h"
#include "game/lang/GameLanguage.h"
#include "game/level/GameManager.h"
#include "game/maps/ConnectorManager.h"
#include "game/racers/CharacterBase.h"
#include "game/screens/CanvasManager.h"
#include "game/screens/SwitchScene.h"
#include "game/ui/CoinFlight.h"

namespace kelvora {

ENGINE_COMPONENT(panelInGame);

void panelInGame::Awake() {
  if (btnHome) btnHome->onClick.AddListener([this] { OnBtnHome(); });
}

void panelInGame::Open() {
  const int level = GameManager::ins ? GameManager::ins->level : 0;
  // The level is counted from 0 but shown from 1.
  if (txtLevel) txtLevel->setText(GameLanguage::Get("ingame.level") + std::to_string(level + 1));
  if (scoreBox) scoreBox->SetActive(false);
  gameObject()->SetActive(true);
}

void panelInGame::Update() {
  engine::GameObject* bar = snowBar.get();
  if (!bar) return;
  GameManager* gm = GameManager::ins.get();
  CharacterBase* player = gm ? gm->player.get() : nullptr;
  ConnectorManager* connectors = ConnectorManager::ins.get();
  Bridge* crossing = player && connectors ? connectors->GetConnector(player->curStage, 0) : nullptr;
  // What the deck still needs: a snow-filled deck counts what is built, a ridden one its price.
  const auto* deck = dynamic_cast<const Bridge_Normal*>(crossing);
  // For a deck with maxScale 10, curScale 4 and ratioConvert 0.5 the need is 6 * 0.5 = 3. It
  // shrinks as the deck is built, while another crossing's price is read straight from maxEnergy.
  const float need = !crossing ? 0
                     : deck    ? std::max(0.0f, deck->maxScale - deck->curScale) * deck->ratioConvert
                               : crossing->maxEnergy;
  // A crossing is found only with a player, so player is not null here. The 0.01 hides the bar for
  // a deck that is all but finished and keeps the division below away from zero.
  const bool show = crossing && need > 0.01f && !player->_isEndGame;
  if (bar->activeSelf() != show) bar->SetActive(show);
  if (!show) return;
  const float share = std::clamp(player->BallSize() / need, 0.0f, 1.0f);
  // The fill grows by its right anchor: a ball of 1.5 against a need of 3 puts it at half the
  // parent's width.
  if (snowFill) snowFill->anchorMax.x = share;
  if (snowFillImage) snowFillImage->color = share >= 1 ? enoughColor : shortColor;
}

void panelInGame::ShowScore(int zone, int coinsWon, int coinsBefore) {
  engine::GameObject* box = scoreBox.get();
  if (!box) return;
  if (txtScore) txtScore->setText(GameLanguage::Get("ingame.score") + std::to_string(zone));
  if (txtGain) txtGain->setText("+" + std::to_string(coinsWon));
  // Starts from the balance before the win, since the flight counts up from there; without a
  // flight the total is written at once below.
  if (txtCoins) txtCoins->setText(std::to_string(coinsBefore));
  box->SetActive(true);
  // An earlier pop still running would go on changing the scale set next.
  engine::Tween::KillAll(box);
  box->transform()->setLocalScale(glm::vec3(0.2f, 0.2f, 1));
  // OutBack overshoots full size a little before it settles.
  engine::Tween::Scale(box->transform(), glm::vec3(1), kPopSeconds).SetEase(engine::Ease::OutBack);
  // The counter steps up as the coins land on it.
  if (CoinFlight* flight = coinFlight.get())
    flight->Fly(coinsBefore, coinsWon);
  else if (txtCoins)
    txtCoins->setText(std::to_string(coinsBefore + coinsWon));
}

void panelInGame::OnBtnHome() {
  if (AdsManager::Instance && !AdsManager::Instance->isSpamAds && ADSShowManager::ins)
    ADSShowManager::ins->_countTime = 0;
  if (SwitchScene* switcher = SwitchScene::ins.get()) {
    // The action captures nothing, so it does not depend on this panel, which is switched off
    // below before the action runs.
    switcher->LoadScene([] { CanvasManager::OpenHomeOverNewLevel(); });
  }
  gameObject()->SetActive(false);
}

}  // namespace kelvora
