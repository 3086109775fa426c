/*
 * Copies the ad's availability into the button on each update, so the button follows a lost
 * connection or a newly loaded ad without being told.
 */
#include "game/screens/RewardedAdButton.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

#include "game/ads/AdsManager.h"
#include "game/network/NetworkState.h"

namespace kelvora {

ENGINE_COMPONENT(RewardedAdButton);

bool RewardedAdButton::RewardAvailable() {
  AdsManager* ads = AdsManager::Instance.get();
  return ads && NetworkState::IsReachable() && ads->IsRewardReady();
}

void RewardedAdButton::Update() {
  if (auto* button = GetComponent<engine::Button>()) button->interactable = RewardAvailable();
}

}  // namespace kelvora
