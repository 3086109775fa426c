#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/Service.h"

namespace services {

struct ConsentRequest {
  bool tagForUnderAgeOfConsent = false;
  // Debug settings: a debug geography (the consent service's own code) and test devices.
  bool debug = false;
  int debugGeography = 0;
  std::vector<std::string> testDeviceIds;
};

// An error reported by the consent service; empty when the step succeeded.
using ConsentError = std::optional<std::string>;

// The advertising provider's consent service. Callbacks run on the main thread.
class IConsentService : public Service {
 public:
  virtual void RequestInfoUpdate(const ConsentRequest& request, std::function<void(const ConsentError&)> done) = 0;
  // Shows the consent form when the player has not answered yet; `done` runs once the player has
  // answered, or at once when no form was needed.
  virtual void LoadAndShowFormIfRequired(std::function<void(const ConsentError&)> done) = 0;
  // Whether ads may be requested under the consent given.
  virtual bool CanRequestAds() const = 0;

  // Who shows the form when the service itself has no screen to draw on (the desktop's): the
  // presenter is handed an answer callback and calls it once with the player's choice. A service
  // whose platform draws its own form ignores it.
  using FormPresenter = std::function<void(std::function<void(bool canRequestAds)> answer)>;
  // By value: an implementation keeps it (moves it into place).
  virtual void SetFormPresenter(FormPresenter presenter) {}  // NOLINT(performance-unnecessary-value-param)
};

}  // namespace services
