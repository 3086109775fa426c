/*
 * Drives one GameApp from start to exit status: frames run only after a successful Start, while
 * Finish is called on both paths.
 */
#include "engine/runtime/Runtime.h"

#include "app/GameApp.h"

namespace kelvora {

int RunGame(AppOptions options) {
  GameApp app(std::move(options));
  if (app.Start()) {
    engine::Runtime& runtime = app.runtime();
    if (app.options().seconds >= 0) {
      runtime.RunFor(app.options().seconds);
    } else {
      while (!runtime.quitRequested()) runtime.RunFor(1.0);
    }
  }
  return app.Finish();
}

}  // namespace kelvora
