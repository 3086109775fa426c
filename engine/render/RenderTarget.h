#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// The offscreen pictures a frame is drawn into. The 3D scene goes into a scene buffer (colour
// and depth; multisampled when asked, else a colour texture that a post pass can read); it is
// then settled into the output picture, over which the interface is drawn, and which is read
// back or shown. The window draws every frame through one, so what a screenshot or a test reads
// is exactly what is shown, with or without a window.
class RenderTarget {
 public:
  RenderTarget() = default;
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // (Re)allocates for the size; samples <= 1 means no multisampling. False (logged) when the
  // driver refuses; a refused multisampled target falls back to a plain one first.
  bool Resize(int width, int height, int samples);
  void BindScene() const;
  void BindOutput() const;
  // Copies the scene into the output as it is (resolving its samples, if any).
  void ResolveScene() const;
  // The scene's colour texture, for a post pass drawing into the output; 0 when multisampled.
  uint32_t sceneTexture() const { return _sceneTexture; }
  // Copies the output into framebuffer `target` (0: the window) scaled to its size.
  void BlitTo(uint32_t target, int targetWidth, int targetHeight) const;
  // The output as RGBA8 rows, top row first (flipped from OpenGL's bottom-up order).
  void ReadPixels(std::vector<uint8_t>& rgba) const;

  int width() const { return _width; }
  int height() const { return _height; }
  int samples() const { return _samples; }

 private:
  void Release();
  bool Build(int samples);

  int _width = 0, _height = 0, _samples = 0, _requestedSamples = 0;
  uint32_t _sceneFbo = 0, _sceneColor = 0, _sceneTexture = 0, _sceneDepth = 0;
  uint32_t _outFbo = 0, _outColor = 0;
  mutable std::vector<uint8_t> _rows;
};

}  // namespace engine
