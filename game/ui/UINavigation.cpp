/*
 * Sets which panel shows first; a reference left unassigned is skipped, so each is optional.
 */
#include "game/ui/UINavigation.h"

namespace kelvora {

ENGINE_COMPONENT(UINavigation);

void UINavigation::Awake() {
  if (HomePanel) HomePanel->SetActive(true);
  if (SettingPanel) SettingPanel->SetActive(false);
  if (SkinPanel) SkinPanel->SetActive(false);
}

}  // namespace kelvora
