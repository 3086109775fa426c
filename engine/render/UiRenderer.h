#pragma once
#include "engine/render/DynamicVertexBuffer.h"
#include "engine/render/GlProgram.h"
#include "engine/render/RenderStats.h"

namespace engine {

class TextureCache;
class UiDrawList;

// Draws the interface's triangles over the 3D view: rounded rectangles by their signed distance
// (antialiased edges), text from a font's signed-distance atlas, and pictures. The program comes
// in three variants, by what a batch samples (nothing, an atlas, a picture): a software
// rasterizer runs every texture read of a program on every pixel, and most of the interface's
// pixels are plain shapes. Atlases and pictures come from the renderer's TextureCache, shared
// with the scene's labels.
class UiRenderer {
 public:
  // `textures` must outlive the renderer.
  explicit UiRenderer(TextureCache& textures);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // What the list's solid, sharp-cornered rectangles hide of whatever is drawn before them: a
  // software rasterizer shades every pixel it is given, seen or not (an ad over the whole
  // screen, a banner along the bottom).
  struct Cover {
    bool screen = false;      // one rectangle covers every pixel of the screen
    uint32_t firstShown = 0;  // then: the first vertex that shows (that rectangle's)
    int top = 0, bottom = 0;  // pixel rows covered from the top and from the bottom edge
  };
  static Cover FindCover(const UiDrawList& list, int width, int height);

  // Into the bound framebuffer of width x height pixels, from vertex `fromVertex` on.
  void Draw(const UiDrawList& list, int width, int height, RenderStats& stats, uint32_t fromVertex = 0);
  // A triangle of no size with each variant and each kind of texture it samples, so a driver
  // that compiles per texture kind does it now.
  void Warm(RenderStats& stats);

 private:
  struct Variant {
    GlProgram program;
    int uScreen = -1, uAtlas = -1, uImage = -1;
  };
  void Begin(const UiDrawList& list, int width, int height);
  void Use(int kind, int width, int height);
  void End();
  TextureCache& _textures;
  Variant _variants[3];  // by UiBatch::Texture
  int _current = -1;
  DynamicVertexBuffer _buffer;
};

}  // namespace engine
