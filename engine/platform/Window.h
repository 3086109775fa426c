#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/platform/FrameLog.h"
#include "engine/render/RenderScaleControl.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class Runtime;
class Renderer;
class DevPanel;
class Input;
class RenderTarget;

// How silhouettes are smoothed. Auto: 4x multisampling on a graphics card; on a software
// rasterizer (llvmpipe under xvfb, CI), which pays for every sample, the edge-smoothing post
// pass instead, so the frame rate holds.
enum class Antialiasing : uint8_t { Auto, None, SmoothEdges, Multisample };

struct WindowOptions {
  int width = 540;  // window size in pixels; portrait like a phone
  int height = 960;
  std::string title = "Kelvora";
  std::string screenshotPath;  // when set: save the frame shown at `screenshotAt` as PNG
  double screenshotAt = 0;     // seconds of real (unscaled) time since start
  bool vsync = false;          // pacing is the frame loop's; vertical sync only on request
  bool hidden = false;         // offscreen: no window on screen, same pictures (tests, benchmarks)
  bool resizable = true;
  Antialiasing antialiasing = Antialiasing::Auto;
  bool devPanel = true;      // F1 developer panel (never in hidden windows)
  bool ignoreInput = false;  // a replay is playing: only closing the window gets through
  // The 3D pass's share of the window's width and height, in (0, 1]; 0 adapts it to the frame
  // time (RenderScaleControl), which the game's window does. The interface is always drawn at
  // full size.
  float renderScale = 1;
  std::string frameLogPath;  // when set: one line per frame shown (FrameLog)
};

// The window of window mode: an SDL window with an OpenGL 3.3 core context, the renderer that
// draws into it, and the bridge from SDL's events to Input and to the application moments.
// At the gathering moment, before anything reads input, it polls events and queues pointer,
// touch, key, text and game-controller events into Input. Quitting, closing the window or
// Escape sends the application-quit moment and asks the runtime to stop; losing focus or being
// minimised pauses, coming back resumes. At the render moment it draws the frame, saves the screenshot
// when its time has come, and swaps.
class Window final : public EngineModule {
 public:
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void OnPhase(FramePhase phase, Runtime& runtime) override;

  // Draws the current state of the world and reads the picture back as RGBA8 rows, top row
  // first (tests). False when nothing could be drawn.
  bool Capture(std::vector<uint8_t>& rgba);
  // Draws and shows one frame at once, outside the frame order, and waits for the GPU to
  // finish it (benchmarks).
  void RenderNow();

  int width() const { return _width; }  // drawable size in pixels
  int height() const { return _height; }
  Renderer& renderer() { return *_renderer; }
  float lastRenderMs() const { return _renderMs; }
  // The scale the 3D pass is drawn at now.
  float renderScale() const { return _scale; }
  // A fixed scale in (0, 1], or 0 to adapt it to the frame time from now on.
  void SetRenderScale(float scale);
  // The antialiasing in effect (Auto resolved to what the driver got).
  Antialiasing antialiasing() const;
  bool screenshotSaved() const { return _screenshotSaved; }
  void SetVSync(bool on);
  void SetDevPanelVisible(bool visible);
  bool devPanelVisible() const;

 private:
  friend Window* CreateWindowModule(Runtime& runtime, WindowOptions options);
  Window(Runtime& runtime, WindowOptions options);
  bool Open();
  void PollEvents();
  // Whether this frame is drawn through the panel to measure the scene (see _probeStep), and
  // what its time says once shown.
  void PlanHiddenSceneFrame();
  void TakeHiddenSceneFrame(float frameMs);
  void HandleEvent(const SDL_Event& event);
  void OpenController(int deviceIndex);
  void RequestQuit();
  void SetPaused(bool paused);
  void UpdateSize();
  void Draw();
  void Present();

  Runtime& _runtime;
  WindowOptions _options;
  SDL_Window* _window = nullptr;
  void* _context = nullptr;
  bool _videoStarted = false;
  std::unique_ptr<Renderer> _renderer;
  std::unique_ptr<DevPanel> _devPanel;
  std::unique_ptr<RenderTarget> _target;
  int _width = 0, _height = 0;
  float _pointScale = 1;  // drawable pixels per window coordinate (HiDPI)
  int _samples = 0;       // multisampling of the scene
  bool _smoothEdges = false;
  bool _paused = false;
  bool _minimized = false;
  bool _quitSent = false;
  bool _sizeKnown = false;
  bool _screenshotSaved = false;
  float _renderMs = 0;
  uint64_t _frameStart = 0;  // performance counter at the frame's input gathering
  float _scale = 1;
  uint64_t _framesDrawn = 0;
  bool _shownOnce = false;
  bool _warming = false;  // this frame took a warm-up step: its time says nothing of the scene
  RenderScaleControl _scaleControl;
  // The first race starts at a scale measured on the home screen: frames drawn as if the
  // panel over the scene were not there (the scene under it), one at the floor that meets what
  // a first scaled frame meets, then one at scale 1 and one at the floor that are timed. The scene measured, how far that has got, the first frame's time, what the scene
  // held then (a change in between starts again), the tries and the frames since it loaded.
  std::string _probedScene;
  int _probeStep = 0;
  float _probeAtOne = 0;
  size_t _probeObjects = 0;
  int _probeTries = 0;
  uint64_t _sceneFrames = 0;
  bool _probeFrame = false;  // this frame is one of them
  // The scene whose drawn frames last fed the scale, and how many did: once a whole decision's
  // worth has, that scene is not measured again.
  std::string _fedScene;
  int _fedFrames = 0;
  FrameLog _frameLog;
  void* _controller = nullptr;  // SDL_GameController*, kept out of this header
  bool _controllerStarted = false;
  glm::vec2 _lastControllerStick{0};
  std::unordered_map<int64_t, int> _fingers;  // SDL finger id -> Input finger id (1 and up)
  std::vector<uint8_t> _pixels;
};

// Opens the window and adds it to `runtime`'s modules (window mode; the executable calls this,
// the runtime does not create it). Returns null, with the reason logged, when there is no
// display or no OpenGL 3.3 core context; the runtime is left without a window then.
Window* CreateWindowModule(Runtime& runtime, WindowOptions options);

}  // namespace engine
