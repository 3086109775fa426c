#pragma once
#include <functional>
#include <string>

#include "game/profile/PlayerData.h"

namespace kelvora {

// How a run that could not read the settings store at its start joins what the store holds,
// once the store can be read. Such a run began from a new profile at level 1; what it earned
// is added to the stored progress, so a stored level or balance never goes down unless the
// player spent coins in the run.
class ProgressMerge {
 public:
  // The higher of the two levels: the run replayed early levels the store had passed already.
  static int Levels(int stored, int session);
  // Coins: the stored balance plus what the run gained over `start` (less, if it spent more
  // than it gained). Skins: the stored ones in their order, then those the run added. Worn:
  // the run's choice if it made one, else the stored one.
  static PlayerData Profiles(const PlayerData& stored, const PlayerData& session, const PlayerData& start);

  // Sets the rules for "Level" and "PlayerData" on the store; `start` is the profile the run
  // began from. A stored profile that cannot be read is handed to keepUnreadable before the
  // run's profile takes its place.
  static void Install(const PlayerData& start, std::function<void(const std::string&)> keepUnreadable);
};

}  // namespace kelvora
