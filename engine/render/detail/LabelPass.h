#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/DynamicVertexBuffer.h"
#include "engine/render/GlProgram.h"
#include "engine/render/RenderPass.h"
#include "engine/render/TextureCache.h"
#include "engine/text/TextLayout.h"

namespace engine {

class Billboard;
class Component;
class TextMesh;

// Draws the scene's words and pictures that face the viewer: every TextMesh (a name over a
// racer) as signed-distance text with its outline, so white letters still read against snow,
// and every Billboard (emote bubbles) as a picture. Both turn toward the camera (a TextMesh
// with faceCamera off keeps its object's facing). Drawn last in the scene, depth-tested so
// hills and balls still hide them, except billboards marked alwaysOnTop, which come after
// everything. One draw per font atlas or picture; the vertex list and buffer are reused.
class LabelPass final : public RenderPass {
 public:
  // Textures come from `textures`, which must outlive the pass.
  explicit LabelPass(TextureCache& textures);
  ~LabelPass() override;
  LabelPass(const LabelPass&) = delete;
  LabelPass& operator=(const LabelPass&) = delete;

  int queue() const override { return RenderQueue::Transparent + 200; }
  void Draw(const RenderView& view, Runtime& runtime, RenderStats& stats) override;
  void Warm(const RenderView& view, RenderStats& stats) override;

  // Layout size of text: glyph quads are laid out at this many pixels per em, then scaled to
  // the label's size in metres.
  static constexpr float kLayoutEm = 64;

 private:
  struct Vertex {
    float position[3];
    float uv[2];
    float color[4];
    float outline[4];
    float edges[2];  // text: fill edge and outline edge in atlas distance; pictures: unused
    float mode;      // 0 picture, 1 text
  };
  struct Quad {
    uint64_t key;  // on top, then texture, then order of arrival
    uint32_t texture;
    Vertex v[4];
  };
  void AddText(const TextMesh& label, const RenderView& view, uint32_t order);
  void AddBillboard(const Billboard& billboard, const RenderView& view, uint32_t order);
  void Submit(const RenderView& view, RenderStats& stats);

  TextureCache& _textures;
  GlProgram _program;
  int _uViewProj = -1, _uTexture = -1;
  DynamicVertexBuffer _buffer;
  glm::vec3 _right{1, 0, 0}, _up{0, 1, 0};
  bool _atlasChanged = false;
  TextLayout _layout;
  std::vector<Component*> _components;
  std::vector<Quad> _quads;
  std::vector<const Font*> _fonts;  // whose atlases this frame's quads use
  std::vector<Vertex> _vertices;
};

}  // namespace engine
