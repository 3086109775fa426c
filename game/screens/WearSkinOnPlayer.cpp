/*
 * Gives a skin to the racer if there is one and to the profile otherwise; just one of the two
 * paths runs, and the second has to save for itself.
 */
#include "game/screens/WearSkinOnPlayer.h"

#include "engine/core/Log.h"

#include "game/level/GameManager.h"
#include "game/profile/DataManager.h"
#include "game/racers/PlayerController.h"

namespace kelvora {

void WearSkinOnPlayer(PlayerSkin skin) {
  GameManager* game = GameManager::ins.get();
  if (auto* player = game ? dynamic_cast<PlayerController*>(game->player.get()) : nullptr) {
    player->WearSkin(skin);
    return;
  }
  DataManager* data = DataManager::ins.get();
  if (!data) return;
  engine::Log::Warning("no player racer to dress; Skin_" + std::to_string(int(skin)) + " goes straight to the profile");
  PlayerData& profile = data->playerData;
  // A skin already owned is not listed twice when it is merely put on again.
  if (!profile.CheckSkinCollected(skin)) profile.skinCollected.push_back(skin);
  profile.skinUsed = skin;
  data->SaveData();
}

}  // namespace kelvora
