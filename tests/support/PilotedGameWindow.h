#pragma once
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"

#include "services/FakeServices.h"
#include "services/ServiceHub.h"

#include "game/autoplay/AutoPilot.h"

namespace kelvora::test {

// The shipped game in a hidden window, played by the pilot for one level: other companies'
// services faked, the first scene of the build list loaded. Null, with the reason in `why`, when
// there is no display for OpenGL (the caller skips). Log echo stays off; the caller turns it on.
inline engine::Window* StartPilotedGameInWindow(engine::Runtime& rt, engine::WindowOptions options, std::string& why) {
  engine::Log::SetEcho(false);
  engine::Window* window = nullptr;
  {
    engine::Log::Capture quiet;
    window = engine::CreateWindowModule(rt, options);
    if (!window) {
      engine::Log::SetEcho(true);
      why = "no display for OpenGL: " + quiet.text();
      return nullptr;
    }
  }
  auto fakes = services::MakeFakeServices(rt.mainThread());
  services::ServiceHub::Install(rt, std::move(fakes.set));
  AutoPilot::Install(rt, {.levels = 1}, [](const LevelResult&) {});
  rt.world().LoadScene(0);
  return window;
}

}  // namespace kelvora::test
