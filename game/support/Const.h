#pragma once

namespace kelvora {

// Shared constant names. Of the stored keys only SHOW_AD is read (the ad switch); the level
// index is stored under "Level" (GameManager::LEVEL_KEY), not under LEVEL, and the main scene
// is "Main" (SCENE_MAIN), not SCENE_GAME.
struct Const {
  static constexpr const char* SHOW_AD = "show_ads";
  static constexpr int START_GOLD = 0;
  static constexpr const char* GOLD = "gold";
  static constexpr const char* LEVEL = "level";
  static constexpr const char* SETTING_SOUND = "setting_sound";
  static constexpr const char* SETTING_MUSIC = "setting_music";
  static constexpr const char* SETTING_VIBRATE = "setting_vibrate";
  static constexpr const char* TIMES_PLAY = "times_play";
  static constexpr const char* MAP_PATH = "Map/Map_";
  static constexpr const char* SCENE_LOADING = "Loading";
  static constexpr const char* SCENE_GAME = "Game";
  // The scene that holds one level run.
  static constexpr const char* SCENE_MAIN = "Main";
};

}  // namespace kelvora
