#pragma once
#include <array>

struct SDL_Window;
union SDL_Event;

namespace engine {

class Runtime;
class GameObject;
struct RenderStats;
struct TypeInfo;

// The developer panel of window mode (F1): frame time, draw calls, object count and the tree of
// the world's root objects with every component's reflected fields. Numbers, switches, vectors
// and colours can be edited in place; other fields are shown read-only. Built on Dear ImGui,
// drawn over the finished frame, never in screenshots.
class DevPanel {
 public:
  DevPanel(SDL_Window* window, void* glContext);
  ~DevPanel();
  DevPanel(const DevPanel&) = delete;
  DevPanel& operator=(const DevPanel&) = delete;

  bool visible() const { return _visible; }
  void SetVisible(bool visible) { _visible = visible; }
  // Hands an event to the panel; true when the panel is open and the pointer or keyboard is
  // over it, so the game should not see the event.
  bool ProcessEvent(const SDL_Event& event);
  // Draws into the bound framebuffer (the window's), when visible.
  void Draw(Runtime& runtime, const RenderStats& stats, float renderMs);

 private:
  void DrawObject(GameObject& object);
  void DrawFields(const TypeInfo& type, void* owner);
  bool DrawValue(const char* label, const TypeInfo& type, void* value);

  bool _visible = false;
  bool _ready = false;
  std::array<float, 120> _frameMs{};
  int _frameIndex = 0;
};

}  // namespace engine
