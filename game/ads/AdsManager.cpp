#include "game/ads/AdsManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include "services/ServiceHub.h"

#include "game/ads/AdConfig.h"
#include "game/ads/MediationManager.h"
#include "game/foundation/StoredKeys.h"
#include "game/screens/CanvasManager.h"

namespace kelvora {

ENGINE_COMPONENT(AdsManager);

void AdsManager::Awake() {
  // The phone version turns vertical sync off and asks for 60 frames per second here; the
  // engine's frame loop already runs at 60 without vertical sync.
  if (!Instance) {
    Instance = this;
    gameObject()->world().DontDestroyOnLoad(gameObject());
  }
  const AdConfig config = AdConfig::Load(gameObject()->world().runtime().assetsDir());
  services::ServiceHub::Current().attribution().SetHostName(config.attributionHostName);
  _timeInter = 0;
  _timeCollectGc = 0;
  StoredKeys::SetFlag(StoredKeys::ADS_SHOW_RESUME, false);
  StoredKeys::SeedIfAbsent(StoredKeys::AD_RESUME_CONFIG);
}

void AdsManager::Update() {
  _timeInter += engine::Time::deltaTime();
  _timeCollectGc += engine::Time::deltaTime();
  if (_timeCollectGc >= 10) _timeCollectGc = 0;
}

void AdsManager::SetAdResume(bool isShowAdResume) {
  // The key is set on the object; it must be one of the stored keys the game knows.
  const StoredKey* key = StoredKeys::Find(ad_resume_config);
  if (!key) {
    engine::Log::Error("AdsManager: ad_resume_config \"" + ad_resume_config + "\" is not a stored key; nothing stored");
    return;
  }
  if (engine::Runtime::Current()) StoredKeys::SetFlag(*key, isShowAdResume);
}

void AdsManager::RequestInterstitial(std::function<void()> onFinish) {
  if (MediationManager* m = MediationManager::ins.get())
    m->ShowInterstitial("", std::move(onFinish));
  else if (onFinish)
    onFinish();  // nothing to show: the ad counts as over at once
}

void AdsManager::ShowInterstitial(std::function<void()> callback, bool resume, bool isSpam) {
  (void)callback;  // never run: no caller waits for the ad
  CanvasManager* holder = CanvasManager::ins.get();
  if (isSpam) {
    // The warning, then perhaps the splash, then the ad; none of it restarts the interval.
    const bool splash = splash_show_ads;
    auto afterWarning = [splash] {
      CanvasManager* h = CanvasManager::ins.get();
      if (splash && h)
        h->ShowAdsSplash([] { RequestInterstitial(nullptr); }, kSplashSeconds);
      else
        RequestInterstitial(nullptr);
    };
    if (holder)
      holder->ShowAdsWarning(afterWarning, kWarningSeconds);
    else
      afterWarning();
    return;
  }
  if (resume) {
    if (_timeInter >= kResumeInterval) RequestInterstitial(nullptr);
    return;
  }
  services::ServiceHub::Current().attribution().SendEvent("af_inters_ad_eligible", {});
  if (_timeInter < float(StoredKeys::GetInt(StoredKeys::INTER_TIME))) return;
  engine::Ref<AdsManager> self = this;
  auto finished = [self] {
    if (self) self->_timeInter = 0;
    StoredKeys::SetFlag(StoredKeys::ADS_SHOW_RESUME, false);
  };
  if (splash_show_ads && holder)
    holder->ShowAdsSplash([finished] { RequestInterstitial(finished); }, kSplashSeconds);
  else
    RequestInterstitial(finished);
}

bool AdsManager::IsRewardReady() const {
  MediationManager* m = MediationManager::ins.get();
  return m && m->isRewardedAvailable();
}

void AdsManager::ShowReward(std::function<void()> callback) {
  if (MediationManager* m = MediationManager::ins.get()) m->ShowRewardedAd("", std::move(callback), nullptr);
  services::ServiceHub::Current().attribution().SendEvent("af_rewarded_ad_eligible", {});
}

}  // namespace kelvora
