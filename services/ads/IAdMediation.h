#pragma once
#include <functional>
#include <string>

#include "services/Service.h"
#include "services/ads/AdTypes.h"

namespace services {

// The advertising services behind one face: one unit per format. A full-screen ad is loaded,
// shown once and then has to be loaded again; a banner stays loaded until destroyed and is shown
// and hidden at will. Calls come from the main thread; every callback runs there on a later
// frame.
class IAdMediation : public Service {
 public:
  // Initializes once; later calls only report again that it is done.
  virtual void Initialize(const AdInitOptions& options, std::function<void()> initialized) = 0;
  virtual bool isInitialized() const = 0;
  virtual void SetCallbacks(AdFormat format, AdCallbacks callbacks) = 0;
  virtual void Load(AdFormat format, const std::string& adUnitId, const AdRequest& request = {}) = 0;
  // A loaded ad waits to be shown (banners: loaded, shown or not).
  virtual bool IsReady(AdFormat format) const = 0;
  virtual void Show(AdFormat format, const std::string& placement = {}) = 0;
  virtual bool IsShowing(AdFormat format) const = 0;
  // Banners: hide without dropping.
  virtual void Hide(AdFormat format) = 0;
  // Drops what is loaded or shown, without callbacks.
  virtual void Destroy(AdFormat format) = 0;

  // Ads the game draws itself rather than the service (the desktop's house ads). A service that
  // draws its own keeps these defaults, and the game draws nothing.
  // The full-screen ad on screen, if the game is to draw it.
  virtual bool ShowingHouseAd(HouseAd& out) const { return false; }
  // Its close button: a rewarded ad closed before the end grants nothing.
  virtual void CloseHouseAd(AdFormat format) {}
  // A banner on screen that the game is to draw, and whether it is expanded (a collapsible
  // banner opens expanded and collapses to a strip).
  virtual bool ShowingHouseBanner(AdFormat& format, bool& expanded) const { return false; }
  // The expanded banner's collapse button.
  virtual void CollapseHouseBanner() {}
};

}  // namespace services
