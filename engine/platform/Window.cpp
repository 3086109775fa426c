#include "engine/platform/Window.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <epoxy/gl.h>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/GlDevice.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/detail/DevPanel.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

Key KeyFromScancode(SDL_Scancode code) {
  switch (code) {
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_W: return Key::W;
    case SDL_SCANCODE_A: return Key::A;
    case SDL_SCANCODE_S: return Key::S;
    case SDL_SCANCODE_D: return Key::D;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Enter;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_DELETE: return Key::Delete;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_HOME: return Key::Home;
    case SDL_SCANCODE_END: return Key::End;
    case SDL_SCANCODE_F1: return Key::F1;
    case SDL_SCANCODE_F2: return Key::F2;
    case SDL_SCANCODE_F3: return Key::F3;
    case SDL_SCANCODE_F4: return Key::F4;
    default: return Key::Unknown;
  }
}

// The left stick with a dead zone, x right and y up (SDL's y axis points down).
glm::vec2 ControllerStick(SDL_GameController* controller) {
  constexpr float kDeadZone = 0.2f;
  glm::vec2 v(float(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX)) / 32767.0f,
              -float(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY)) / 32767.0f);
  v = glm::clamp(v, glm::vec2(-1), glm::vec2(1));
  const float length = glm::length(v);
  if (length < kDeadZone) return {0, 0};
  // Rescale past the dead zone so a small push starts small, and keep it inside the circle.
  return v / length * std::min(1.0f, (length - kDeadZone) / (1 - kDeadZone));
}

bool IsWindowEvent(const SDL_Event& event) { return event.type == SDL_QUIT || event.type == SDL_WINDOWEVENT; }

// The smallest finger number (1 and up) not held by another finger, so ids stay small.
int FreeFingerId(const std::unordered_map<int64_t, int>& fingers) {
  for (int id = 1;; ++id) {
    bool taken = false;
    for (const auto& entry : fingers) taken |= entry.second == id;
    if (!taken) return id;
  }
}

}  // namespace

Window* CreateWindowModule(Runtime& runtime, WindowOptions options) {
  std::unique_ptr<Window> window(new Window(runtime, std::move(options)));
  if (!window->Open()) return nullptr;
  Window* raw = window.get();
  runtime.AddModule(std::move(window));
  return raw;
}

Window::Window(Runtime& runtime, WindowOptions options) : _runtime(runtime), _options(std::move(options)) {
  _pixels.reserve(size_t(_options.width) * size_t(_options.height) * 4);
}

Window::~Window() {
  // GL objects go while their context is still current.
  if (_context) SDL_GL_MakeCurrent(_window, _context);
  _devPanel.reset();
  _renderer.reset();
  _target.reset();
  if (_context) SDL_GL_DeleteContext(_context);
  if (_window) SDL_DestroyWindow(_window);
  if (_controller) SDL_GameControllerClose(static_cast<SDL_GameController*>(_controller));
  if (_controllerStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::Open() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error(std::string("window: no video device: ") + SDL_GetError());
    return false;
  }
  _videoStarted = true;
  GlDevice::RequestContext();
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the scene has its own depth in the render target
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= _options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (_options.resizable && !_options.hidden) flags |= SDL_WINDOW_RESIZABLE;
  _window = SDL_CreateWindow(_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(1, _options.width), std::max(1, _options.height), flags);
  if (!_window) {
    Log::Error(std::string("window: cannot open a window: ") + SDL_GetError());
    return false;
  }
  _context = SDL_GL_CreateContext(_window);
  if (!_context) {
    Log::Error(std::string("window: no ") + GlDevice::name() + " context: " + SDL_GetError());
    return false;
  }
  SDL_GL_MakeCurrent(_window, _context);
  if (GlDevice::version() < GlDevice::required()) {
    Log::Error("window: OpenGL " + std::to_string(GlDevice::version()) + " is older than the " + GlDevice::name() +
               " needed");
    return false;
  }
  SetVSync(_options.vsync);
  const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  Log::Info(std::string("window: OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
            renderer);
  const bool software = renderer.find("llvmpipe") != std::string::npos ||
                        renderer.find("softpipe") != std::string::npos || renderer.find("SWR") != std::string::npos;
  Antialiasing aa = _options.antialiasing;
  if (aa == Antialiasing::Auto) aa = software ? Antialiasing::SmoothEdges : Antialiasing::Multisample;
  _samples = aa == Antialiasing::Multisample ? 4 : 0;
  _smoothEdges = aa == Antialiasing::SmoothEdges;

  _renderer = std::make_unique<Renderer>(_runtime.assetsDir());
  _renderer->SetSoftwareRasterizer(software);
  _target = std::make_unique<RenderTarget>();
  // A shown window's frames go straight into its buffer; a hidden one's buffer is not
  // guaranteed, so it keeps drawing into the target's own picture.
  _target->SetDrawIntoWindow(!_options.hidden);
  SetRenderScale(_options.renderScale);
  if (!_options.frameLogPath.empty() && !_frameLog.Open(_options.frameLogPath))
    Log::Error("window: cannot write the frame log " + _options.frameLogPath);
  if (_options.devPanel && !_options.hidden) _devPanel = std::make_unique<DevPanel>(_window, _context);
  // A game controller is optional: its left stick steers like the on-screen stick.
  if (!_options.hidden) {
    _controllerStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!_controllerStarted) Log::Warning(std::string("window: no game controller support: ") + SDL_GetError());
  }
  UpdateSize();
  return _width > 0 && _height > 0;
}

void Window::UpdateSize() {
  int windowW = 0, windowH = 0;
  if (_options.hidden) {
    // A hidden window's own buffer is not guaranteed; the render target has the asked size.
    _width = std::max(1, _options.width);
    _height = std::max(1, _options.height);
    _pointScale = 1;
  } else {
    SDL_GetWindowSize(_window, &windowW, &windowH);
    SDL_GL_GetDrawableSize(_window, &_width, &_height);
    _pointScale = windowW > 0 ? float(_width) / float(windowW) : 1.0f;
  }
  if (_target) _target->Resize(_width, _height, _samples);
  // The first size is the screen's from the start; later changes reach the UI through the
  // queue like every other event.
  Input* input = _runtime.module<Input>();
  if (!input || !_sizeKnown)
    Input::SetScreenSize(_width, _height);
  else
    input->QueueResize(_width, _height);
  _sizeKnown = true;
}

void Window::SetVSync(bool on) {
  if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0 && on)
    Log::Warning(std::string("window: vertical sync unavailable: ") + SDL_GetError());
}

void Window::SetRenderScale(float scale) {
  _options.renderScale = std::isfinite(scale) ? std::clamp(scale, 0.0f, 1.0f) : 1.0f;
  _scaleControl = RenderScaleControl();
  _scale = _options.renderScale > 0 ? _options.renderScale : 1.0f;
  if (_target) _target->SetSceneScale(_scale);
}

void Window::SetDevPanelVisible(bool visible) {
  if (_devPanel) _devPanel->SetVisible(visible);
}

Antialiasing Window::antialiasing() const {
  if (_target && _target->samples() > 1) return Antialiasing::Multisample;
  return _smoothEdges ? Antialiasing::SmoothEdges : Antialiasing::None;
}

bool Window::devPanelVisible() const { return _devPanel && _devPanel->visible(); }

void Window::OnPhase(FramePhase phase, Runtime& runtime) {
  if (phase == FramePhase::GatherInput) {
    _frameStart = SDL_GetPerformanceCounter();
    PollEvents();
  } else if (phase == FramePhase::Render) {
    // From the second frame on (the first is shown as soon as it can be), one warm-up step a
    // frame while the loading screen shows: a compile of a few milliseconds each, instead of
    // all of them on the frame the level starts.
    _warming = _framesDrawn++ > 0 && _renderer && _renderer->WarmStep(*_target);
    if (_framesDrawn == 3 && _renderer) {
      _renderer->WarmOutput(*_target, _smoothEdges);
      _warming = true;
    }
    PlanHiddenSceneFrame();
    Draw();
    const bool due = !_options.screenshotPath.empty() && !_screenshotSaved &&
                     runtime.time().unscaledTime + 1e-9 >= _options.screenshotAt;
    if (due) {
      _target->ReadPixels(_pixels);
      _screenshotSaved = true;  // once, whether or not the file could be written
      Screenshot::SavePng(_options.screenshotPath, _target->width(), _target->height(), _pixels);
    }
    Present();
  }
}

void Window::PlanHiddenSceneFrame() {
  _probeFrame = false;
  const std::string& scene = _runtime.world().activeSceneName();
  if (scene != _probedScene) {
    _probedScene = scene;  // a newly loaded scene is measured afresh
    _probeStep = 0;
    _probeTries = 0;
    _sceneFrames = 0;
  }
  ++_sceneFrames;
  if (_options.renderScale > 0 || _warming || !_renderer || !_target) return;
  if (!_renderer->prepared() || !_renderer->sceneCovered()) return;
  if (scene == _fedScene && _fedFrames >= RenderScaleSettings{}.window) return;
  // A level lays its map out over its first frames: measured a second after it loaded. A scene
  // that still changes between the two frames is tried a few times, then left to the frames.
  constexpr uint64_t kSettleFrames = 60;
  constexpr int kMostTries = 6;
  if (_sceneFrames < kSettleFrames || _probeStep >= 3 || _probeTries >= kMostTries) return;
  ++_probeTries;
  _probeFrame = true;
  // Step 0, at the floor, meets what the first scaled frame meets once (it is not counted);
  // step 1 is at scale 1, step 2 at the floor.
  _target->SetSceneScale(_probeStep == 1 ? 1.0f : RenderScaleSettings{}.floor);
}

void Window::TakeHiddenSceneFrame(float frameMs) {
  _probeFrame = false;
  _target->SetSceneScale(_scale);
  if (_renderer->stats().cameras == 0) {
    _probeStep = 3;  // nothing to see: nothing to measure
    return;
  }
  if (_probeStep == 0) {
    _probeStep = 1;
    return;
  }
  if (_probeStep == 1 || _renderer->objectsSeen() != _probeObjects) {
    // The frame at scale 1, or the scene changed since it: (again) from scale 1.
    _probeAtOne = frameMs;
    _probeObjects = _renderer->objectsSeen();
    _probeStep = _probeStep == 1 ? 2 : 1;
    return;
  }
  _probeStep = 3;
  _scaleControl = RenderScaleControl();
  _scale = _scaleControl.StartFrom(_probeAtOne, frameMs, 0);
  _target->SetSceneScale(_scale);
}

void Window::PollEvents() {
  // Everything the desktop said since the last frame goes into Input's queue, which is applied
  // right after this gathering moment, before the UI reads the pointer.
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
}

void Window::OpenController(int deviceIndex) {
  if (_controller || !SDL_IsGameController(deviceIndex)) return;
  _controller = SDL_GameControllerOpen(deviceIndex);
  if (_controller)
    Log::Info(std::string("window: game controller ") +
              SDL_GameControllerName(static_cast<SDL_GameController*>(_controller)));
}

void Window::RequestQuit() {
  // Through the input queue, so a recording holds the frame it happened in; the runtime sends
  // the quit moment at the end of that frame.
  if (_quitSent) return;
  _quitSent = true;
  if (Input* input = _runtime.module<Input>())
    input->QueueQuit();
  else
    _runtime.Quit();
}

void Window::SetPaused(bool paused) {
  if (_paused == paused) return;
  _paused = paused;
  if (Input* input = _runtime.module<Input>()) input->QueuePause(paused);
}

void Window::HandleEvent(const SDL_Event& event) {
  if (_devPanel && _devPanel->ProcessEvent(event)) return;
  // A replay plays the recorded hand: the desktop's own pointer, keys and pads are left out, but
  // the window can still be closed.
  if (_options.ignoreInput && !IsWindowEvent(event)) return;
  Input* input = _runtime.module<Input>();
  // A press on a window left in view is the person back at the game, whether or not the desktop
  // gave the window its focus back (a desktop without a window manager never does): the game
  // comes back, then takes the press.
  const bool press = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_FINGERDOWN || event.type == SDL_KEYDOWN;
  if (press && _paused && !_minimized && !_options.ignoreInput) SetPaused(false);
  switch (event.type) {
    case SDL_QUIT: RequestQuit(); return;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: RequestQuit(); break;
        // A replay holds the pauses of the run it replays; the desktop's focus here is not one.
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) _minimized = true;
          if (!_options.ignoreInput) SetPaused(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          if (event.window.event == SDL_WINDOWEVENT_RESTORED) _minimized = false;
          if (!_options.ignoreInput) SetPaused(false);
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateSize(); break;
        default: break;
      }
      return;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (event.key.repeat) return;
      const Key key = KeyFromScancode(event.key.keysym.scancode);
      const bool down = event.type == SDL_KEYDOWN;
      if (down && key == Key::Escape) {
        RequestQuit();
        return;
      }
      if (down && key == Key::F1 && _devPanel) _devPanel->SetVisible(!_devPanel->visible());
      if (input && key != Key::Unknown) input->QueueKey(key, down);
      return;
    }
    case SDL_TEXTINPUT:
      if (input) input->QueueText(event.text.text);
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (!input || event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
      input->QueuePointer(0, event.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Down : PointerAction::Up,
                          glm::vec2(float(event.button.x), float(event.button.y)) * _pointScale);
      return;
    case SDL_MOUSEMOTION:
      if (!input || event.motion.which == SDL_TOUCH_MOUSEID) return;
      input->QueuePointer(0, PointerAction::Move,
                          glm::vec2(float(event.motion.x), float(event.motion.y)) * _pointScale);
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (!input) return;
      const int64_t sdlId = int64_t(event.tfinger.fingerId);
      auto it = _fingers.find(sdlId);
      if (it == _fingers.end()) {
        if (event.type != SDL_FINGERDOWN) return;
        it = _fingers.emplace(sdlId, FreeFingerId(_fingers)).first;
      }
      const glm::vec2 at(event.tfinger.x * float(_width), event.tfinger.y * float(_height));
      const PointerAction action = event.type == SDL_FINGERDOWN ? PointerAction::Down
                                   : event.type == SDL_FINGERUP ? PointerAction::Up
                                                                : PointerAction::Move;
      input->QueuePointer(it->second, action, at);
      if (action == PointerAction::Up) _fingers.erase(it);
      return;
    }
    case SDL_CONTROLLERDEVICEADDED: OpenController(event.cdevice.which); return;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (_controller && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(
                             static_cast<SDL_GameController*>(_controller))) == event.cdevice.which) {
        SDL_GameControllerClose(static_cast<SDL_GameController*>(_controller));
        _controller = nullptr;
        if (input) input->QueueStick({0, 0});
      }
      return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      // The pad's A is the primary button, as Enter is on a keyboard.
      if (input && _controller && event.cbutton.button == SDL_CONTROLLER_BUTTON_A)
        input->QueueKey(Key::Enter, event.type == SDL_CONTROLLERBUTTONDOWN);
      return;
    case SDL_CONTROLLERAXISMOTION: {
      if (!input || !_controller) return;
      if (event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) return;
      const glm::vec2 stick = ControllerStick(static_cast<SDL_GameController*>(_controller));
      if (stick != _lastControllerStick) input->QueueStick(stick);
      _lastControllerStick = stick;
      return;
    }
    default: return;
  }
}

void Window::Draw() {
  if (!_renderer || !_target) return;
  SDL_GL_MakeCurrent(_window, _context);
  const Uint64 start = SDL_GetPerformanceCounter();
  // The first frame shown goes out without edge smoothing: its program's first compile would
  // hold back the first picture, which is the loading screen's interface anyway.
  const bool firstShown = !_options.hidden && !_shownOnce;
  _renderer->RenderFrame(_runtime, *_target, _smoothEdges && !firstShown, _probeFrame);
  _renderMs = float(double(SDL_GetPerformanceCounter() - start) * 1000.0 / double(SDL_GetPerformanceFrequency()));
}

void Window::Present() {
  if (_options.hidden || !_target) return;
  _target->BlitTo(0, _width, _height);  // nothing to copy when drawn straight into the window
  if (_devPanel) _devPanel->Draw(_runtime, _renderer->stats(), _renderMs);
  SDL_GL_SwapWindow(_window);
  _shownOnce = true;
  // The frame is shown: its time decides the next frame's render scale.
  if (_frameStart == 0) return;  // drawn outside the frame order
  const float frameMs =
      float(double(SDL_GetPerformanceCounter() - _frameStart) * 1000.0 / double(SDL_GetPerformanceFrequency()));
  _frameStart = 0;
  _frameLog.Write(_runtime.time().frameCount, frameMs, _renderMs, _scale);
  // A frame that drew no scene (a full-screen panel over it) says nothing of what the scene's
  // pixels cost: counted, a panel shown for a few seconds would raise the scale for the frames after it.
  if (_probeFrame) {
    TakeHiddenSceneFrame(frameMs);
    return;
  }
  const bool sceneDrawn = _renderer->stats().cameras > 0;
  if (_options.renderScale <= 0 && !_warming && sceneDrawn) {
    if (const std::string& scene = _runtime.world().activeSceneName(); scene != _fedScene) {
      _fedScene = scene;
      _fedFrames = 0;
    }
    ++_fedFrames;
    const float next = _scaleControl.Add(frameMs);
    if (next != _scale) {
      _scale = next;
      _target->SetSceneScale(_scale);
    }
  }
}

bool Window::Capture(std::vector<uint8_t>& rgba) {
  if (!_renderer || !_target || _target->width() <= 0) return false;
  Draw();
  _target->ReadPixels(rgba);
  return !rgba.empty();
}

void Window::RenderNow() {
  Draw();
  Present();
  glFinish();
}

}  // namespace engine
