#include "game/profile/PlayerData.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "game/profile/DataManager.h"
#include "game/profile/SkinRegister.h"

namespace kelvora {
namespace {
const SkinRegister* Registry() {
  DataManager* dm = DataManager::ins.get();
  return dm ? dm->skinRegister.get() : nullptr;
}

std::string Describe(const nlohmann::json& v) {
  std::string s = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

bool ReadInt32(const nlohmann::json& v, int32_t& out) {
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
  const int64_t sum = int64_t(coinCollected) + gem;
  const int64_t held = std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  if (held != sum) engine::Log::Warning("PlayerData.AddGem: the balance would leave 32 bits; held at " + std::to_string(held));
  const int32_t before = coinCollected;
  coinCollected = int32_t(held);
  if (coinCollected != before)
    if (auto r = engine::Trace::Begin("coins")) r.Int("delta", int64_t(coinCollected) - before).Int("total", coinCollected);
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
  if (const SkinRegister* reg = Registry())
    for (const SkinInfo& info : reg->listSkin)
      if (!CheckSkinCollected(info.id)) out.push_back(info.id);
  return out;
}

PlayerSkin PlayerData::GetSkinNotCollected() const {
  const std::vector<PlayerSkin> list = GetListSkinNotCollected();
  if (list.empty()) return PlayerSkin::Skin_0;
  return list[size_t(engine::Random::Global().Range(0, int(list.size()) - 1))];
}

std::string PlayerData::ToJson() const {
  std::string out = "{\"coinCollected\":" + std::to_string(coinCollected) +
                    ",\"skinUsed\":" + std::to_string(int(skinUsed)) + ",\"skinCollected\":[";
  for (size_t i = 0; i < skinCollected.size(); ++i) {
    if (i) out += ',';
    out += std::to_string(int(skinCollected[i]));
  }
  out += "]}";
  return out;
}

PlayerData::ReadResult PlayerData::FromJson(std::string_view text, PlayerData& out) {
  ReadResult r;
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    r.error = "not JSON: parse error at byte " + std::to_string(e.byte);
    return r;
  }
  if (!doc.is_object()) {
    r.error = std::string("not a JSON object but ") + doc.type_name();
    return r;
  }

  PlayerData read;  // members the text lacks keep the values of a new profile
  if (auto it = doc.find("coinCollected"); it == doc.end()) {
    r.warnings.push_back("\"coinCollected\" is missing; the balance starts at 0");
  } else if (!ReadInt32(*it, read.coinCollected)) {
    r.error = "\"coinCollected\" is " + Describe(*it) + ", not a 32-bit integer";
    return r;
  }

  if (auto it = doc.find("skinUsed"); it == doc.end()) {
    r.warnings.push_back("\"skinUsed\" is missing; the worn skin is Skin_0");
  } else if (!ReadSkin(*it, read.skinUsed)) {
    r.error = "\"skinUsed\" is " + Describe(*it) + ", not a skin value 0.." + std::to_string(kPlayerSkinCount - 1);
    return r;
  }

  if (auto it = doc.find("skinCollected"); it == doc.end()) {
    r.warnings.push_back("\"skinCollected\" is missing; no skin is owned");
  } else if (!it->is_array()) {
    r.error = "\"skinCollected\" is " + Describe(*it) + ", not an array of skin values";
    return r;
  } else {
    for (size_t i = 0; i < it->size(); ++i) {
      PlayerSkin skin;
      if (!ReadSkin((*it)[i], skin)) {
        r.error = "\"skinCollected\"[" + std::to_string(i) + "] is " + Describe((*it)[i]) + ", not a skin value 0.." +
                  std::to_string(kPlayerSkinCount - 1);
        return r;
      }
      if (read.CheckSkinCollected(skin))
        r.warnings.push_back("\"skinCollected\" lists Skin_" + std::to_string(int(skin)) + " more than once; kept once");
      else
        read.skinCollected.push_back(skin);
    }
  }

  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "coinCollected" && it.key() != "skinUsed" && it.key() != "skinCollected")
      r.warnings.push_back("\"" + it.key() + "\" is not part of the profile and is dropped");

  out = std::move(read);
  r.ok = true;
  return r;
}

}  // namespace kelvora
