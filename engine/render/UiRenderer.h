#pragma once
#include "engine/render/DynamicVertexBuffer.h"
#include "engine/render/GlProgram.h"
#include "engine/render/RenderStats.h"

namespace engine {

class TextureCache;
class UiDrawList;

// Draws the interface's triangles over the 3D view with one program: rounded rectangles by their
// signed distance (antialiased edges), text from a font's signed-distance atlas, and pictures.
// Atlases and pictures come from the renderer's TextureCache, shared with the scene's labels.
class UiRenderer {
 public:
  // `textures` must outlive the renderer.
  explicit UiRenderer(TextureCache& textures);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Into the bound framebuffer of width x height pixels.
  void Draw(const UiDrawList& list, int width, int height, RenderStats& stats);
  // A triangle of no size with each pair of textures the interface samples (atlas or white,
  // picture kind or white), so a driver that compiles per texture kind does it now.
  void Warm(RenderStats& stats);

 private:
  void Begin(const UiDrawList& list, int width, int height);
  void End();
  TextureCache& _textures;
  GlProgram _program;
  DynamicVertexBuffer _buffer;
  int _uScreen = -1, _uAtlas = -1, _uImage = -1;
};

}  // namespace engine
