#include "game/profile/ProgressMerge.h"

#include <algorithm>
#include <climits>

#include "engine/core/Log.h"
#include "game/profile/StoredKeys.h"

namespace kelvora {

int ProgressMerge::Levels(int stored, int session) { return std::max(stored, session); }

PlayerData ProgressMerge::Profiles(const PlayerData& stored, const PlayerData& session, const PlayerData& start) {
  PlayerData merged = stored;
  const int64_t gained = int64_t(session.coinCollected) - int64_t(start.coinCollected);
  merged.coinCollected = int32_t(std::clamp<int64_t>(int64_t(stored.coinCollected) + gained, INT_MIN, INT_MAX));
  for (PlayerSkin skin : session.skinCollected)
    if (!merged.CheckSkinCollected(skin)) merged.skinCollected.push_back(skin);
  if (session.skinUsed != start.skinUsed) merged.skinUsed = session.skinUsed;
  return merged;
}

void ProgressMerge::Install(const PlayerData& start) {
  StoredKeys::SetIntMerge(StoredKeys::LEVEL, Levels);
  StoredKeys::SetTextMerge(StoredKeys::PLAYER_DATA, [start](const std::string& stored, const std::string& session) {
    PlayerData storedProfile, sessionProfile;
    if (!PlayerData::FromJson(stored, storedProfile).ok) {
      // Nothing of it can be read; the run's profile stands.
      engine::Log::Warning("stored profile \"PlayerData\" cannot be read to join this run's; this run's is kept");
      return session;
    }
    if (!PlayerData::FromJson(session, sessionProfile).ok) return stored;
    std::string merged;
    Profiles(storedProfile, sessionProfile, start).WriteJson(merged);
    return merged;
  });
}

}  // namespace kelvora
