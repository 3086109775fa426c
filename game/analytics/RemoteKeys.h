#pragma once

namespace kelvora {

// Names of the remote-configuration values the game reads, in the order it reads them. Only
// INTER_TIME and INTER_RESUME are copied into the settings store (see StoredKeys).
class RemoteKeys {
 public:
  static constexpr const char* INTER_TIME = "inter_time";            // integer seconds
  static constexpr const char* INTER_RESUME = "inter_resume";        // boolean
  static constexpr const char* IS_SPAM = "IS_SPAM";                  // boolean, local default true
  static constexpr const char* TIME_CONFIG_ADS = "TIME_CONFIG_ADS";  // integer, local default 25
  static constexpr const char* SPLASH_SHOW_ADS = "splash_show_ads";  // boolean, local default false
  static constexpr const char* POPUP_SHOW_ADS = "popup_show_ads";    // boolean, local default true
  static constexpr const char* SHOW_OPEN_ADS = "show_open_ads";      // boolean, local default true
  static constexpr const char* LEVEL_SHOW_RATE = "LEVEL_SHOW_RATE";  // integer, local default 10000
  static constexpr const char* SHOW_COLLAP_AD = "show_collap_ad";    // boolean, local default true
};

}  // namespace kelvora
