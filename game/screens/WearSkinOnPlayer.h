#pragma once
#include "game/profile/PlayerSkin.h"

namespace kelvora {

// Every unlock and every change of skin goes through the player racer's WearSkin, which adds the
// skin to the profile, wears it, changes the racer's model and saves. With no player racer in
// the level (a level still loading) the profile gets the same change and is saved, so a skin
// that was paid for is never lost; the racer dresses in it when it starts.
void WearSkinOnPlayer(PlayerSkin skin);

}  // namespace kelvora
