#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineModule.h"

namespace engine {

// Opens web addresses in the desktop's browser or store application: in window mode through
// SDL_OpenURL (which starts the desktop's opener directly, never through a shell); headless it
// only logs. Only plain http and https addresses are opened: anything with another scheme,
// spaces, quotes or control characters is refused and logged, whatever configuration or data it
// came from. Every address asked for is remembered, for tests and tools.
class Browser final : public EngineModule {
 public:
  explicit Browser(Runtime& runtime);
  ~Browser() override;
  static Browser* Current();

  // True when the address was handed to the desktop (or, headless, accepted); false when it was
  // refused or the desktop could not open it.
  static bool OpenURL(std::string_view url);
  // Whether the address is one OpenURL would hand on.
  static bool IsSafeWebAddress(std::string_view url);

  // Addresses accepted so far, in order.
  const std::vector<std::string>& opened() const { return _opened; }

  void OnPhase(FramePhase, Runtime&) override {}

 private:
  Runtime& _runtime;
  Browser* _previous = nullptr;
  std::vector<std::string> _opened;
};

}  // namespace engine
