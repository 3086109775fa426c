// The browser has no developer panel: Dear ImGui's desktop backends are not part of the web
// build, and a phone has no F1 key. The panel stays closed and lets every event through.
#include "engine/platform/detail/DevPanel.h"

namespace engine {

DevPanel::DevPanel(SDL_Window*, void*) {
  _ready = false;
  _frameIndex = 0;
  _frameMs.fill(0);
}
DevPanel::~DevPanel() = default;
bool DevPanel::ProcessEvent(const SDL_Event&) { return false; }
void DevPanel::Draw(Runtime&, const RenderStats&, float) {}
void DevPanel::DrawObject(GameObject&) {}
void DevPanel::DrawFields(const TypeInfo&, void*) {}
bool DevPanel::DrawValue(const char*, const TypeInfo&, void*) { return false; }

}  // namespace engine
