/*
 * Loads the player's profile from the key store, writes it back on pause and quit, and tries to
 * keep a copy of stored text it could not fully read. LoadData fills playerData and sets
 * _profileLive, the flag that lets the pause and quit handlers save. When stored progress turns up
 * later in the run, the listener set in Awake loads a live profile again.
 */
#include "game/profile/DataManager.h"

#include <ctime>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/NoFollowFile.h"
#include "engine/runtime/Runtime.h"

#include "game/foundation/StoredKeys.h"
#include "game/profile/ProgressMerge.h"

namespace kelvora {

ENGINE_COMPONENT(DataManager);

namespace {
// A name in the data folder that no earlier copy holds.
std::string FreeBackupPath(const std::string& dir) {
  const std::string stem = dir + "/PlayerData.unreadable-" + std::to_string(std::time(nullptr));
  std::string path = stem + ".json";
  std::error_code ec;
  // symlink_status looks at the link itself, so a dangling link also counts as taken. A second
  // copy within the same second ends in -2, the next in -3.
  for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(path, ec)); ++n)
    path = stem + "-" + std::to_string(n) + ".json";
  return path;
}

}  // namespace

void DataManager::Awake() {
  SceneSingleton::Awake();
  if (!skinRegister) engine::Log::Error("DataManager '" + name() + "': skinRegister is not set; no skin is listed");
  // The listener captures this, so its handle is kept for OnDestroy to stop it before the object
  // goes.
  _reloadListener = StoredKeys::ListenForStoredProgress([this] { TakeUpStoredProgress(); });
}

void DataManager::OnDestroy() {
  if (_reloadListener) StoredKeys::StopListening(_reloadListener);
  _reloadListener = 0;
}

// Before the profile is live nothing is loaded here, as a later LoadData reads the store itself.
void DataManager::TakeUpStoredProgress() {
  // The store now holds the stored progress joined with this run's; play on from it.
  if (_profileLive) LoadData();
  engine::Log::Info("DataManager: took up the stored progress: " + playerData.ToJson() + ", level index " +
                    std::to_string(StoredKeys::GetInt(StoredKeys::LEVEL)));
}

void DataManager::LoadData() {
  const std::string key(StoredKeys::PLAYER_DATA.name);
  const std::string text = StoredKeys::GetText(StoredKeys::PLAYER_DATA);

  if (text.empty()) {
    // Empty text can mean that nothing is stored or that the key holds another kind of value; only
    // the second case is kept and reported.
    if (std::string other = StoredKeys::OtherKindValue(StoredKeys::PLAYER_DATA); !other.empty())
      KeepUnreadable(other, "it is stored as a number, not as text", false);
  } else {
    PlayerData::ReadResult r = PlayerData::FromJson(text, playerData);
    // A failed read and a partial one both pass on the full text, since the next SaveData
    // overwrites the key.
    if (!r.ok) {
      KeepUnreadable(text, r.error, false);
    } else if (!r.warnings.empty()) {
      for (const std::string& w : r.warnings) engine::Log::Warning("DataManager: stored profile \"" + key + "\": " + w);
      KeepUnreadable(text, "read only in part", true);
    }
  }

  // Holds for a new profile as for a loaded one: skinCollected is not empty after this.
  if (playerData.skinCollected.empty()) playerData.skinCollected.push_back(PlayerSkin::Skin_0);
  // Until this is set, pause and quit skip saving, so leaving early does not write a default
  // profile over the stored one.
  _profileLive = true;
  // A run that could not read the store starts from this profile; what it gains is added to the
  // stored progress once the store can be read.
  if (!StoredKeys::StoreWasRead())
    ProgressMerge::Install(playerData, [this](const std::string& text) {
      KeepUnreadable(text, "unreadable when this run could read the store at last; this run's profile takes its place",
                     true);
    });
}

// The usable flag picks only the log level and wording; the copy is attempted either way. If the
// file cannot be written, the log gets the first 200 characters; with no data folder it gets the
// whole text.
void DataManager::KeepUnreadable(const std::string& text, const std::string& reason, bool usable) {
  const std::string& dir = gameObject()->world().runtime().config().dataDir;
  std::string where;
  if (!dir.empty()) {
    const std::string path = FreeBackupPath(dir);
    std::string error;
    if (engine::NoFollowFile::Write(path, text, error)) {
      _lastBackupPath = path;
      where = "the stored text is kept in " + path;
    } else {
      where = "it could not be kept (" + error + "); the stored text was: " + text.substr(0, 200);
    }
  } else {
    where = "there is no data folder to keep it in; the stored text was: " + text;
  }
  if (usable)
    engine::Log::Warning("DataManager: the stored profile \"PlayerData\" was " + reason + "; " + where);
  else
    engine::Log::Error("DataManager: the stored profile \"PlayerData\" cannot be used (" + reason +
                       "); starting from a new profile; " + where);
}

// Also makes the profile live, so after a save made before any LoadData, later pauses and quits
// save too.
void DataManager::SaveData() {
  playerData.WriteJson(_savedText);
  StoredKeys::SetText(StoredKeys::PLAYER_DATA, _savedText);
  _profileLive = true;
}

// A phone may end a paused app without a quit call, so the profile is saved here as well.
void DataManager::OnApplicationPause(bool paused) {
  if (!paused) return;
  if (_profileLive)
    SaveData();
  else
    engine::Log::Info("DataManager: the profile is not loaded yet; nothing to save");
}

void DataManager::OnApplicationQuit() {
  if (_profileLive)
    SaveData();
  else
    engine::Log::Info("DataManager: the profile is not loaded yet; nothing to save");
}

}  // namespace kelvora
