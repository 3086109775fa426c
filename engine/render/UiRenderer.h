#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/GlProgram.h"
#include "engine/render/RenderStats.h"

namespace engine {

class Font;
class UiDrawList;

// Draws the interface's triangles over the 3D view with one program: rounded rectangles by their
// signed distance (antialiased edges), text from a font's signed-distance atlas, and pictures
// (assets/pictures/<name>.png, loaded on first use; a missing one logs once and draws white).
// A font's atlas is uploaded again whenever its atlasVersion() changes.
class UiRenderer {
 public:
  explicit UiRenderer(std::string assetsDir);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Into the bound framebuffer of width x height pixels.
  void Draw(const UiDrawList& list, int width, int height, RenderStats& stats);

 private:
  struct FontTexture {
    uint32_t texture = 0;
    uint32_t version = ~0u;
  };
  uint32_t fontTexture(const Font& font);
  uint32_t pictureTexture(const std::string& name);

  std::string _assetsDir;
  GlProgram _program;
  uint32_t _vao = 0, _vbo = 0, _white = 0;
  size_t _capacity = 0;
  int _uScreen = -1, _uAtlas = -1, _uImage = -1;
  std::unordered_map<const Font*, FontTexture> _fonts;
  std::map<std::string, uint32_t, std::less<>> _pictures;
};

}  // namespace engine
