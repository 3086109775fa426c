#pragma once
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace kelvora {

// The settings panel over the home screen: the sound and vibration switches of the sound
// controller (which stores them), each an image coloured c_On or c_Off; a button that opens the
// rating panel; and the close button.
class PanelSetting : public engine::Component {
 public:
  engine::Ref<engine::Image> imgSound;
  engine::Ref<engine::Image> imgVibra;
  engine::Color c_On{0.24f, 0.86f, 0.42f, 1};
  engine::Color c_Off{0.72f, 0.76f, 0.8f, 1};
  engine::Ref<engine::Button> btnSound;
  engine::Ref<engine::Button> btnVibra;
  engine::Ref<engine::Button> btnRate;
  engine::Ref<engine::Button> btnClose;

  static void reflect(engine::Reflector& r) {
    r.field("imgSound", &PanelSetting::imgSound)
        .field("imgVibra", &PanelSetting::imgVibra)
        .field("c_On", &PanelSetting::c_On)
        .field("c_Off", &PanelSetting::c_Off)
        .field("btnSound", &PanelSetting::btnSound)
        .field("btnVibra", &PanelSetting::btnVibra)
        .field("btnRate", &PanelSetting::btnRate)
        .field("btnClose", &PanelSetting::btnClose);
  }

  void Awake() override;
  // Shown: the switches show the settings as they are.
  void OnEnable() override;

  void OnClickSound();
  void OnClickVibra();
  void ResetUI();
  // Opens the rating panel over this one.
  void BtnRate();
  void OnClose();

 private:
  static constexpr float kKnobInset = 10;  // reference pixels between the knob and the track's end
  void ShowSwitch(const engine::Ref<engine::Image>& image, bool on) const;
};

}  // namespace kelvora
