/*
 * Wires the test panel's buttons and toggles to handlers in Awake. The amount buttons all go
 * through Check, which parses the matching field and drops the number, so only the error log shows
 * a result. isTest is refreshed on enable, on Show and when toggleEnable changes.
 */
#include "game/testing/TestManager.h"

#include <charconv>

#include "engine/core/Log.h"

namespace kelvora {

ENGINE_COMPONENT(TestManager);

namespace {
// An unset button is skipped, so a scene may leave some out.
void Listen(const engine::Ref<engine::Button>& button, std::function<void()> handler) {
  if (button) button->onClick.AddListener(std::move(handler));
}
}  // namespace

void TestManager::Awake() {
  SceneSingleton::Awake();
  Listen(btnOpen, [this] { Show(); });
  Listen(btnClose, [this] { Close(); });
  Listen(btnAddGold, [this] { AddGold(); });
  Listen(btnAddGem, [this] { AddGem(); });
  Listen(btnAddEnergy, [this] { AddEnergy(); });
  Listen(btnOpenLevel, [this] { OpenLevel(); });
  Listen(btnClearGameData, [this] { ClearGameData(); });
  if (toggleEnable) toggleEnable->onValueChanged.AddListener([this](bool) { changeEnable(); });
  if (toggleBlueBg) toggleBlueBg->onValueChanged.AddListener([this](bool) { BlueBgChange(); });
  if (toggleNerverDie) toggleNerverDie->onValueChanged.AddListener([this](bool) { NerverDieChange(); });
}

void TestManager::OnEnable() { changeEnable(); }

// Reads whether the control is active and enabled, not whether it is ticked.
void TestManager::changeEnable() { isTest = toggleEnable && toggleEnable->isActiveAndEnabled(); }

void TestManager::Show() {
  if (objPanel) objPanel->SetActive(true);
  // Comes after the panel is switched on, as that can change whether the toggle counts as active.
  changeEnable();
}

void TestManager::Close() {
  if (objPanel) objPanel->SetActive(false);
}

bool TestManager::ParseAmount(const std::string& field, const std::string& text, int& out) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  // "12a" stops before the end and " 5" or "+5" does not parse, so all are refused, as is a number
  // too big for int. out is left unchanged on failure.
  if (error != std::errc() || at != end || text.empty()) {
    engine::Log::Error("TestManager: " + field + " '" + text + "' is not a whole number");
    return false;
  }
  out = value;
  return true;
}

void TestManager::Check(const char* field, const engine::Ref<engine::InputField>& input) {
  int ignored = 0;
  // A missing input field is treated as empty text, which is logged as an error.
  ParseAmount(field, input ? input->text : std::string(), ignored);
}

void TestManager::AddGold() { Check("txtGold", txtGold); }
void TestManager::AddGem() { Check("txtGem", txtGem); }
void TestManager::AddEnergy() { Check("txtEnergy", txtEnergy); }
void TestManager::OpenLevel() { Check("txtLevelOpen", txtLevelOpen); }

}  // namespace kelvora
