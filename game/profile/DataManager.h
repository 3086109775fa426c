#pragma once
#include <string>

#include "engine/core/Ref.h"

#include "game/foundation/SceneSingleton.h"
#include "game/profile/PlayerData.h"
#include "game/profile/SkinRegister.h"

namespace kelvora {

// Owns the profile and the skin registry. Lives in the loading scene and survives scene loads
// (isDontDestroy is set on its template). The profile it is created with is the scene's starting
// profile; LoadData replaces it with the stored one during the loading screen, and it is written
// back at every save point: AddGem, WearSkin, the application going to the background, quitting.
class DataManager : public SceneSingleton<DataManager> {
 public:
  PlayerData playerData;
  // The registry, a SkinRegister under this object (assets/templates/SkinRegister.json).
  engine::Ref<SkinRegister> skinRegister;

  static void reflect(engine::Reflector& r) {
    SceneSingleton::reflect(r);
    r.field("playerData", &DataManager::playerData);
    r.field("skinRegister", &DataManager::skinRegister);
  }

  void Awake() override;
  void OnDestroy() override;

  // Reads the profile stored under "PlayerData". An absent or empty text keeps the profile the
  // object was created with. A text that cannot be used at all (not JSON, not an object, too
  // large) also keeps it, logs an error naming what was wrong, and keeps the text itself in the
  // data folder as PlayerData.unreadable-<unix time>.json, so the next save does not destroy
  // what the player had. A text that was read but not fully (a member missing, repeated,
  // unknown, of the wrong type, out of range or nested too deep) keeps every member it could
  // read, gives the others their new-profile values with a warning naming each, and is kept
  // the same way. Afterwards Skin_0 is owned if nothing is. Nothing is saved here.
  void LoadData();
  // Writes the profile's JSON form under "PlayerData".
  void SaveData();

  // Saves when the application goes to the background; nothing on return.
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  // The file that received the last unreadable stored text; empty if none.
  const std::string& lastBackupPath() const { return _lastBackupPath; }

 private:
  // The automatic save points (pause, quit) save only a profile that is the player's: one that
  // was loaded or saved in this run. Before the loading screen has read the stored profile, the
  // in-memory one is the scene's starting profile, and writing it would replace the player's.
  bool _profileLive = false;
  // Told when the store, unreadable at the start of the run, was read and joined with it.
  int _reloadListener = 0;
  void TakeUpStoredProgress();
  std::string _savedText;  // the profile's text as last saved, kept for its storage
  std::string _lastBackupPath;
  void KeepUnreadable(const std::string& text, const std::string& reason, bool usable);
};

}  // namespace kelvora
