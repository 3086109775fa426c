/*
 * Joins the progress of a run with the progress found in the store. Install registers one rule for
 * the level and one for the profile text; the profile rule parses both texts, merges them member
 * by member and returns new text to be stored.
 */
#include "game/profile/ProgressMerge.h"

#include <algorithm>
#include <climits>

#include "game/foundation/StoredKeys.h"

namespace kelvora {

// Passed to the store as a plain function, so it depends on nothing but its two arguments.
int ProgressMerge::Levels(int stored, int session) { return std::max(stored, session); }

PlayerData ProgressMerge::Profiles(const PlayerData& stored, const PlayerData& session, const PlayerData& start) {
  PlayerData merged = stored;
  // Only the difference from the start counts: stored 500, start 0 and session 120 give 620, while
  // a session at -30 gives 470.
  const int64_t gained = int64_t(session.coinCollected) - int64_t(start.coinCollected);
  merged.coinCollected = int32_t(std::clamp<int64_t>(int64_t(stored.coinCollected) + gained, INT_MIN, INT_MAX));
  for (PlayerSkin skin : session.skinCollected)
    if (!merged.CheckSkinCollected(skin)) merged.skinCollected.push_back(skin);
  // A worn skin equal to the starting one counts as no choice, so a stored Skin_2 survives a run
  // that stayed on Skin_0.
  if (session.skinUsed != start.skinUsed) merged.skinUsed = session.skinUsed;
  return merged;
}

void ProgressMerge::Install(const PlayerData& start, std::function<void(const std::string&)> keepUnreadable) {
  StoredKeys::SetIntMerge(StoredKeys::LEVEL, Levels);
  // The rule captures `start` and the callback by value, so it does not depend on the caller's
  // objects outliving Install.
  StoredKeys::SetTextMerge(StoredKeys::PLAYER_DATA,
                           [start, keepUnreadable](const std::string& stored, const std::string& session) {
                             PlayerData storedProfile, sessionProfile;
                             if (!PlayerData::FromJson(stored, storedProfile).ok) {
                               // Nothing of it can be read: it is kept aside, and the run's profile stands.
                               if (keepUnreadable) keepUnreadable(stored);
                               return session;
                             }
                             if (!PlayerData::FromJson(session, sessionProfile).ok) return stored;
                             std::string merged;
                             Profiles(storedProfile, sessionProfile, start).WriteJson(merged);
                             return merged;
                           });
}

}  // namespace kelvora
