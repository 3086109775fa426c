#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"

#include "game/foundation/SceneSingleton.h"

namespace kelvora {

// The developer's test panel: fields for amounts of gold, gems and energy and a level number,
// and a few switches, for trying values by hand. The numbers are only checked (a value that is
// not an integer is reported in the error log) and nothing else changes: the game reads none of
// this. Opened by the home screen's test button (btnOpen) or by switching objPanel on in the
// developer panel (F1).
class TestManager : public SceneSingleton<TestManager> {
 public:
  // The panel Show and Close switch; this manager stays on so it can open it.
  engine::Ref<engine::GameObject> objPanel;
  engine::Ref<engine::Toggle> toggleEnable;
  // Mirrors whether toggleEnable is an enabled control.
  bool isTest = false;
  engine::Ref<engine::InputField> txtGold;
  engine::Ref<engine::InputField> txtGem;
  engine::Ref<engine::InputField> txtEnergy;
  engine::Ref<engine::Toggle> toggleBlueBg;
  engine::Ref<engine::Toggle> toggleNerverDie;
  bool isBlueBg = false;     // never written
  bool isNerverDie = false;  // never written
  engine::Ref<engine::InputField> txtLevelOpen;

  // The panel's buttons; btnOpen sits on another screen.
  engine::Ref<engine::Button> btnOpen;
  engine::Ref<engine::Button> btnClose;
  engine::Ref<engine::Button> btnAddGold;
  engine::Ref<engine::Button> btnAddGem;
  engine::Ref<engine::Button> btnAddEnergy;
  engine::Ref<engine::Button> btnOpenLevel;
  engine::Ref<engine::Button> btnClearGameData;

  static void reflect(engine::Reflector& r) {
    SceneSingleton::reflect(r);
    r.field("objPanel", &TestManager::objPanel)
        .field("toggleEnable", &TestManager::toggleEnable)
        .field("isTest", &TestManager::isTest)
        .field("txtGold", &TestManager::txtGold)
        .field("txtGem", &TestManager::txtGem)
        .field("txtEnergy", &TestManager::txtEnergy)
        .field("toggleBlueBg", &TestManager::toggleBlueBg)
        .field("toggleNerverDie", &TestManager::toggleNerverDie)
        .field("isBlueBg", &TestManager::isBlueBg)
        .field("isNerverDie", &TestManager::isNerverDie)
        .field("txtLevelOpen", &TestManager::txtLevelOpen)
        .field("btnOpen", &TestManager::btnOpen)
        .field("btnClose", &TestManager::btnClose)
        .field("btnAddGold", &TestManager::btnAddGold)
        .field("btnAddGem", &TestManager::btnAddGem)
        .field("btnAddEnergy", &TestManager::btnAddEnergy)
        .field("btnOpenLevel", &TestManager::btnOpenLevel)
        .field("btnClearGameData", &TestManager::btnClearGameData);
  }

  void Awake() override;
  void OnEnable() override;

  void changeEnable();
  void Show();
  void Close();
  void AddGold();
  void AddGem();
  void AddEnergy();
  void OpenLevel();
  void BlueBgChange() {}
  void NerverDieChange() {}
  void ClearGameData() {}

  // Reads text as a signed 32-bit decimal integer; false (and one error line naming the field)
  // when it is not one.
  static bool ParseAmount(const std::string& field, const std::string& text, int& out);

 private:
  static void Check(const char* field, const engine::Ref<engine::InputField>& input);
};

}  // namespace kelvora
