/* The browser's OpenGL is WebGL 2 through emscripten's OpenGL ES 3.0 headers; the game's files
   include <epoxy/gl.h> as on the desktop and get these. Desktop-only names the renderer uses
   are defined with their desktop values: WebGL ignores or answers them with an error it logs. */
#pragma once
#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>
#ifndef GL_DEPTH_CLAMP
#define GL_DEPTH_CLAMP 0x864F /* EXT_depth_clamp's value, honoured where the browser offers it */
#endif
