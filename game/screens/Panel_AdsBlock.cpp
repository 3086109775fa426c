/*
 * Counts down in a text field, one value a second: from 5 it writes six values, and the final 0
 * stays.
 */
#include "game/screens/Panel_AdsBlock.h"

#include <string>

#include "game/foundation/Yielders.h"

namespace kelvora {

ENGINE_COMPONENT(Panel_AdsBlock);

void Panel_AdsBlock::Cooldown() { StartRoutine(ie_Cooldown()); }

engine::Routine Panel_AdsBlock::ie_Cooldown() {
  for (int count = kCooldownFrom; count >= 0; --count) {
    if (txtCooldown) txtCooldown->setText(std::to_string(count));
    co_await Yielders::Get(1.0f);
  }
}

}  // namespace kelvora
