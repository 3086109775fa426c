/*
 * Owns the framebuffers a frame passes through and the copies between them. Resize allocates and
 * must succeed before anything is bound; then each frame goes BindScene, then either ResolveScene
 * or the pair BindPostOutput and FinishPost, then the interface over the output, then BlitTo. The
 * copies share _drawFbo, which is either the target's own picture or framebuffer 0, so they need
 * not know which. A scaled scene changes only the rectangle that is copied, never the allocations.
 */
#include "engine/render/RenderTarget.h"

#include <algorithm>
#include <cstring>
#include <epoxy/gl.h>
#include <string>

#include "engine/core/Log.h"

namespace engine {

RenderTarget::~RenderTarget() { Release(); }

// Deletes GL objects, so the context must be current, in the destructor too. Size, scale and the
// window wish are kept, because Build applies them again to the new buffers.
void RenderTarget::Release() {
  if (_sceneFbo) glDeleteFramebuffers(1, &_sceneFbo);
  if (_outFbo) glDeleteFramebuffers(1, &_outFbo);
  if (_sceneTexture) glDeleteTextures(1, &_sceneTexture);
  if (_postFbo) glDeleteFramebuffers(1, &_postFbo);
  GLuint buffers[] = {_sceneColor, _sceneDepth, _outColor, _postColor};
  for (GLuint b : buffers)
    if (b) glDeleteRenderbuffers(1, &b);
  _sceneFbo = _sceneColor = _sceneTexture = _sceneDepth = _outFbo = _outColor = _postFbo = _postColor = 0;
  _drawFbo = 0;
}

// The wish is remembered even when it cannot be met now: before the first Build, or with a
// multisampled scene, this answers false, and Build calls it again once _samples is known.
bool RenderTarget::SetDrawIntoWindow(bool on) {
  _intoWindow = on;
  _drawFbo = on && _samples <= 1 ? 0 : _outFbo;
  return drawsIntoWindow();
}

// Allocated at the full output size, so later scale changes need no new storage. Building leaves
// framebuffer 0 bound, so callers bind their own afterwards.
bool RenderTarget::BuildPost() {
  if (_postFbo) return true;
  glGenRenderbuffers(1, &_postColor);
  glBindRenderbuffer(GL_RENDERBUFFER, _postColor);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, _width, _height);
  glGenFramebuffers(1, &_postFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, _postFbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _postColor);
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  // The names must go back to 0: a leftover _postFbo would pass for a finished picture on the next
  // call.
  if (!ok) {
    Log::Error("render target: the driver refused the scaled scene's picture; drawing at full size");
    glDeleteFramebuffers(1, &_postFbo);
    glDeleteRenderbuffers(1, &_postColor);
    _postFbo = _postColor = 0;
  }
  return ok;
}

void RenderTarget::SetSceneScale(float scale) {
  // Zero, negative, NaN and anything from 1 up all become 1. _scale keeps the wish even if
  // BuildPost fails below, so the next Build tries it again.
  scale = scale > 0 && scale < 1 ? scale : 1.0f;
  _scale = scale;
  if (_width <= 0 || _height <= 0) return;
  if (scale < 1 && !BuildPost()) scale = 1;
  // Rounded to the nearest pixel and at least 1: a width of 1366 at 0.7 gives 956.2, so 956.
  _sceneWidth = std::max(1, int(float(_width) * scale + 0.5f));
  _sceneHeight = std::max(1, int(float(_height) * scale + 0.5f));
  if (scale >= 1) {
    _sceneWidth = _width;
    _sceneHeight = _height;
  }
}

bool RenderTarget::Build(int samples) {
  Release();
  auto renderbuffer = [this](GLenum format, int count) {
    GLuint rb = 0;
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    if (count > 1)
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, count, format, _width, _height);
    else
      glRenderbufferStorage(GL_RENDERBUFFER, format, _width, _height);
    return rb;
  };
  glGenFramebuffers(1, &_outFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, _outFbo);
  _outColor = renderbuffer(GL_RGBA8, 1);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _outColor);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

  glGenFramebuffers(1, &_sceneFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, _sceneFbo);
  // A post pass has to sample the scene, hence a texture; the multisampled scene is a renderbuffer
  // and leaves _sceneTexture 0.
  if (samples > 1) {
    _sceneColor = renderbuffer(GL_RGBA8, samples);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _sceneColor);
  } else {
    glGenTextures(1, &_sceneTexture);
    glBindTexture(GL_TEXTURE_2D, _sceneTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, and with only level 0 the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _sceneTexture, 0);
  }
  // Depth takes the same sample count as colour, or the framebuffer would be incomplete.
  _sceneDepth = renderbuffer(GL_DEPTH_COMPONENT24, samples);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _sceneDepth);
  ok = ok && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  // Set before the two calls below, since SetDrawIntoWindow decides by it.
  _samples = ok && samples > 1 ? samples : 0;
  SetDrawIntoWindow(_intoWindow);
  SetSceneScale(_scale);
  return ok;
}

bool RenderTarget::Resize(int width, int height, int samples) {
  if (width <= 0 || height <= 0) return false;
  // Compared with the samples asked for, not those obtained: after 4x was refused and 0 used,
  // asking for 4x again returns here instead of reallocating every time. A total failure leaves
  // _outFbo 0, so that is retried.
  if (width == _width && height == _height && samples == _requestedSamples && _outFbo) return true;
  _width = width;
  _height = height;
  _requestedSamples = samples;
  if (Build(samples)) return true;
  if (samples > 1) {
    Log::Warning("render target: " + std::to_string(samples) + "x multisampling refused; drawing without it");
    if (Build(0)) return true;
  }
  Log::Error("render target: the driver refused a " + std::to_string(width) + "x" + std::to_string(height) +
             " framebuffer");
  Release();
  return false;
}

void RenderTarget::BindScene() const { glBindFramebuffer(GL_FRAMEBUFFER, _sceneFbo); }

void RenderTarget::BindOutput() const { glBindFramebuffer(GL_FRAMEBUFFER, _drawFbo); }

void RenderTarget::ResolveScene() {
  if (!scaled()) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _sceneFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _drawFbo);
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  } else if (_samples > 1) {
    // Samples are resolved only between rectangles of one size; the stretch is a second copy.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _sceneFbo);
    // _postFbo exists here, because SetSceneScale shrinks the scene only after BuildPost
    // succeeded.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _postFbo);
    glBlitFramebuffer(0, 0, _sceneWidth, _sceneHeight, 0, 0, _sceneWidth, _sceneHeight, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    Stretch(_postFbo);
  } else {
    Stretch(_sceneFbo);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, _drawFbo);
}

// Blits obey the scissor test, so it must be off for the whole output to be covered.
void RenderTarget::Stretch(uint32_t fromFbo) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fromFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _drawFbo);
  glBlitFramebuffer(0, 0, _sceneWidth, _sceneHeight, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
}

void RenderTarget::BindPostOutput() { glBindFramebuffer(GL_FRAMEBUFFER, scaled() ? _postFbo : _drawFbo); }

// Unscaled, the post pass has already drawn into the output and there is nothing to copy.
void RenderTarget::FinishPost() {
  if (scaled()) Stretch(_postFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, _drawFbo);
}

bool RenderTarget::BindPostPicture() {
  if (!_outFbo || !BuildPost()) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, _postFbo);
  return true;
}

void RenderTarget::WarmStretch() {
  if (!_outFbo) return;
  // From the scene (not when multisampled: its samples are resolved at one size first) and from
  // the scaled scene's picture, as ResolveScene and FinishPost copy.
  const uint32_t sources[2] = {_samples > 1 ? 0u : _sceneFbo, BuildPost() ? _postFbo : 0u};
  for (uint32_t from : sources) {
    if (!from) continue;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _drawFbo);
    // One pixel onto 2x2, so that the sizes differ and the copy really is a filtered stretch.
    glBlitFramebuffer(0, 0, 1, 1, 0, 0, 2, 2, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, _drawFbo);
}

void RenderTarget::BlitTo(uint32_t target, int targetWidth, int targetHeight) const {
  // Only the binding is left to do; both paths end with `target` bound.
  if (drawsIntoWindow()) {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    return;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _outFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
  const bool same = targetWidth == _width && targetHeight == _height;
  glBlitFramebuffer(0, 0, _width, _height, 0, 0, targetWidth, targetHeight, GL_COLOR_BUFFER_BIT,
                    same ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, target);
}

void RenderTarget::ReadPixels(std::vector<uint8_t>& rgba) const {
  const size_t row = size_t(_width) * 4;
  _rows.resize(row * size_t(_height));
  rgba.resize(_rows.size());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _drawFbo);
  // Selects the back buffer, which exists only in framebuffer 0; the target's own picture reads
  // from its colour attachment.
  if (_drawFbo == 0) glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, _rows.data());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // With a height of 3, row 0 of the result comes from row 2 as read, row 1 from row 1 and row 2
  // from row 0.
  for (int y = 0; y < _height; ++y)
    std::memcpy(rgba.data() + size_t(y) * row, _rows.data() + size_t(_height - 1 - y) * row, row);
}

}  // namespace engine
