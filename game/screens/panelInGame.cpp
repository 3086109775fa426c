#include "game/screens/panelInGame.h"

#include "engine/scene/GameObject.h"
#include "game/ads/ADSShowManager.h"
#include "game/ads/AdsManager.h"
#include "game/level/GameManager.h"
#include "game/screens/CanvasManager.h"
#include "game/lang/GameLanguage.h"
#include "game/screens/SwitchScene.h"

namespace kelvora {

ENGINE_COMPONENT(panelInGame);

void panelInGame::Awake() {
  if (btnHome) btnHome->onClick.AddListener([this] { OnBtnHome(); });
}

void panelInGame::Open() {
  const int level = GameManager::ins ? GameManager::ins->level : 0;
  if (txtLevel) txtLevel->setText(GameLanguage::Get("ingame.level") + std::to_string(level + 1));
  gameObject()->SetActive(true);
}

void panelInGame::OnBtnHome() {
  if (AdsManager::Instance && !AdsManager::Instance->isSpamAds && ADSShowManager::ins) ADSShowManager::ins->_countTime = 0;
  if (SwitchScene* switcher = SwitchScene::ins.get()) {
    switcher->LoadScene([] { CanvasManager::OpenHomeOverNewLevel(); });
  }
  gameObject()->SetActive(false);
}

}  // namespace kelvora
