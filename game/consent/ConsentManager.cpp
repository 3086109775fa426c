/*
 * Runs the consent step as a chain of service callbacks. InitConsent stores the hooks and asks for
 * an update, OnInfoUpdated either finishes or pauses and asks for the form, and OnFormDone resumes
 * and decides whether the stored callback runs. The two service handlers hold a Ref to the manager
 * and do nothing if it is gone by the time they are called.
 */
#include "game/consent/ConsentManager.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"

#include "services/ServiceHub.h"

namespace kelvora {

ENGINE_COMPONENT(ConsentManager);

void ConsentManager::Awake() {
  Instance = this;
  gameObject()->world().DontDestroyOnLoad(gameObject());
}

void ConsentManager::InitConsent(std::function<void()> callback, std::function<void()> pauseFunc,
                                 std::function<void()> resumeFunc) {
  _callback = std::move(callback);
  _pauseFunc = std::move(pauseFunc);
  _resumeFunc = std::move(resumeFunc);
  // The presenter is registered before the request goes out, so it is in place by the time the
  // service may want the form.
  ConnectForm();

  services::ConsentRequest request;
  request.tagForUnderAgeOfConsent = false;
  if (_isDebug) {
    request.debug = true;
    request.debugGeography = kDebugGeography;
    request.testDeviceIds = _testDeviceIds;
  }
  engine::Ref<ConsentManager> self(this);
  services::ServiceHub::Current().consent().RequestInfoUpdate(request, [self](const services::ConsentError& error) {
    if (self) self->OnInfoUpdated(error);
  });
}

void ConsentManager::ConnectForm() {
  const bool someoneToAsk = gameObject()->world().runtime().config().interactive || askWhenHeadless;
  if (!someoneToAsk) return;
  if (!form) {
    engine::Log::Error("ConsentManager '" + name() + "': form is not set; the consent form cannot be shown");
    return;
  }
  // The presenter captures the form and not the manager, so it depends only on the form still
  // existing.
  engine::Ref<ConsentForm> panel = form;
  services::ServiceHub::Current().consent().SetFormPresenter([panel](std::function<void(bool)> answer) {
    if (panel) {
      panel->Show(std::move(answer));
      return;
    }
    // Game time stands still until the form answers, so a form that is gone must not leave it so.
    engine::Log::Error("ConsentManager: the consent form is gone; ads are allowed without asking");
    answer(true);
  });
}

void ConsentManager::OnInfoUpdated(const services::ConsentError& error) {
  if (error) {
    engine::Log::Warning("consent: updating the consent information failed: " + *error);
    // This path ends before the pause, so it has no resume to match.
    Run(_callback);
    return;
  }
  Run(_pauseFunc);
  engine::Ref<ConsentManager> self(this);
  services::ServiceHub::Current().consent().LoadAndShowFormIfRequired([self](const services::ConsentError& error) {
    if (self) self->OnFormDone(error);
  });
}

void ConsentManager::OnFormDone(const services::ConsentError& error) {
  // Resuming comes first and on every outcome, so an error or a refusal cannot leave the game
  // paused.
  Run(_resumeFunc);
  if (error) engine::Log::Warning("consent: the consent form failed: " + *error);
  if (error || services::ServiceHub::Current().consent().CanRequestAds()) Run(_callback);
}

}  // namespace kelvora
