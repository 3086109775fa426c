#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// The offscreen pictures a frame is drawn into. The 3D scene goes into a scene buffer (colour
// and depth; multisampled when asked, else a colour texture that a post pass can read); it is
// then settled into the output picture, over which the interface is drawn, and which is read
// back or shown. The window draws every frame through one, so what a screenshot or a test reads
// is exactly what is shown, with or without a window.
// The scene may be drawn smaller than the output (a render scale under 1, when frames are slow):
// it then fills the lower left sceneWidth() x sceneHeight() of its buffers, whose size does not
// change, and is stretched over the output when settled, before the interface is drawn at full
// size.
class RenderTarget {
 public:
  RenderTarget() = default;
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // (Re)allocates for the size; samples <= 1 means no multisampling. False (logged) when the
  // driver refuses; a refused multisampled target falls back to a plain one first.
  bool Resize(int width, int height, int samples);
  // The share of the output's width and height the scene is drawn at, in (0, 1].
  void SetSceneScale(float scale);
  void BindScene() const;
  void BindOutput() const;
  // Copies the scene into the output (resolving its samples, if any; stretched when scaled).
  void ResolveScene();
  // Where a post pass over the scene draws, in a viewport of the scene's size: the output, or
  // when the scene is scaled a picture of the scene's size that FinishPost() then stretches
  // over the output.
  void BindPostOutput();
  void FinishPost();
  // Binds the scaled scene's picture (made now if need be), whether or not the scene is scaled
  // now; false when the driver refused it.
  bool BindPostPicture();
  // Copies one pixel the ways a scaled frame's stretch copies, into the output's lower left
  // corner, which the next frame covers: a software rasterizer compiles each kind of copy on
  // first use (tens of milliseconds), better on the loading screen than on the first frame drawn
  // at a scale under 1.
  void WarmStretch();
  // On: the output is the window's framebuffer 0 (its back buffer), not the target's own
  // picture. Ignored for a multisampled scene, whose samples resolve only into a picture of the
  // same pixel format, which the window's buffer need not have. False when the window is not
  // used.
  bool SetDrawIntoWindow(bool on);
  bool drawsIntoWindow() const { return _outFbo && _drawFbo == 0; }
  // The scene's colour texture, for a post pass drawing into the output; 0 when multisampled.
  uint32_t sceneTexture() const { return _sceneTexture; }
  // Copies the output into framebuffer `target` (0: the window) scaled to its size; nothing to
  // copy when the output is already the window's buffer.
  void BlitTo(uint32_t target, int targetWidth, int targetHeight) const;
  // The output as RGBA8 rows, top row first (flipped from OpenGL's bottom-up order). When drawn
  // into the window, read from its back buffer, so before the swap.
  void ReadPixels(std::vector<uint8_t>& rgba) const;

  int width() const { return _width; }
  int height() const { return _height; }
  int sceneWidth() const { return _sceneWidth; }
  int sceneHeight() const { return _sceneHeight; }
  bool scaled() const { return _sceneWidth != _width || _sceneHeight != _height; }
  int samples() const { return _samples; }

 private:
  void Release();
  bool Build(int samples);
  bool BuildPost();
  void Stretch(uint32_t fromFbo) const;

  int _width = 0, _height = 0, _samples = 0, _requestedSamples = 0;
  int _sceneWidth = 0, _sceneHeight = 0;
  float _scale = 1;
  // The scene's picture of its own size (a resolved multisampled scene, an edge-smoothed one);
  // made the first time the scene is scaled.
  uint32_t _postFbo = 0, _postColor = 0;
  uint32_t _sceneFbo = 0, _sceneColor = 0, _sceneTexture = 0, _sceneDepth = 0;
  uint32_t _outFbo = 0, _outColor = 0;
  // Where the output is drawn: _outFbo, or 0 (the window's buffer) while drawing into the window.
  uint32_t _drawFbo = 0;
  bool _intoWindow = false;
  mutable std::vector<uint8_t> _rows;
};

}  // namespace engine
