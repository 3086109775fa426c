/*
 * Asks SDL for a 3.3 core context and passes shader text through unchanged.
 */
#include "engine/platform/GlDevice.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace engine {

void GlDevice::RequestContext() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
}

int GlDevice::version() { return epoxy_gl_version(); }
// The same 3.3 that RequestContext asks for; the two change together.
int GlDevice::required() { return 33; }
const char* GlDevice::name() { return "OpenGL 3.3 core"; }
std::string GlDevice::ShaderSource(const char* source) { return source; }

}  // namespace engine
