#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/Reflect.h"

#include "game/profile/PlayerSkin.h"

namespace kelvora {

// The player's profile: coin balance, the skin worn and the skins owned. Owned by DataManager,
// which stores it under "PlayerData" in the settings store in the form of ToJson.
struct PlayerData {
  // Coin balance; may go below zero (no lower bound applies).
  int32_t coinCollected = 0;
  PlayerSkin skinUsed = PlayerSkin::Skin_0;
  // Owned skins in the order they were acquired, each at most once; never empty once loaded.
  std::vector<PlayerSkin> skinCollected;

  static void reflect(engine::Reflector& r) {
    r.field("coinCollected", &PlayerData::coinCollected);
    r.field("skinUsed", &PlayerData::skinUsed);
    r.field("skinCollected", &PlayerData::skinCollected);
  }

  // Adds gem (negative to pay) to the balance, writes the trace's `coins` record and saves the
  // profile at once. The balance stays within 32 bits: a sum beyond is held at the limit.
  void AddGem(int gem);

  // The owned list itself.
  std::vector<PlayerSkin>& GetListSkinCollected() { return skinCollected; }
  bool CheckSkinCollected(PlayerSkin id) const;
  // Owned count equals the registry's row count (a count test, not a set test).
  bool CheckCollectAllSkin() const;
  // Ids of the registry, in its order, that are not owned.
  std::vector<PlayerSkin> GetListSkinNotCollected() const;
  // One of those, drawn uniformly with the engine's generator; Skin_0 when every skin is owned.
  PlayerSkin GetSkinNotCollected() const;

  // The stored form: {"coinCollected":120,"skinUsed":2,"skinCollected":[0,2]}, these members in
  // this order, no white space.
  std::string ToJson() const;
  // The same text into `out`, replacing what it held: a caller that keeps `out` saves the
  // profile (a coin collected mid-race) without allocating once it has grown.
  void WriteJson(std::string& out) const;

  // Reading the stored form back.
  struct ReadResult {
    bool ok = false;                    // false: the text cannot be used at all (see error)
    std::string error;                  // what was wrong, naming the member
    std::vector<std::string> warnings;  // read, but something was dropped or filled in
  };
  // The game writes well under a hundred bytes; a stored text beyond this is not a profile.
  static constexpr size_t kMaxStoredBytes = size_t(1) << 20;
  // Fills `out` from text; a member missing from the text, or one that cannot be used (wrong
  // type, out of range, nested too deep), takes its new-profile value with a warning naming it.
  // Only a text that is not a JSON object at all fails; then `out` is left as it was.
  static ReadResult FromJson(std::string_view text, PlayerData& out);

  bool operator==(const PlayerData&) const = default;
};

}  // namespace kelvora
