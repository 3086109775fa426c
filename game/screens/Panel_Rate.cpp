/*
 * Keeps the chosen star as one zero-based index that the star row, the saved value and the store
 * decision all read. Awake registers the panel with the screen holder and wires the buttons,
 * OnShow draws the row before the popup opens, and BtnRate records the choice before it decides
 * how to leave.
 */
#include "game/screens/Panel_Rate.h"

#include <string>

#include "engine/platform/Browser.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"

#include "game/analytics/AnalyticsManager.h"
#include "game/foundation/StoreLink.h"
#include "game/foundation/StoredKeys.h"
#include "game/foundation/Timer.h"
#include "game/screens/CanvasManager.h"

namespace kelvora {

ENGINE_COMPONENT(Panel_Rate);

void Panel_Rate::Awake() {
  BasePopup::Awake();
  _instance = this;
  // The holder names the rating panel that is open, as it names every other panel.
  if (CanvasManager* holder = CanvasManager::ins.get()) holder->panelRate = gameObject();
  for (size_t i = 0; i < listStar.size(); ++i) {
    engine::Button* button = listStar[i] ? listStar[i]->GetComponent<engine::Button>() : nullptr;
    // Copied into the handler by value, so each star keeps its own number after the loop has moved
    // on.
    const int index = int(i);
    if (button) button->onClick.AddListener([this, index] { BtnStar(index); });
  }
  if (btnRate) btnRate->onClick.AddListener([this] { BtnRate(); });
  if (btnClose) btnClose->onClick.AddListener([this] { Close(); });
}

void Panel_Rate::OnShow() {
  RefreshUI();
  Show(nullptr, true, nullptr);
}

void Panel_Rate::BtnStar(int index) {
  star = index;
  RefreshUI();
}

void Panel_Rate::RefreshUI() {
  for (size_t i = 0; i < listStar.size(); ++i) {
    engine::GameObject* starObject = listStar[i].get();
    if (!starObject || starObject->transform()->childCount() == 0) continue;
    // With star = 2 the mark is off on indexes 0 to 2 and on for 3 and 4.
    starObject->transform()->GetChild(0)->gameObject()->SetActive(int(i) > star);
  }
}

void Panel_Rate::BtnRate() {
  // What is stored and logged is the index, so five stars are recorded as 4.
  StoredKeys::SetInt(StoredKeys::RATE, star);
  if (AnalyticsManager* analytics = AnalyticsManager::Instance.get())
    analytics->LogEvent("Rate", std::to_string(star), 0);
  if (star < kStoreFromStar) {
    Close();
    return;
  }
  engine::Browser::OpenURL(StoreLink::Load(gameObject()->world().runtime().assetsDir()).Url());
  // The delayed call tests this Ref, since the panel may be gone when the delay ends.
  engine::Ref<Panel_Rate> self(this);
  Timer::Schedule(this, kCloseDelay, [self] {
    if (self) self->Close();
  });
}

void Panel_Rate::Close() { Hide(); }

}  // namespace kelvora
