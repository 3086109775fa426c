#pragma once
#include <string>

#include "services/DelayedPoster.h"
#include "services/consent/IConsentService.h"

namespace services {

// Consent for tests: each step answers after `delay` real seconds (0: the next frame) with the
// scripted error, and CanRequestAds gives `canRequestAds`.
class FakeConsentService final : public IConsentService {
 public:
  explicit FakeConsentService(engine::MainThreadQueue& queue) : _poster(queue) {}

  ConsentError updateError;
  ConsentError formError;
  bool canRequestAds = true;
  double delay = 0;

  void RequestInfoUpdate(const ConsentRequest& request, std::function<void(const ConsentError&)> done) override {
    lastRequest = request;
    ++updates;
    _poster.Post(delay, [done = std::move(done), e = updateError] {
      if (done) done(e);
    });
  }
  void LoadAndShowFormIfRequired(std::function<void(const ConsentError&)> done) override {
    ++forms;
    _poster.Post(delay, [done = std::move(done), e = formError] {
      if (done) done(e);
    });
  }
  bool CanRequestAds() const override { return canRequestAds; }
  void Tick(double realSeconds) override { _poster.Tick(realSeconds); }

  ConsentRequest lastRequest;
  int updates = 0;
  int forms = 0;

 private:
  DelayedPoster _poster;
};

}  // namespace services
