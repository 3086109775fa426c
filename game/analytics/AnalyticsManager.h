#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

#include "services/analytics/AnalyticsParam.h"

#include "game/ads/AdConfig.h"
#include "game/analytics/AnalyticsEventID.h"
#include "game/analytics/AnalyticsParamID.h"

namespace kelvora {

struct ImpressionData;

// The front to the analytics and remote-configuration services. Lives in the Loading scene for
// the whole application. Fetches remote configuration once per start (retrying until a fetch
// succeeds), writes the values into the stored keys and into AdsManager and ADSShowManager, and
// sends the game's events: through the analytics service, and as the trace's `analytics` record.
class AnalyticsManager : public engine::Component {
 public:
  // The first instance created; it is kept across scene loads.
  static inline engine::Ref<AnalyticsManager> Instance;

  // Set once the dependency check found the analytics platform available.
  bool app = false;
  // False from the first frame until the first fetch attempt has ended, with success or not.
  bool _isRemoteDone = false;
  // False until the remote "inter_resume" is read; gates the resume advertisement.
  bool _isResumeAds = false;

  // Registers the first instance and writes the stored start values of "inter_time" (25),
  // "inter_resume" (1) and "rate_config" (3) where they are absent.
  void Awake() override;
  // Local defaults on the ad fronts, then the dependency check and the first fetch.
  void Start() override;

  // The event `parameter` with one integer parameter named `message` followed by "empty"
  // (callers pass an empty message, so it is "empty"), of value `value`; also a log line
  // "-------------<event>---<parameter name>---<value>".
  void LogEvent(std::string_view parameter, std::string_view message, int value);
  // The same with a text value.
  void LogEvent(std::string_view parameter, std::string_view message, std::string_view value);

  // "game_start": current_level (+1), lose_count, try_count.
  void LogGame_StartEvent(int current_level, int lose_count, int try_count);
  // "game_end": current_level (+1), lose_count, try_count, run_time, result.
  void LogGame_EndEvent(int current_level, int lose_count, int try_count, int run_time, std::string_view result);
  // "ad_start": current_level (+1), ad_location, ad_type.
  void LogAd_StartEvent(int current_level, std::string_view ad_location, std::string_view ad_type);
  // "ad_close": current_level unchanged, ad_location, ad_type, ad_result.
  void LogAd_Closeevent(int current_level, std::string_view ad_location, std::string_view ad_type,
                        std::string_view ad_result);
  // "ad_impression" of a mediation format: ad_platform, ad_source, ad_unit_name, currency,
  // value (double), placement, country_code, ad_format.
  void ADS_RevenuePain(const ImpressionData& data);

  // The level number as text, zero-padded to three digits like GameHelper::ConvetIndex.
  static std::string EventLevel(int index);

  // Starts a new fetch of remote configuration.
  void FetchRemoteData();

  // Sends one event: to the analytics service and as the trace's `analytics` record. Every event
  // of the game goes out through here.
  void Send(std::string_view name, const services::AnalyticsParams& params);

 private:
  void InitAnalytics();
  void OnFetched(bool ok, const std::string& error);
  void ReadRemoteValues();
  engine::Routine ie_ApplyRemote(bool isSpam, int64_t timeConfigAds, bool splash, bool popup, bool showOpenAds,
                                 int64_t levelShowRate);
  AdConfig _config;
  // Repeated identical fetch failures are logged once (the retry runs every second).
  std::string _lastFetchFailure;
  // The read's conversion message and its log line, kept: a configuration that stays unreadable
  // is read again every second, and that read allocates nothing.
  std::string _readError;
  std::string _logLine;
};

}  // namespace kelvora
