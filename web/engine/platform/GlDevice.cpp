// The browser's WebGL 2 is OpenGL ES 3.0: shaders start with its version line and say the
// precision of floats and of the samplers that have no default there.
#include "engine/platform/GlDevice.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstring>

namespace engine {
namespace {
constexpr const char* kDesktopHeader = "#version 330 core";
constexpr const char* kEsHeader =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2D;\n"
    "precision highp sampler2DArray;\n"
    "precision highp sampler3D;\n"
    "precision highp samplerCube;\n";
}  // namespace

void GlDevice::RequestContext() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
}

int GlDevice::version() {
  // The sky is drawn exactly on the far plane with depth clamping; Chromium offers it as an
  // extension, which WebGL only honours once asked for.
  EM_ASM({
    if (typeof GLctx !== 'undefined' && GLctx) GLctx.getExtension('EXT_depth_clamp');
  });
  return 30;
}
int GlDevice::required() { return 30; }
const char* GlDevice::name() { return "WebGL 2"; }

std::string GlDevice::ShaderSource(const char* source) {
  const size_t n = std::strlen(kDesktopHeader);
  if (std::strncmp(source, kDesktopHeader, n) != 0) return source;
  return std::string(kEsHeader) + (source + n);
}

}  // namespace engine
