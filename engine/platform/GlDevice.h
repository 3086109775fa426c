#pragma once
#include <string>

namespace engine {

// The OpenGL flavour the window asks for and the shaders are written in. Shaders are written
// once, in GLSL 3.30 core; where the device speaks another dialect (OpenGL ES 3.0 / WebGL 2 in
// the browser) their first line is exchanged for that dialect's header here, at compile time.
struct GlDevice {
  // Sets SDL's context attributes before the window is made.
  static void RequestContext();
  // The context's version as major * 10 + minor, once current; `required()` is the least the
  // renderer works with, `name()` how messages call that flavour.
  static int version();
  static int required();
  static const char* name();
  // A shader's text for this device.
  static std::string ShaderSource(const char* source);
};

}  // namespace engine
