#include "game/emotes/EmojiControl.h"

namespace kelvora {

ENGINE_COMPONENT(EmojiControl);

void EmojiControl::ShowEmoji(bool isFun, bool isLock) {}

}  // namespace kelvora
