#pragma once
#include <string>

namespace kelvora {

// The maker's advertising and attribution identifiers, with the install-data check's address
// (the application's package identifier is the store's, StoreLink: one identifier for both). Read from tolvane.json in the data folder when there is one (so the developer key,
// a secret, stays out of the shipped assets), else from assets/config/tolvane.json; a missing
// member stays empty, a malformed file is named in the log.
struct TolvaneConfig {
  std::string bannerID_Mediation;
  std::string interID_Mediation;
  std::string rewardID_Mediation;
  std::string attribution_dev_keyID;  // secret: never logged, traced or written
  std::string attribution_IOS_APPID;
  std::string installDataEndpoint;  // scheme and host of the attribution install-data service

  static TolvaneConfig Load(const std::string& assetsDir, const std::string& dataDir);
};

}  // namespace kelvora
