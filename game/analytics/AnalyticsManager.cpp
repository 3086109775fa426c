#include "game/analytics/AnalyticsManager.h"

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/reflect/Reflect.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include "services/ServiceHub.h"
#include "services/analytics/AnalyticsLine.h"

#include "game/ads/ADSShowManager.h"
#include "game/ads/AdsManager.h"
#include "game/ads/ImpressionData.h"
#include "game/analytics/RemoteKeys.h"
#include "game/emotes/Emoji.h"
#include "game/foundation/GameHelper.h"
#include "game/foundation/StoredKeys.h"
#include "game/foundation/Timer.h"

// The emote switch lives on the emote singleton; until that class is part of the build the
// remote-configuration steps that reach it are left out.

namespace kelvora {

ENGINE_COMPONENT(AnalyticsManager);

namespace {
services::ServiceHub& Hub() { return services::ServiceHub::Current(); }
// The platform counts a new visit after this much inactivity.
constexpr double kSessionTimeoutSeconds = 30 * 60;
// A failed fetch is tried again after this many seconds of game time, without limit.
constexpr float kRetrySeconds = 1;

// The trace's `config` record: a configuration value applied, and where it came from.
void TraceConfig(std::string_view key, std::string_view value, std::string_view source) {
  if (auto r = engine::Trace::Begin("config")) r.Str("key", key).Str("value", value).Str("source", source);
}
const char* BoolText(bool b) { return b ? "true" : "false"; }
}  // namespace

void AnalyticsManager::Awake() {
  // Only an instance that finds Instance unset registers itself and is kept across scene loads. A
  // later one still loads its own configuration below, and its seeding leaves keys that are
  // already present alone.
  if (!Instance) {
    Instance = this;
    gameObject()->world().DontDestroyOnLoad(gameObject());
  }
  _config = AdConfig::Load(gameObject()->world().runtime().assetsDir());
  // Seeding happens in Awake because Start reads the stored interval back for its trace.
  StoredKeys::SeedIfAbsent(StoredKeys::INTER_TIME);
  StoredKeys::SeedIfAbsent(StoredKeys::INTER_RESUME);
  StoredKeys::SeedIfAbsent(StoredKeys::RATE_CONFIG);
}

void AnalyticsManager::Start() {
  _isRemoteDone = false;
  // Either ad singleton may not exist yet. Its defaults are then skipped rather than waited for,
  // unlike in ie_ApplyRemote, which suspends until both are there.
  if (AdsManager* ads = AdsManager::Instance.get()) {
    ads->isSpamAds = true;
    ads->IS_SHOW_IN_PLAY_HIT = true;
    ads->RateInLevel = 10000;
  }
  if (ADSShowManager* show = ADSShowManager::ins.get()) {
    show->TIME_CONFIG_ADS = 25;
    show->CASE_ABTEST = 0;
    show->TIME_OVERLOAD_CASE_1 = 25;
  }
  if (Emoji* emoji = Emoji::ins.get()) emoji->isUseEmoji = true;
  TraceConfig(RemoteKeys::INTER_TIME, std::to_string(StoredKeys::GetInt(StoredKeys::INTER_TIME)), "default");
  // These texts repeat by hand the numbers and flags assigned above, so a changed default has to
  // be changed in both places.
  TraceConfig(RemoteKeys::IS_SPAM, "true", "default");
  TraceConfig(RemoteKeys::TIME_CONFIG_ADS, "25", "default");
  TraceConfig(RemoteKeys::LEVEL_SHOW_RATE, "10000", "default");
  // The answer may arrive after this component is gone, so the callback holds a Ref and tests it
  // instead of capturing a bare this. The fetch and timer callbacks below follow the same pattern.
  engine::Ref<AnalyticsManager> self = this;
  // If the platform is not available, no fetch starts from here and _isRemoteDone stays false,
  // unless something else calls FetchRemoteData. Code that waits for that flag has to allow for
  // this.
  Hub().analytics().CheckDependencies([self](services::AnalyticsStatus status) {
    if (!self) return;
    if (status == services::AnalyticsStatus::Available) {
      self->app = true;
      self->InitAnalytics();
    } else {
      engine::Log::Error(std::string("AnalyticsManager: the analytics platform is not available (") +
                         services::AnalyticsStatusName(status) + "); remote configuration is not fetched this run");
    }
  });
}

void AnalyticsManager::InitAnalytics() {
  Hub().remoteConfig().SetDefaults({});  // a key the configuration lacks reads as the empty text
  Hub().analytics().SetSessionTimeout(kSessionTimeoutSeconds);
  FetchRemoteData();
}

void AnalyticsManager::FetchRemoteData() {
  engine::Log::Info("Retching data...");
  engine::Ref<AnalyticsManager> self = this;
  Hub().remoteConfig().Fetch([self](const services::FetchResult& result) {
    if (self) self->OnFetched(result.ok, result.error);
  });
}

void AnalyticsManager::OnFetched(bool ok, const std::string& error) {
  if (!ok) {
    if (error != _lastFetchFailure)
      engine::Log::Warning("AnalyticsManager: remote configuration fetch failed: " + error);
    _lastFetchFailure = error;
    engine::Ref<AnalyticsManager> self = this;
    Timer::Schedule(this, kRetrySeconds, [self] {
      if (self) self->FetchRemoteData();
    });
  } else {
    _lastFetchFailure.clear();
    engine::Log::Warning("AnalyticsManager: remote configuration fetch completed");
    Hub().remoteConfig().Activate();
    ReadRemoteValues();
  }
  _isRemoteDone = true;
}

// Works in two stages. The interstitial interval and the resume flag are stored one by one as they
// convert; the next six values are collected in locals and handed over together, so one bad value
// among them leaves all six unapplied. For example, if the interval reads 30 and the resume flag
// does not convert, 30 stays stored, the resume flag keeps its old value and a new fetch follows
// one second later.
void AnalyticsManager::ReadRemoteValues() {
  engine::Log::Warning("fetchTasking");
  services::IRemoteConfig& remote = Hub().remoteConfig();
  std::string& error = _readError;
  // Reads stop at the first value that does not convert; what was stored before it stays.
  auto fail = [&] {
    // The phone version fetches again at once; here the next fetch waits the retry interval, so
    // a configuration that stays malformed is not fetched every frame.
    engine::Ref<AnalyticsManager> self = this;
    Timer::Schedule(this, kRetrySeconds, [self] {
      if (self) self->FetchRemoteData();
    });
    _logLine.assign("AnalyticsManager: remote configuration not applied: ").append(error);
    engine::Log::Warning(_logLine);
  };

  int32_t interTime = 0;
  if (!remote.GetValue(RemoteKeys::INTER_TIME).AsInt(interTime, error)) return fail();
  StoredKeys::SetInt(StoredKeys::INTER_TIME, interTime);
  TraceConfig(RemoteKeys::INTER_TIME, std::to_string(interTime), remote.sourceKind());
  bool interResume = false;
  if (!remote.GetValue(RemoteKeys::INTER_RESUME).AsBool(interResume, error)) return fail();
  // The member serves the running game, while the stored flag written next outlasts this run.
  _isResumeAds = interResume;
  StoredKeys::SetFlag(StoredKeys::INTER_RESUME, interResume);
  TraceConfig(RemoteKeys::INTER_RESUME, BoolText(interResume), remote.sourceKind());

  bool isSpam = false, splash = false, popup = false, showOpenAds = false;
  int64_t timeConfigAds = 0;
  int32_t levelShowRate = 0;
  if (!remote.GetValue(RemoteKeys::IS_SPAM).AsBool(isSpam, error)) return fail();
  if (!remote.GetValue(RemoteKeys::TIME_CONFIG_ADS).AsLong(timeConfigAds, error)) return fail();
  if (!remote.GetValue(RemoteKeys::SPLASH_SHOW_ADS).AsBool(splash, error)) return fail();
  if (!remote.GetValue(RemoteKeys::POPUP_SHOW_ADS).AsBool(popup, error)) return fail();
  if (!remote.GetValue(RemoteKeys::SHOW_OPEN_ADS).AsBool(showOpenAds, error)) return fail();
  if (!remote.GetValue(RemoteKeys::LEVEL_SHOW_RATE).AsInt(levelShowRate, error)) return fail();
  // Reached only when all the values above have converted, so the routine needs no error path for
  // them.
  StartRoutine(ie_ApplyRemote(isSpam, timeConfigAds, splash, popup, showOpenAds, levelShowRate));
}

// The parameters are taken by value because the routine outlives the call that starts it;
// references to the caller's locals would dangle after the first wait.
engine::Routine AnalyticsManager::ie_ApplyRemote(bool isSpam, int64_t timeConfigAds, bool splash, bool popup,
                                                 bool showOpenAds, int64_t levelShowRate) {
  // Nothing is applied until both singletons exist at the same time. The pointer is taken after
  // this wait, and ads is not used after the later wait for Emoji, during which the object could
  // go away.
  co_await engine::WaitUntil([] { return AdsManager::Instance && ADSShowManager::ins; });
  AdsManager* ads = AdsManager::Instance.get();
  // Not a remote value: the switch is turned on whatever the configuration says.
  ads->IS_SHOW_IN_PLAY_HIT = true;
  ads->isSpamAds = isSpam;
  // The rate was read as a 32-bit number and only widened for the parameter, so narrowing it back
  // loses nothing.
  ads->RateInLevel = int32_t(levelShowRate);
  ads->splash_show_ads = splash;
  ads->AOA_IsShow = showOpenAds;
  ads->popup_show_ads = popup;
  // A float holds whole numbers exactly up to 16777216, so larger intervals may be rounded here,
  // while the trace below shows the number as read.
  ADSShowManager::ins->TIME_CONFIG_ADS = float(timeConfigAds);
  const char* source = Hub().remoteConfig().sourceKind();
  TraceConfig(RemoteKeys::IS_SPAM, BoolText(isSpam), source);
  TraceConfig(RemoteKeys::TIME_CONFIG_ADS, std::to_string(timeConfigAds), source);
  TraceConfig(RemoteKeys::SPLASH_SHOW_ADS, BoolText(splash), source);
  TraceConfig(RemoteKeys::POPUP_SHOW_ADS, BoolText(popup), source);
  TraceConfig(RemoteKeys::SHOW_OPEN_ADS, BoolText(showOpenAds), source);
  TraceConfig(RemoteKeys::LEVEL_SHOW_RATE, std::to_string(int32_t(levelShowRate)), source);
  // This value is optional, unlike those read before the routine started: if it does not convert,
  // a warning is logged, the current setting stays and no new fetch is scheduled.
  std::string error;
  bool showCollapAd = false;
  if (Hub().remoteConfig().GetValue(RemoteKeys::SHOW_COLLAP_AD).AsBool(showCollapAd, error)) {
    ads->show_collap_ad = showCollapAd;
    TraceConfig(RemoteKeys::SHOW_COLLAP_AD, BoolText(showCollapAd), source);
  } else {
    engine::Log::Warning("AnalyticsManager: " + error + "; show_collap_ad keeps its value");
  }
  // Waiting for Emoji comes last so that a missing emote singleton cannot hold back the
  // advertising values.
  co_await engine::WaitUntil([] { return bool(Emoji::ins); });
  Emoji::ins->isUseEmoji = true;
  engine::Log::Warning(std::string("Remote done: ") + (isSpam ? "True" : "False"));
}

void AnalyticsManager::Send(std::string_view name, const services::AnalyticsParams& params) {
  // The test keeps the parameters from being turned into JSON when tracing is off.
  if (engine::Trace::enabled())
    engine::Trace::Begin("analytics").Str("name", name).Raw("params", services::AnalyticsLine::ParamsJson(params));
  Hub().analytics().LogEvent(name, params);
}

// The message becomes part of the parameter's name and not its value: message "x" with value 5
// sends the parameter "xempty" = 5.
void AnalyticsManager::LogEvent(std::string_view parameter, std::string_view message, int value) {
  const std::string name = std::string(message) + "empty";
  engine::Log::Info("-------------" + std::string(parameter) + "---" + name + "---" + std::to_string(value));
  Send(parameter, {{name, int64_t(value)}});
}

// The value goes out as a text parameter, so "5" sent here has a different type from the number 5
// sent by the integer overload.
void AnalyticsManager::LogEvent(std::string_view parameter, std::string_view message, std::string_view value) {
  const std::string name = std::string(message) + "empty";
  engine::Log::Info("-------------" + std::string(parameter) + "---" + name + "---" + std::string(value));
  Send(parameter, {{name, std::string(value)}});
}

// Takes the zero-based level index and reports index 0 as level 1. Widening before the addition
// keeps even the largest int from overflowing.
void AnalyticsManager::LogGame_StartEvent(int current_level, int lose_count, int try_count) {
  Send(AnalyticsEventID::GAME_START, {{AnalyticsParamID::CURRENT_LEVEL, int64_t(current_level) + 1},
                                      {AnalyticsParamID::LOSE_COUNT, int64_t(lose_count)},
                                      {AnalyticsParamID::TRY_COUNT, int64_t(try_count)}});
}

// The result is copied into a string of its own, so the caller's view need only last for the call.
void AnalyticsManager::LogGame_EndEvent(int current_level, int lose_count, int try_count, int run_time,
                                        std::string_view result) {
  Send(AnalyticsEventID::GAME_END, {{AnalyticsParamID::CURRENT_LEVEL, int64_t(current_level) + 1},
                                    {AnalyticsParamID::LOSE_COUNT, int64_t(lose_count)},
                                    {AnalyticsParamID::TRY_COUNT, int64_t(try_count)},
                                    {AnalyticsParamID::RUN_TIME, int64_t(run_time)},
                                    {AnalyticsParamID::RESULT, std::string(result)}});
}

void AnalyticsManager::LogAd_StartEvent(int current_level, std::string_view ad_location, std::string_view ad_type) {
  Send(AnalyticsEventID::AD_START, {{AnalyticsParamID::CURRENT_LEVEL, int64_t(current_level) + 1},
                                    {AnalyticsParamID::AD_LOCATION, std::string(ad_location)},
                                    {AnalyticsParamID::AD_TYPE, std::string(ad_type)}});
}

// The level goes out exactly as passed, without the added one of LogAd_StartEvent: with 4 passed
// to both, ad_start reports 5 and ad_close reports 4.
void AnalyticsManager::LogAd_Closeevent(int current_level, std::string_view ad_location, std::string_view ad_type,
                                        std::string_view ad_result) {
  Send(AnalyticsEventID::AD_CLOSE, {{AnalyticsParamID::CURRENT_LEVEL, int64_t(current_level)},
                                    {AnalyticsParamID::AD_LOCATION, std::string(ad_location)},
                                    {AnalyticsParamID::AD_TYPE, std::string(ad_type)},
                                    {AnalyticsParamID::AD_RESULT, std::string(ad_result)}});
}

// The platform name comes from the configuration loaded in Awake, the rest from the impression.
// The currency is fixed and nothing is converted here, so data.Revenue has to be in US dollars
// already.
void AnalyticsManager::ADS_RevenuePain(const ImpressionData& data) {
  // The desktop build is neither the editor nor a development build of the phone game, so
  // revenue is always reported.
  Send(AnalyticsEventID::AD_IMPRESSION, {{"ad_platform", _config.mediationPlatformName},
                                         {"ad_source", data.NetworkName},
                                         {"ad_unit_name", data.AdUnitIdentifier},
                                         {"currency", std::string("USD")},
                                         {"value", data.Revenue},
                                         {"placement", data.Placement},
                                         {"country_code", data.CountryCode},
                                         {"ad_format", data.AdFormat}});
}

// Adds nothing to the number, unlike AnalyticsEventID::StartLevel: 7 gives "007", so a caller with
// a zero-based index must add the one itself.
std::string AnalyticsManager::EventLevel(int index) { return GameHelper::ConvetIndex(index); }

}  // namespace kelvora
