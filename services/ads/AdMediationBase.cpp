/*
 * Takes each ad format through Empty, Loading, Ready and Showing and reports the steps through
 * callbacks. Load and Show change the state at once and then call OnLoad or OnShow of the derived
 * service, which answers through the Deliver functions. Those post a closure that looks at the
 * slot again when it runs, before it changes the state or calls back. The generation captured at
 * posting ties an answer to its load: Load and Destroy raise it, so answers still queued from
 * before are dropped.
 */
#include "services/ads/AdMediationBase.h"

#include "engine/core/Trace.h"

namespace services {
namespace {
// The trace names four formats (interstitial, rewarded, banner, app_open): both banners are
// "banner", the collapsible one marked as such.
void TraceAd(AdFormat format, const char* action) {
  auto r = engine::Trace::Begin("ad");
  if (!r) return;
  r.Str("format", IsBanner(format) ? "banner" : AdFormatName(format)).Str("action", action);
  if (format == AdFormat::CollapsibleBanner) r.Bool("collapsible", true);
}
// Callbacks may load, destroy or re-register the very format they report on, so they are
// called on copies of the function and of its arguments.
template <class F, class... A>
void Call(const F& f, const A&... args) {
  if (!f) return;
  F copy = f;
  copy(A(args)...);
}
}  // namespace

void AdMediationBase::Load(AdFormat format, const std::string& adUnitId, const AdRequest& request) {
  Slot& s = slot(format);
  s.adUnitId = adUnitId;
  s.request = request;
  s.state = State::Loading;
  // Raised before OnLoad, so the answers posted there carry the new number. Two loads in a row
  // take it from 0 to 1 to 2; the answer posted under 1 then finds 2 and is dropped.
  ++s.generation;
  ++s.loads;
  TraceAd(format, "load");
  OnLoad(format);
}

bool AdMediationBase::IsReady(AdFormat format) const {
  const State state = slot(format).state;
  return state == State::Ready || (IsBanner(format) && state == State::Showing);
}

void AdMediationBase::Show(AdFormat format, const std::string& placement) {
  Slot& s = slot(format);
  if (IsBanner(format) && s.state == State::Showing) return;
  // Covers Empty and Loading, and for a full-screen ad also Showing. The state is left alone, so a
  // load under way can still succeed and an ad on screen stays there; only displayFailed is
  // posted, on a copy of the info that carries the placement asked for.
  if (s.state != State::Ready) {
    AdInfo info = s.info;
    info.format = format;
    info.adUnitId = s.adUnitId;
    info.placement = placement;
    const int generation = s.generation;
    _poster.Post(0, [this, format, info, generation] {
      Slot& now = slot(format);
      if (now.generation != generation) return;
      TraceAd(format, "failed");
      Call(now.callbacks.displayFailed, info, AdError{-1, "no ad is loaded for this unit"});
    });
    return;
  }
  s.info.placement = placement;
  s.state = State::Showing;
  ++s.shows;
  OnShow(format);
}

void AdMediationBase::Hide(AdFormat format) {
  Slot& s = slot(format);
  // Ready rather than Empty, so the banner can be shown again without a load. The generation stays
  // the same, which is why queued answers also have to check the state.
  if (IsBanner(format) && s.state == State::Showing) s.state = State::Ready;
}

void AdMediationBase::Destroy(AdFormat format) {
  Slot& s = slot(format);
  // Callbacks, unit id, last request and counters survive, so the format can be loaded again
  // without registering anew.
  s.state = State::Empty;
  s.info = {};
  ++s.generation;
}

void AdMediationBase::PostFor(AdFormat format, double delay, std::function<void(Slot&)> deliver) {
  const int generation = slot(format).generation;
  _poster.Post(delay, [this, format, generation, deliver = std::move(deliver)] {
    Slot& s = slot(format);
    if (s.generation == generation) deliver(s);
  });
}

void AdMediationBase::DeliverInitialized(double delay, std::function<void()> initialized) {
  _poster.Post(delay, [this, initialized = std::move(initialized)] {
    // Set before the call, so that code run by the callback already finds isInitialized() true.
    _initialized = true;
    Call(initialized);
  });
}

void AdMediationBase::DeliverLoaded(AdFormat format, double delay, AdInfo info) {
  info.format = format;
  info.adUnitId = slot(format).adUnitId;
  PostFor(format, delay, [format, info](Slot& s) {
    // The first answer takes the slot out of Loading, so a second answer to the same load does
    // nothing.
    if (s.state != State::Loading) return;
    s.state = State::Ready;
    s.info = info;
    TraceAd(format, "loaded");
    Call(s.callbacks.loaded, s.info);
  });
}

void AdMediationBase::DeliverLoadFailed(AdFormat format, double delay, AdError error) {
  PostFor(format, delay, [format, error](Slot& s) {
    if (s.state != State::Loading) return;
    s.state = State::Empty;
    TraceAd(format, "failed");
    Call(s.callbacks.loadFailed, error);
  });
}

void AdMediationBase::DeliverDisplayed(AdFormat format, double delay) {
  // Posted directly rather than through PostFor: this small a capture stays inside the posted
  // callback, and showing an ad mid-race then takes nothing from the heap.
  const int generation = slot(format).generation;
  _poster.Post(delay, [this, format, generation] {
    Slot& s = slot(format);
    // The generation alone is not enough: a banner hidden after the post still has the same one
    // but is no longer on screen.
    if (s.generation != generation || s.state != State::Showing) return;
    TraceAd(format, "show");
    Call(s.callbacks.displayed, s.info);
  });
}

void AdMediationBase::DeliverDisplayFailed(AdFormat format, double delay, AdError error) {
  PostFor(format, delay, [format, error](Slot& s) {
    if (s.state != State::Showing) return;
    s.state = State::Empty;
    TraceAd(format, "failed");
    Call(s.callbacks.displayFailed, s.info, error);
  });
}

void AdMediationBase::DeliverClicked(AdFormat format, double delay) {
  // Clicks, impressions and revenue check no state, so one that is delivered after the ad has
  // closed still counts, unless a Load or Destroy came in between.
  PostFor(format, delay, [](Slot& s) { Call(s.callbacks.clicked, s.info); });
}

void AdMediationBase::DeliverImpression(AdFormat format, double delay) {
  PostFor(format, delay, [](Slot& s) { Call(s.callbacks.impression, s.info); });
}

void AdMediationBase::DeliverRevenue(AdFormat format, double delay, double revenue) {
  PostFor(format, delay, [revenue](Slot& s) {
    // The revenue goes into a copy, so it does not turn up in the info of later callbacks.
    AdInfo info = s.info;
    info.revenue = revenue;
    Call(s.callbacks.revenuePaid, info);
  });
}

void AdMediationBase::DeliverReward(AdFormat format, double delay) {
  PostFor(format, delay, [format](Slot& s) {
    // DeliverHidden empties a full-screen slot, so a reward delivered after the close is dropped;
    // a service has to post the reward first.
    if (s.state != State::Showing) return;
    TraceAd(format, "reward");
    Call(s.callbacks.rewardReceived, s.info);
  });
}

void AdMediationBase::DeliverHidden(AdFormat format, double delay) {
  PostFor(format, delay, [format](Slot& s) {
    // The state changes before the callback runs, because the callback may load the next ad at
    // once; emptying the slot afterwards would undo that load.
    if (s.state != State::Showing) return;
    // A closed full-screen ad is used up; a collapsed banner stays on screen.
    if (!IsBanner(format)) s.state = State::Empty;
    TraceAd(format, "closed");
    Call(s.callbacks.hidden, s.info);
  });
}

}  // namespace services
