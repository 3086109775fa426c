#pragma once
#include <memory>
#include <string>

#include "services/DelayedPoster.h"
#include "services/consent/IConsentService.h"

namespace services {

// The desktop consent service. The player's answer is remembered in a file of the data folder
// (consent.json: {"canRequestAds":true}), so the form is asked once per folder. The form itself
// is a panel of the screens, handed in as the presenter; it calls back with the answer. Without a
// presenter (or without a data folder) there is no one to ask: ads may be requested for this run
// and nothing is remembered. An unreadable file is reported and asked again.
class LocalConsentService final : public IConsentService {
 public:
  LocalConsentService(engine::MainThreadQueue& queue, std::string filePath);

  void SetFormPresenter(FormPresenter presenter) override { _presenter = std::move(presenter); }
  void RequestInfoUpdate(const ConsentRequest& request, std::function<void(const ConsentError&)> done) override;
  void LoadAndShowFormIfRequired(std::function<void(const ConsentError&)> done) override;
  bool CanRequestAds() const override { return _canRequestAds; }
  void Tick(double realSeconds) override { _poster.Tick(realSeconds); }

  bool answered() const { return _answered; }
  const std::string& path() const { return _path; }

 private:
  void Remember(bool canRequestAds);
  DelayedPoster _poster;
  std::string _path;
  FormPresenter _presenter;
  std::shared_ptr<char> _alive = std::make_shared<char>();  // the form may answer after we are gone
  bool _answered = false;
  bool _canRequestAds = false;
};

}  // namespace services
