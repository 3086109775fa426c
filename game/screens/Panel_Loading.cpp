/*
 * Carries the game from its first scene to the home screen in one long routine: network, consent,
 * profile, remote settings, app-open ad, main scene, handover. The order matters, as each step
 * relies on what the earlier ones set up. The bar moves in timed steps and does not measure real
 * progress; the waits between its two phases are what hold the sequence back. Update runs beside
 * the routine, keeping the clock that limits the ad wait and choosing how long each bar step
 * lasts.
 */
#include "game/screens/Panel_Loading.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/text/Font.h"

#include "game/ads/AOAManager.h"
#include "game/ads/AdsManager.h"
#include "game/ads/MediationManager.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/consent/ConsentManager.h"
#include "game/foundation/GameHelper.h"
#include "game/foundation/StoredKeys.h"
#include "game/foundation/Timer.h"
#include "game/foundation/Yielders.h"
#include "game/lang/GameLanguage.h"
#include "game/network/NetworkState.h"
#include "game/profile/DataManager.h"
#include "game/racers/HumanName.h"
#include "game/screens/CanvasManager.h"
#include "game/screens/SwitchScene.h"
#include "game/support/Const.h"

namespace kelvora {

ENGINE_COMPONENT(Panel_Loading);

void Panel_Loading::OnEnable() {
  isLoadingDone = false;
  // Multi-touch needs no switching off: the interface follows the primary pointer only. The
  // panel is shown by being enabled.
  if (txtLoading) txtLoading->setText(GameLanguage::Get("loading.1"));
  SetFill(0);
  StartRoutine(ie_Loading());
  StartRoutine(ie_LoadingText());
}

void Panel_Loading::Update() {
  // The clock starts only once the consent step has been started, so time spent offline before it
  // does not use up the ad wait.
  if (!_startCount) return;
  _countTime += engine::Time::deltaTime();
  // This is the length of one bar step in seconds, not the engine's time scale. The bar loops read
  // it at each step, so an ad that becomes available speeds up the steps that follow.
  _timeScale = AOAManager::IsAdAvailable() ? kFastStep : kSlowStep;
}

void Panel_Loading::SetFill(float amount) {
  if (imgFill) imgFill->fillAmount = amount;
}

engine::Routine Panel_Loading::ie_LoadingText() {
  const std::string one = GameLanguage::Get("loading.1");
  const std::string two = GameLanguage::Get("loading.2");
  const std::string three = GameLanguage::Get("loading.3");
  // Has no end of its own: it runs until HandOver hides the panel. One round of the three texts
  // takes 1.5 s.
  for (;;) {
    for (const std::string* text : {&one, &two, &three}) {
      if (txtLoading) txtLoading->setText(*text);
      co_await Yielders::Get(0.5f);
    }
  }
}

// Returns at once when online. Otherwise the notice is raised once and the connection is polled
// each frame, so loading resumes by itself when the network returns.
engine::Routine Panel_Loading::ie_WaitForNetwork() {
  if (NetworkState::IsReachable()) co_return;
  if (CanvasManager::ins) CanvasManager::ins->ShowPanelNetwork();
  // The panel stays up until its own button closes it.
  while (!NetworkState::IsReachable()) co_await engine::NextFrame{};
}

engine::Routine Panel_Loading::ie_Loading() {
  // Polled from the next frame on, so every object of the scene exists before the consent step.
  co_await engine::WaitUntil([] { return bool(CanvasManager::ins); });
  PrepareTexts();  // the language is chosen and the stored name readable from the first frame
  co_await ie_WaitForNetwork();

  StartConsent();
  _startCount = true;

  for (int i = 0; i < kFirstPhaseSteps; ++i) {
    SetFill(float(i) * kFirstPhaseStep);
    co_await Yielders::Get(_timeScale);
  }

  // The profile has to be read before HandOver opens the home screen, whose coin counter is drawn
  // from it.
  if (DataManager* data = DataManager::ins.get())
    data->LoadData();
  else
    engine::Log::Error("Panel_Loading: no DataManager; the stored profile is not read");

  // Checked a second time because the connection may have dropped during the first phase, and the
  // remote settings come next.
  co_await ie_WaitForNetwork();

  // Cleared before the timer is set, so the wait starts fresh each time the panel is enabled. The
  // timer is the upper limit: with analytics absent or slow, loading goes on after kRemoteWait.
  _remoteWaitOver = false;
  Timer::Schedule(this, kRemoteWait, [this] { _remoteWaitOver = true; });
  co_await engine::WaitUntil(
      [this] { return _remoteWaitOver || (AnalyticsManager::Instance && AnalyticsManager::Instance->_isRemoteDone); });

  // The clock has been running since the consent step, so the first phase and the remote wait
  // count towards this limit. If they took longer than kAppOpenWait, this passes without waiting.
  co_await engine::WaitUntil([this] { return _countTime >= kAppOpenWait || AOAManager::IsAdAvailable(); });

  // The load is started before the ad is asked for, so it can proceed behind the ad and the second
  // phase of the bar.
  _loadMain = gameObject()->world().LoadSceneAsync(Const::SCENE_MAIN);
  if (AdsManager::Instance && AdsManager::Instance->AOA_IsShow && AOAManager::ins) AOAManager::ins->ShowAdIfAvailable();

  for (int i = kSecondPhaseFrom; i <= kSecondPhaseTo; ++i) {
    SetFill(float(i) * kSecondPhaseStep);
    co_await Yielders::Get(_timeScale);
  }

  // The bar may reach its end before the scene is ready; this wait is what guarantees a loaded
  // scene at handover.
  co_await engine::WaitUntil([this] { return _loadMain->isDone; });

  if (SwitchScene* switcher = SwitchScene::ins.get()) {
    engine::Ref<Panel_Loading> self(this);
    switcher->LoadScene([self] {
      if (self) self->HandOver();
    });
  } else {
    engine::Log::Error("Panel_Loading: no SwitchScene; handing over without the cover");
    HandOver();
  }
}

void Panel_Loading::PrepareTexts() {
  std::vector<std::string> fonts = textFonts;
  // A language with fonts of its own has the labels switch to them.
  for (const std::string& own : {GameLanguage::Font(), GameLanguage::TMFont()})
    if (!own.empty() && std::find(fonts.begin(), fonts.end(), own) == fonts.end()) fonts.push_back(own);
  const auto prepare = [&fonts](std::string_view text) {
    for (const std::string& font : fonts) engine::Font::Prepare(font, text);
  };
  // The names first: they are on screen from the level's first frame.
  prepare(GameHelper::UTF8TOUnicode(StoredKeys::GetText(StoredKeys::PLAYER_NAME)));
  // The names are read from the template's prototype, without creating an object from it. With no
  // template, or none of that component on it, this step is skipped.
  const engine::Template* registry = botNames.get();
  if (const HumanName* names = registry ? registry->prototype()->GetComponent<HumanName>() : nullptr)
    for (const Name& bot : names->info.listBotInfo) prepare(bot.name);
  // Level and coin counters are built from numbers at run time, so their digits cannot be counted
  // on to appear in the dictionary's texts.
  prepare("0123456789");
  if (GameLanguage::dict)
    for (const auto& [key, text] : *GameLanguage::dict) prepare(text);
}

void Panel_Loading::StartConsent() {
  ConsentManager* consent = ConsentManager::Instance.get();
  if (!consent) {
    engine::Log::Error("Panel_Loading: no ConsentManager; the ad services are not set up");
    return;
  }
  // The ad services are set up from the first callback, not directly, so they wait for the consent
  // step. The other two stop and restart game time; while it is stopped, _countTime stands still
  // and the ad wait is not used up.
  consent->InitConsent(
      [] {
        if (AOAManager::ins) AOAManager::ins->Setup();
        if (MediationManager::ins) MediationManager::ins->Setup();
      },
      [] { engine::Time::setTimeScale(0); }, [] { engine::Time::setTimeScale(1); });
}

void Panel_Loading::HandOver() {
  // The key is stored along with the event, so later launches find it and do not log the first
  // loading again.
  if (!StoredKeys::Has(StoredKeys::FIRST_LOADING)) {
    StoredKeys::SetInt(StoredKeys::FIRST_LOADING, 1);
    if (AnalyticsManager* analytics = AnalyticsManager::Instance.get())
      analytics->LogEvent("first_loading_complete", "", 0);
  }
  if (CanvasManager* holder = CanvasManager::ins.get(); holder && holder->panelHome) holder->panelHome->SetActive(true);
  // The home screen is switched on before this panel goes, so there is no moment with neither. The
  // done flag comes last: whoever sees it set finds the handover complete.
  gameObject()->SetActive(false);
  isLoadingDone = true;
}

}  // namespace kelvora
