#pragma once
#include <array>
#include <string>

#include "services/ads/AdMediationBase.h"

namespace services {

// The desktop ad services, house ads that the game draws: every load fills after `loadDelay`
// real seconds (or, with `fill` off, fails, as `--ads fail` asks); a shown full-screen ad runs for
// its watch time of real seconds, then a rewarded ad grants its reward, and the ad closes. The
// game's overlay shows the countdown and may close it earlier with CloseShowing (a rewarded ad
// closed before its watch time grants nothing). The collapsible banner opens expanded and
// collapses to a strip by its button. Each impression reports `revenuePerImpression` from the
// network "Local".
class LocalAdMediation final : public AdMediationBase {
 public:
  struct Options {
    double interstitialSeconds = 3;
    double rewardedSeconds = 5;
    double appOpenSeconds = 3;
    double revenuePerImpression = 0;
    bool fill = true;      // false: every load fails ("no fill")
    double loadDelay = 0;  // real seconds from a load to its answer
  };
  LocalAdMediation(engine::MainThreadQueue& queue, Options options);
  explicit LocalAdMediation(engine::MainThreadQueue& queue) : LocalAdMediation(queue, Options{}) {}

  void Initialize(const AdInitOptions& options, std::function<void()> initialized) override;
  void Tick(double realSeconds) override;

  // The full-screen ad on screen, if any, and how long it has run.
  bool showingFullScreen(AdFormat& format) const;
  double watchedSeconds(AdFormat format) const { return _watched[size_t(format)]; }
  double watchSeconds(AdFormat format) const;
  // Closes the full-screen ad of that format now (the overlay's close button).
  void CloseShowing(AdFormat format);

  const AdInitOptions& initOptions() const { return _initOptions; }

  bool ShowingHouseAd(HouseAd& out) const override;
  void CloseHouseAd(AdFormat format) override { CloseShowing(format); }
  bool ShowingHouseBanner(AdFormat& format, bool& expanded) const override;
  void CollapseHouseBanner() override;

 protected:
  void OnLoad(AdFormat format) override;
  void OnShow(AdFormat format) override;

 private:
  Options _options;
  AdInitOptions _initOptions;
  std::array<double, kAdFormatCount> _watched{};
  std::array<bool, kAdFormatCount> _closing{};  // its close is posted; stop counting
  bool _bannerExpanded = false;
};

}  // namespace services
