#pragma once
#include <string>

namespace kelvora {

// Where the rating panel sends a satisfied player: the store's app-details page of this
// application, <storeHost>/store/apps/details?id=<packageId>. Both parts are configuration
// (assets/config/store.json); a missing or unusable value keeps the default below, with a
// message naming the file and the member.
struct StoreLink {
  // Scheme and host only, as "https://play.google.com".
  std::string storeHost = "https://play.google.com";
  // The application's package identifier, the only one it has (the install-data check names the
  // application by it too). Letters, digits, dots and underscores, as "com.kelvora.snowrace".
  std::string packageId = "com.kelvora.snowrace";

  std::string Url() const { return storeHost + "/store/apps/details?id=" + packageId; }

  // Reads <assetsDir>/config/store.json.
  static StoreLink Load(const std::string& assetsDir);
  static bool IsHost(const std::string& text);
  static bool IsPackageId(const std::string& text);
};

}  // namespace kelvora
