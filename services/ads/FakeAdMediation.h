#pragma once
#include <array>

#include "services/ads/AdMediationBase.h"

namespace services {

// Ads for tests. Loads fill (or fail, per format) after `loadDelay` real seconds; a shown ad
// reports displayed and then waits for the test: GrantReward, Close, FailDisplay, Click and
// PayRevenue act on demand. Everything is answered through the main-thread queue, so a test
// sees the callback on a later frame, as from a real service.
class FakeAdMediation final : public AdMediationBase {
 public:
  explicit FakeAdMediation(engine::MainThreadQueue& queue) : AdMediationBase(queue) { fill.fill(true); }

  std::array<bool, kAdFormatCount> fill;  // per format: loads succeed
  AdError loadError{204, "no fill"};
  double loadDelay = 0;
  double initDelay = 0;
  bool failDisplay = false;  // shows report a display failure instead of displayed
  std::string networkName = "FakeNetwork";

  void SetFill(AdFormat format, bool fills) { fill[size_t(format)] = fills; }

  void Initialize(const AdInitOptions& options, std::function<void()> initialized) override {
    initOptions = options;
    ++initializations;
    DeliverInitialized(initDelay, std::move(initialized));
  }

  void GrantReward(AdFormat format = AdFormat::Rewarded) { DeliverReward(format, 0); }
  void Close(AdFormat format) { DeliverHidden(format, 0); }
  void FailDisplay(AdFormat format, AdError error = {-2, "display failed"}) {
    DeliverDisplayFailed(format, 0, std::move(error));
  }
  void Click(AdFormat format) { DeliverClicked(format, 0); }
  void PayRevenue(AdFormat format, double revenue) { DeliverRevenue(format, 0, revenue); }
  void RecordImpression(AdFormat format) { DeliverImpression(format, 0); }
  // Rewarded watched to the end: reward, then close.
  void WatchToEnd(AdFormat format = AdFormat::Rewarded) {
    GrantReward(format);
    Close(format);
  }

  AdInitOptions initOptions;
  int initializations = 0;

 protected:
  void OnLoad(AdFormat format) override {
    if (fill[size_t(format)]) {
      AdInfo info;
      info.networkName = networkName;
      info.sourceId = "fake-source";
      info.responseInfo = "fake response";
      DeliverLoaded(format, loadDelay, info);
    } else {
      DeliverLoadFailed(format, loadDelay, loadError);
    }
  }
  void OnShow(AdFormat format) override {
    if (failDisplay)
      DeliverDisplayFailed(format, 0, {-2, "display failed"});
    else
      DeliverDisplayed(format, 0);
  }
};

}  // namespace services
