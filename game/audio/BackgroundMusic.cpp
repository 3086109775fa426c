#include "game/audio/BackgroundMusic.h"

#include "game/audio/SoundController.h"
#include "game/foundation/Yielders.h"

namespace kelvora {

ENGINE_COMPONENT(BackgroundMusic);

void BackgroundMusic::Start() { StartRoutine(ie_Play()); }

engine::Routine BackgroundMusic::ie_Play() {
  co_await Yielders::EndOfFrame();
  SoundController::PlayBackgroundSound(&music, loop);
}

}  // namespace kelvora
