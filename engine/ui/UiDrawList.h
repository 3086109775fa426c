#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {

class Font;

// What the screen-space interface hands the renderer each frame: triangles in screen pixels
// (origin top-left, y down) grouped in batches by texture and clip rectangle. The UI lays out
// and builds this list headless; the renderer only uploads and draws it.
struct UiVertex {
  glm::vec2 pos;    // screen pixels
  glm::vec2 uv;     // font atlas or image coordinates (0..1)
  glm::vec4 color;  // straight RGBA, multiplied by group opacity already
  glm::vec2 local;  // pixel offset from the shape's centre (rounded rectangles)
  glm::vec3 shape;  // half width, half height, corner radius in pixels (radius 0: sharp)
  float mode;       // 0 solid / rounded colour, 1 signed-distance text, 2 image
};

struct UiBatch {
  enum class Texture : uint8_t { None, FontAtlas, Image };
  Texture texture = Texture::None;
  const Font* font = nullptr;        // for FontAtlas
  std::string image;                 // for Image: picture asset name
  glm::vec4 clip{0, 0, 1e9f, 1e9f};  // x, y, width, height in pixels
  uint32_t firstVertex = 0;
  uint32_t vertexCount = 0;
};

class UiDrawList {
 public:
  void Clear() {
    vertices.clear();
    batches.clear();
  }
  std::vector<UiVertex> vertices;
  std::vector<UiBatch> batches;
};

}  // namespace engine
