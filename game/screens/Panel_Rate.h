#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

#include "game/popups/SingletonPopup.h"

namespace kelvora {

// The five-star rating panel, a popup opened from the settings panel. The chosen star is
// stored under "Rate" and logged; four or five stars open the application's page in the store
// (StoreLink) and close the panel half a second later, fewer close it at once.
class Panel_Rate : public PopupSystem::SingletonPopup<Panel_Rate> {
 public:
  static constexpr int kStoreFromStar = 3;    // index of the fourth star
  static constexpr float kCloseDelay = 0.5f;  // game time, after the store was opened

  // Index of the chosen star, 0 (first) to 4 (fifth).
  int star = 4;
  // The five stars, first to fifth; each one's first child marks it as not chosen, and each
  // one's Button chooses it.
  std::vector<engine::Ref<engine::GameObject>> listStar;
  engine::Ref<engine::Button> btnRate;
  engine::Ref<engine::Button> btnClose;

  static void reflect(engine::Reflector& r) {
    BasePopup::reflect(r);
    r.field("star", &Panel_Rate::star)
        .field("listStar", &Panel_Rate::listStar)
        .field("btnRate", &Panel_Rate::btnRate)
        .field("btnClose", &Panel_Rate::btnClose);
  }

  void Awake() override;

  void OnShow();
  void BtnStar(int index);
  // Each star's overlay shows exactly when the star lies beyond the chosen one.
  void RefreshUI();
  void BtnRate();
  void Close();
};

}  // namespace kelvora
