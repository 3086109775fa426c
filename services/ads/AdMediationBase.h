#pragma once
#include <array>

#include "services/DelayedPoster.h"
#include "services/ads/IAdMediation.h"

namespace services {

// The bookkeeping the local and fake ad services share: the state of each format, callbacks
// handed to the main-thread queue, and the trace's `ad` records (load when asked; loaded,
// failed, show, closed and reward as the callbacks are delivered). A derived service decides
// only how loads and shows turn out, through OnLoad/OnShow and the Deliver functions.
class AdMediationBase : public IAdMediation {
 public:
  explicit AdMediationBase(engine::MainThreadQueue& queue) : _poster(queue) {}

  bool isInitialized() const override { return _initialized; }
  void SetCallbacks(AdFormat format, AdCallbacks callbacks) override { slot(format).callbacks = std::move(callbacks); }
  void Load(AdFormat format, const std::string& adUnitId, const AdRequest& request = {}) override;
  bool IsReady(AdFormat format) const override;
  void Show(AdFormat format, const std::string& placement = {}) override;
  bool IsShowing(AdFormat format) const override { return slot(format).state == State::Showing; }
  void Hide(AdFormat format) override;
  void Destroy(AdFormat format) override;
  void Tick(double realSeconds) override { _poster.Tick(realSeconds); }

  // The request of the last load (extras of the collapsible banner).
  const AdRequest& lastRequest(AdFormat format) const { return slot(format).request; }
  int loads(AdFormat format) const { return slot(format).loads; }
  int shows(AdFormat format) const { return slot(format).shows; }

 protected:
  enum class State { Empty, Loading, Ready, Showing };
  struct Slot {
    AdCallbacks callbacks;
    State state = State::Empty;
    std::string adUnitId;
    AdRequest request;
    AdInfo info;
    int generation = 0;  // bumped by Destroy and each Load, so late answers of old loads are dropped
    int loads = 0;
    int shows = 0;
  };

  virtual void OnLoad(AdFormat format) = 0;
  // The ad was ready and is now showing; report displayed (or a display failure).
  virtual void OnShow(AdFormat format) = 0;

  void DeliverInitialized(double delay, std::function<void()> initialized);
  void DeliverLoaded(AdFormat format, double delay, AdInfo info);
  void DeliverLoadFailed(AdFormat format, double delay, AdError error);
  void DeliverDisplayed(AdFormat format, double delay);
  void DeliverDisplayFailed(AdFormat format, double delay, AdError error);
  void DeliverClicked(AdFormat format, double delay);
  void DeliverImpression(AdFormat format, double delay);
  void DeliverRevenue(AdFormat format, double delay, double revenue);
  void DeliverReward(AdFormat format, double delay);
  void DeliverHidden(AdFormat format, double delay);

  Slot& slot(AdFormat format) { return _slots[size_t(format)]; }
  const Slot& slot(AdFormat format) const { return _slots[size_t(format)]; }

  bool _initialized = false;
  DelayedPoster _poster;

 private:
  // Posts `deliver` so that it runs only while the format still holds the same load.
  void PostFor(AdFormat format, double delay, std::function<void(Slot&)> deliver);
  std::array<Slot, kAdFormatCount> _slots;
};

}  // namespace services
