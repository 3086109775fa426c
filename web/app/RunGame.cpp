// The browser owns the loop: each animation frame runs one game frame, and the game's state
// lives on the heap between them (emscripten_set_main_loop unwinds main's stack). Under Node.js
// there is no page to hand frames back to, and the frames run back to back as on the desktop.
#include <emscripten.h>

#include <cstdio>

#include "app/GameApp.h"
#include "engine/runtime/Runtime.h"

namespace kelvora {
namespace {
struct BrowserLoop {
  GameApp* app = nullptr;
  double last = 0;  // emscripten_get_now() at the previous frame, milliseconds
};

void BrowserFrame(void* arg) {
  auto* loop = static_cast<BrowserLoop*>(arg);
  const double now = emscripten_get_now();
  const double seconds = loop->last > 0 ? (now - loop->last) / 1000.0 : 1.0 / 60.0;
  loop->last = now;
  loop->app->runtime().Frame(seconds);
  if (!loop->app->done()) return;
  emscripten_cancel_main_loop();
  const int status = loop->app->Finish();
  std::fflush(stdout);
  EM_ASM({ if (Module.kelvoraEnded) Module.kelvoraEnded($0); }, status);
}
}  // namespace

int RunGame(AppOptions options) {
  const bool inPage = EM_ASM_INT({ return typeof window !== 'undefined' ? 1 : 0; }) != 0;
  if (!inPage) {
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
  auto* loop = new BrowserLoop{new GameApp(std::move(options))};
  if (!loop->app->Start()) return loop->app->Finish();
  // 0 frames per second: the browser's animation frames set the pace.
  emscripten_set_main_loop_arg(BrowserFrame, loop, 0, 1);
  return 0;  // not reached: the loop above does not return
}

}  // namespace kelvora
