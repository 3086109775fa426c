#pragma once
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace kelvora {

// A second, inert navigation component. When created it shows HomePanel and hides SettingPanel
// and SkinPanel; its click handlers do nothing and playernameTxt is not used. The screens run
// through CanvasManager and the panels instead; this stays for objects authored with it.
class UINavigation : public engine::Component {
 public:
  engine::Ref<engine::GameObject> HomePanel;
  engine::Ref<engine::GameObject> SettingPanel;
  engine::Ref<engine::GameObject> SkinPanel;
  engine::Ref<engine::Text> playernameTxt;

  static void reflect(engine::Reflector& r) {
    r.field("HomePanel", &UINavigation::HomePanel)
        .field("SettingPanel", &UINavigation::SettingPanel)
        .field("SkinPanel", &UINavigation::SkinPanel)
        .field("playernameTxt", &UINavigation::playernameTxt);
  }

  void Awake() override;

  void SettingClick() {}
  void ShopSkinClick() {}
  void WatchAdsAdd10SizeClick() {}
  void StartGameClick() {}
};

}  // namespace kelvora
