/*
 * Keeps the player's balance and skin ownership, and converts the profile to and from its stored
 * JSON text. Changes to the balance go straight on to a save through the DataManager singleton,
 * and the questions about skins still to be won compare the owned list with the registry reached
 * through that same singleton. Either may be absent, and the code then carries on with a warning
 * or an empty result. Reading is forgiving member by member, so one spoiled value does not cost
 * the player the rest.
 */
#include "game/profile/PlayerData.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SafeJson.h"
#include "engine/core/Trace.h"

#include "game/profile/DataManager.h"
#include "game/profile/SkinRegister.h"

namespace kelvora {
namespace {
// Null both when no DataManager exists and when it has no registry set, so callers need a single
// test.
const SkinRegister* Registry() {
  DataManager* dm = DataManager::ins.get();
  return dm ? dm->skinRegister.get() : nullptr;
}

std::string Describe(const nlohmann::json& v) { return engine::SafeJson::Describe(v, 40); }

// Accepts whole numbers only; 5.0 is refused because it parses as a floating-point number. On
// failure `out` is untouched, which is how FromJson keeps a member's default.
bool ReadInt32(const nlohmann::json& v, int32_t& out) {
  // The unsigned test has to come first, since is_number_integer is also true for unsigned values.
  // A number above the int64 range would wrap when fetched as signed and could then pass the range
  // check.
  if (v.is_number_unsigned()) {
    if (v.get<uint64_t>() > uint64_t(std::numeric_limits<int32_t>::max())) return false;
  } else if (v.is_number_integer()) {
    const int64_t value = v.get<int64_t>();
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return false;
  } else {
    return false;
  }
  out = int32_t(v.get<int64_t>());
  return true;
}

// A skin value as the profile stores it: an integer 0..7.
bool ReadSkin(const nlohmann::json& v, PlayerSkin& out) {
  int32_t value;
  if (!ReadInt32(v, value) || value < 0 || value >= kPlayerSkinCount) return false;
  out = PlayerSkin(value);
  return true;
}
}  // namespace

void PlayerData::AddGem(int gem) {
  // Summed in 64 bits because the 32-bit addition could overflow, which is undefined for signed
  // integers. With 2147483000 held and 1000 added, the sum 2147484000 is held at 2147483647.
  const int64_t sum = int64_t(coinCollected) + gem;
  const int64_t held =
      std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  if (held != sum)
    engine::Log::Warning("PlayerData.AddGem: the balance would leave 32 bits; held at " + std::to_string(held));
  const int32_t before = coinCollected;
  coinCollected = int32_t(held);
  // The trace gets the change that really took effect, 647 in a case like 2147483000 plus 1000,
  // and nothing when the balance did not move. The save below happens either way.
  if (coinCollected != before)
    if (auto r = engine::Trace::Begin("coins"))
      r.Int("delta", int64_t(coinCollected) - before).Int("total", coinCollected);
  if (DataManager* dm = DataManager::ins.get())
    dm->SaveData();
  else
    engine::Log::Warning("PlayerData.AddGem: no DataManager, the profile is not saved");
}

bool PlayerData::CheckSkinCollected(PlayerSkin id) const {
  return std::find(skinCollected.begin(), skinCollected.end(), id) != skinCollected.end();
}

bool PlayerData::CheckCollectAllSkin() const {
  const SkinRegister* reg = Registry();
  return skinCollected.size() == (reg ? reg->listSkin.size() : 0);
}

std::vector<PlayerSkin> PlayerData::GetListSkinNotCollected() const {
  std::vector<PlayerSkin> out;
  // Without a registry the list stays empty, which GetSkinNotCollected answers with Skin_0.
  if (const SkinRegister* reg = Registry())
    for (const SkinInfo& info : reg->listSkin)
      if (!CheckSkinCollected(info.id)) out.push_back(info.id);
  return out;
}

PlayerSkin PlayerData::GetSkinNotCollected() const {
  const std::vector<PlayerSkin> list = GetListSkinNotCollected();
  if (list.empty()) return PlayerSkin::Skin_0;
  // Range includes both ends, hence the - 1; the empty test above keeps it from being asked for 0
  // to -1.
  return list[size_t(engine::Random::Global().Range(0, int(list.size()) - 1))];
}

std::string PlayerData::ToJson() const {
  std::string out;
  WriteJson(out);
  return out;
}

void PlayerData::WriteJson(std::string& out) const {
  auto number = [&out](long long value) {
    // A 64-bit value takes at most 20 characters with its sign, so to_chars cannot run out of room
    // and its error code need not be checked.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
  };
  out.assign("{\"coinCollected\":");
  number(coinCollected);
  out += ",\"skinUsed\":";
  number(int(skinUsed));
  out += ",\"skinCollected\":[";
  for (size_t i = 0; i < skinCollected.size(); ++i) {
    if (i) out += ',';
    number(int(skinCollected[i]));
  }
  out += "]}";
}

// Everything is read into a local profile that replaces `out` only at the end, so each early
// return leaves the caller's profile intact. Warnings from the parser come first in the list,
// followed by those found here.
PlayerData::ReadResult PlayerData::FromJson(std::string_view text, PlayerData& out) {
  ReadResult r;
  nlohmann::json doc;
  engine::SafeJson::Limits limits;
  limits.maxBytes = kMaxStoredBytes;
  limits.tolerateHugeNumbers = true;  // a huge balance spoils the balance only, not the skins
  engine::SafeJson::Result parsed = engine::SafeJson::Parse(text, doc, limits);
  if (!parsed.ok) {
    r.error = parsed.error;
    return r;
  }
  r.warnings = std::move(parsed.warnings);
  if (!doc.is_object()) {
    r.error = std::string("not a JSON object but ") + doc.type_name();
    return r;
  }

  // Each member is read on its own: one that cannot be used takes its new-profile value with a
  // warning naming it, and the others are kept.
  PlayerData read;
  // The missing case is tested before the iterator is dereferenced. No branch assigns a default:
  // `read` already holds the new-profile value and a failed read does not touch it.
  if (auto it = doc.find("coinCollected"); it == doc.end()) {
    r.warnings.push_back("\"coinCollected\" is missing; the balance starts at 0");
  } else if (!ReadInt32(*it, read.coinCollected)) {
    r.warnings.push_back("\"coinCollected\" is " + Describe(*it) + ", not a 32-bit integer; the balance starts at 0");
  }

  if (auto it = doc.find("skinUsed"); it == doc.end()) {
    r.warnings.push_back("\"skinUsed\" is missing; the worn skin is Skin_0");
  } else if (!ReadSkin(*it, read.skinUsed)) {
    r.warnings.push_back("\"skinUsed\" is " + Describe(*it) + ", not a skin value 0.." +
                         std::to_string(kPlayerSkinCount - 1) + "; the worn skin is Skin_0");
  }

  if (auto it = doc.find("skinCollected"); it == doc.end()) {
    r.warnings.push_back("\"skinCollected\" is missing; no skin is owned");
  } else if (!it->is_array()) {
    r.warnings.push_back("\"skinCollected\" is " + Describe(*it) + ", not an array of skin values; no skin is owned");
  } else {
    // One line per kind of problem, however long the list: a hostile list must not flood the log.
    size_t bad = 0, repeated = 0;
    std::string firstBad;
    // For [0,9,2,2,"x"] the owned list becomes 0, 2 in stored order. The bad-entry warning
    // describes index 1 and mentions 1 more, and the repeat warning counts 1.
    for (size_t i = 0; i < it->size(); ++i) {
      PlayerSkin skin;
      if (!ReadSkin((*it)[i], skin)) {
        if (bad++ == 0) firstBad = "\"skinCollected\"[" + std::to_string(i) + "] is " + Describe((*it)[i]);
      } else if (read.CheckSkinCollected(skin)) {
        ++repeated;
      } else {
        read.skinCollected.push_back(skin);
      }
    }
    if (bad)
      r.warnings.push_back(firstBad + ", not a skin value 0.." + std::to_string(kPlayerSkinCount - 1) + "; dropped" +
                           (bad > 1 ? " (with " + std::to_string(bad - 1) + " more such entries)" : ""));
    if (repeated)
      r.warnings.push_back("\"skinCollected\" lists " + std::to_string(repeated) +
                           " skin(s) more than once; each is kept once");
  }
  // Unknown members only add warnings; the result still counts as read.
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "coinCollected" && it.key() != "skinUsed" && it.key() != "skinCollected")
      r.warnings.push_back("\"" + it.key() + "\" is not part of the profile and is dropped");

  out = std::move(read);
  r.ok = true;
  return r;
}

}  // namespace kelvora
