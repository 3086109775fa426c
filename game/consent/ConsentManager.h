#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

#include "services/consent/IConsentService.h"

#include "game/consent/ConsentForm.h"

namespace kelvora {

// The consent step, run once by the loading screen: asks the advertising provider's consent
// service for the player's consent and, when ads may be requested, runs the callback that sets
// the ad services up. Lives in the Loading scene and is kept across scene loads.
//
// The step: update the consent information; on an error run the callback and stop. Otherwise
// pause (the hook sets the time scale to 0), let the service show its form if the player has not
// answered yet, resume (time scale 1), and run the callback when the form step reported an error
// or the service says ads may be requested. Consent refused: the callback never runs.
class ConsentManager : public engine::Component {
 public:
  // The debug geography code handed to the consent service with the debug settings.
  static constexpr int kDebugGeography = 1;

  // The live consent wrapper; set at creation.
  static inline engine::Ref<ConsentManager> Instance;

  // Set with the scene: attach debug settings (geography and test devices) to the request.
  bool _isDebug = false;
  std::vector<std::string> _testDeviceIds;
  // The form the desktop consent service shows. A run with no one to answer it (plain headless)
  // goes without a form (ads allowed for the run, nothing remembered) unless askWhenHeadless is
  // set (tests); window runs and replays of them are interactive and show it.
  engine::Ref<ConsentForm> form;
  bool askWhenHeadless = false;

  std::function<void()> _callback;
  std::function<void()> _pauseFunc;
  std::function<void()> _resumeFunc;

  static void reflect(engine::Reflector& r) {
    r.field("_isDebug", &ConsentManager::_isDebug)
        .field("_testDeviceIds", &ConsentManager::_testDeviceIds)
        .field("form", &ConsentManager::form)
        .field("askWhenHeadless", &ConsentManager::askWhenHeadless);
  }

  void Awake() override;

  // Stores the three hooks and starts the consent step; returns before it ends.
  void InitConsent(std::function<void()> callback, std::function<void()> pauseFunc, std::function<void()> resumeFunc);

 private:
  void ConnectForm();
  void OnInfoUpdated(const services::ConsentError& error);
  void OnFormDone(const services::ConsentError& error);
  static void Run(const std::function<void()>& hook) {
    if (hook) hook();
  }
};

}  // namespace kelvora
