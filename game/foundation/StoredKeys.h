#pragma once
#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace kelvora {

// How a key's value is kept in the settings store. Flags are integers: 1 on, 0 off.
enum class StoredType { Int, Flag, Text };

// One key of the settings store.
struct StoredKey {
  std::string_view name;
  StoredType type;
  // What a reader gets while the key is absent (intDefault for Int and Flag, textDefault for Text).
  int intDefault = 0;
  std::string_view textDefault;
  // Some keys are absent until the part that owns them starts and writes its start value.
  bool seededAtStart = false;
  int seedValue = 0;
  std::string_view meaning;
  // Text keys: the most characters (code points) a reader gets; a longer stored text is cut where
  // it is read, as the field that writes it would have. 0: no limit.
  int maxChars = 0;
};

// Every key that the game reads or writes in the settings store, with its type and default. No
// code uses a key that is not listed here; read and write through these accessors, which check
// the type (a Flag or Int accessor on a Text key is a programming error: it asserts, logs and
// answers the default).
class StoredKeys {
 public:
  static constexpr StoredKey LEVEL{"Level",
                                   StoredType::Int,
                                   0,
                                   "",
                                   false,
                                   0,
                                   "zero-based index of the level to play next (screens show it plus one)"};
  static constexpr StoredKey PLAYER_DATA{
      "PlayerData", StoredType::Text, 0, "", false, 0, "the profile in its JSON form; empty text: no stored profile"};
  // As many characters as the home screen's name field takes (its characterLimit).
  static constexpr StoredKey PLAYER_NAME{
      "player_name", StoredType::Text, 0, "Player", false, 0, "the name the player typed", 16};
  static constexpr StoredKey SOUND{"SOUND", StoredType::Flag, 1, "", false, 0, "sound effects on"};
  static constexpr StoredKey MUSIC{"MUSIC", StoredType::Flag, 1, "", false, 0, "music on"};
  static constexpr StoredKey VIBRATION{"VIBRATION", StoredType::Flag, 1, "", false, 0, "vibration on"};
  static constexpr StoredKey SETTING_LANG{"SETTING_LANG",
                                          StoredType::Text,
                                          0,
                                          "",
                                          false,
                                          0,
                                          "language code chosen; empty text: the device language decides"};
  static constexpr StoredKey INTER_TIME{"inter_time",
                                        StoredType::Int,
                                        0,
                                        "",
                                        true,
                                        25,
                                        "minimum seconds between interstitials (remote configuration copies it here)"};
  static constexpr StoredKey INTER_RESUME{"inter_resume",
                                          StoredType::Flag,
                                          0,
                                          "",
                                          true,
                                          1,
                                          "show an interstitial when the game resumes (remote configuration)"};
  static constexpr StoredKey RATE_CONFIG{"rate_config", StoredType::Int, 0, "", true, 3, "rating configuration"};
  static constexpr StoredKey ADS_SHOW_RESUME{"ads_show_resume",
                                             StoredType::Flag,
                                             0,
                                             "",
                                             false,
                                             0,
                                             "reset to 0 when ad pacing starts and after each paced interstitial"};
  static constexpr StoredKey AD_RESUME_CONFIG{
      "ad_resume_config", StoredType::Flag, 0, "", true, 0, "whether a resume interstitial is allowed"};
  static constexpr StoredKey SHOW_ADS{
      "show_ads", StoredType::Int, 1, "", false, 0, "ads may be shown when the value is 1"};
  static constexpr StoredKey FIRST_LOADING{"FirstLoading",
                                           StoredType::Int,
                                           0,
                                           "",
                                           false,
                                           0,
                                           "present once the first loading has handed over (only presence counts)"};
  static constexpr StoredKey PLAYED{"Played", StoredType::Int, 0, "", false, 0, "1 once the start button was pressed"};
  static constexpr StoredKey RATE{"Rate", StoredType::Int, 0, "", false, 0, "star index the player chose (0 to 4)"};

  static constexpr std::array<const StoredKey*, 16> all{
      &LEVEL,        &PLAYER_DATA,   &PLAYER_NAME,  &SOUND,       &MUSIC,           &VIBRATION,
      &SETTING_LANG, &INTER_TIME,    &INTER_RESUME, &RATE_CONFIG, &ADS_SHOW_RESUME, &AD_RESUME_CONFIG,
      &SHOW_ADS,     &FIRST_LOADING, &PLAYED,       &RATE};

  // The entry for a key name, or null.
  static const StoredKey* Find(std::string_view name);

  // Int and Flag keys. GetInt answers intDefault while the key is absent.
  static int GetInt(const StoredKey& key);
  static void SetInt(const StoredKey& key, int value);
  // Flag keys: true when the stored value is 1.
  static bool GetFlag(const StoredKey& key);
  static void SetFlag(const StoredKey& key, bool on);
  // Text keys. GetText answers textDefault while the key is absent, and at most maxChars characters.
  static std::string GetText(const StoredKey& key);
  static void SetText(const StoredKey& key, std::string_view value);

  static bool Has(const StoredKey& key);
  // True while something this run set is not in the store's file: the file could not be read or
  // written (it is tried again every few seconds and at each write).
  static bool CannotSave();
  // False while the run has not read the store's file (it could not at start, and has not since).
  static bool StoreWasRead();
  // How a key's value is decided when a run that could not read the store at its start reaches
  // it later and both hold the key (stored first, then the run's). Without a rule the run's wins.
  static void SetIntMerge(const StoredKey& key, std::function<int(int stored, int session)> merge);
  static void SetTextMerge(const StoredKey& key,
                           std::function<std::string(const std::string& stored, const std::string& session)> merge);
  // Called once such a run has taken up the stored values; returns an id for StopListening.
  static int ListenForStoredProgress(std::function<void()> listener);
  static void StopListening(int id);
  // Grows each time that happens; screens compare it to refresh what they show.
  static int StoredProgressTakenUp();
  // The stored value, as text for a message, when the key holds a value of another kind than
  // its own (an integer key stored as text or a real, a text key stored as a number); empty
  // when it holds its own kind or nothing.
  static std::string OtherKindValue(const StoredKey& key);
  // Keys absent until their owner starts: writes seedValue if the key is absent.
  static void SeedIfAbsent(const StoredKey& key);
};

}  // namespace kelvora
