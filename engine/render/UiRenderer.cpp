#include "engine/render/UiRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "engine/render/TextureCache.h"
#include "engine/ui/UiDrawList.h"

namespace engine {
namespace {
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec3 aShape;
layout(location = 5) in float aMode;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
flat out vec3 vShape;
flat out int vMode;
void main() {
  vUv = aUv;
  vColor = aColor;
  vLocal = aLocal;
  vShape = aShape;
  vMode = int(aMode + 0.5);
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// KIND is what the batch samples (UiBatch::Texture): 0 nothing, 1 a font atlas, 2 a picture.
// In a batch of one kind the other kind's vertices read plain white, which changes nothing, so
// each variant leaves that read out.
const char* kFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in vec3 vShape;
flat in int vMode;
uniform sampler2D uAtlas;
uniform sampler2D uImage;
out vec4 fragColor;

// Signed distance to a rectangle of half size b with corners rounded by r (negative inside).
float roundedBox(vec2 p, vec2 b, float r) {
  vec2 q = abs(p) - b + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

void main() {
  float coverage = 1.0;
  if (vShape.x > 0.0 && vShape.y > 0.0 && vMode != 1) {
    float r = clamp(vShape.z, 0.0, min(vShape.x, vShape.y));
    coverage = clamp(0.5 - roundedBox(vLocal, vShape.xy, r), 0.0, 1.0);
  }
  vec4 c = vColor;
#if KIND == 1
  if (vMode == 1) {
    float d = texture(uAtlas, vUv).r;
    float w = max(fwidth(d) * 0.75, 1e-4);
    c.a *= smoothstep(0.5 - w, 0.5 + w, d);
  }
#elif KIND == 2
  if (vMode == 2) c *= texture(uImage, vUv);
#endif
  c.a *= coverage;
  if (c.a <= 0.0) discard;
  fragColor = c;
}
)";
}  // namespace

UiRenderer::UiRenderer(TextureCache& textures) : _textures(textures) {
  static const char* const kNames[3] = {"ui (shapes)", "ui (text)", "ui (pictures)"};
  for (int kind = 0; kind < 3; ++kind) {
    const std::string fragment = "#version 330 core\n#define KIND " + std::to_string(kind) + "\n" + kFragmentShader;
    Variant& v = _variants[kind];
    v.program = GlProgram(kNames[kind], kVertexShader, fragment.c_str());
    v.uScreen = v.program.uniform("uScreen");
    v.uAtlas = v.program.uniform("uAtlas");
    v.uImage = v.program.uniform("uImage");
  }
  _buffer.Attribute(0, 2, sizeof(UiVertex), offsetof(UiVertex, pos));
  _buffer.Attribute(1, 2, sizeof(UiVertex), offsetof(UiVertex, uv));
  _buffer.Attribute(2, 4, sizeof(UiVertex), offsetof(UiVertex, color));
  _buffer.Attribute(3, 2, sizeof(UiVertex), offsetof(UiVertex, local));
  _buffer.Attribute(4, 3, sizeof(UiVertex), offsetof(UiVertex, shape));
  _buffer.Attribute(5, 1, sizeof(UiVertex), offsetof(UiVertex, mode));
}

UiRenderer::~UiRenderer() = default;

void UiRenderer::Draw(const UiDrawList& list, int width, int height, RenderStats& stats) {
  if (list.vertices.empty() || list.batches.empty() || width <= 0 || height <= 0) return;
  Begin(list, width, height);

  const uint32_t total = uint32_t(list.vertices.size());
  for (const UiBatch& b : list.batches) {
    if (b.vertexCount == 0 || b.firstVertex >= total) continue;
    const uint32_t count = std::min(b.vertexCount, total - b.firstVertex);
    // Clip rectangles come with a top-left origin; GL's scissor counts from the bottom.
    const float x0 = std::clamp(b.clip.x, 0.0f, float(width)), y0 = std::clamp(b.clip.y, 0.0f, float(height));
    const float x1 = std::clamp(b.clip.x + b.clip.z, 0.0f, float(width));
    const float y1 = std::clamp(b.clip.y + b.clip.w, 0.0f, float(height));
    if (x1 <= x0 || y1 <= y0) continue;
    const int kind = int(b.texture);
    if (!_variants[kind].program.valid()) continue;
    Use(kind, width, height);
    glScissor(GLint(x0), GLint(float(height) - y1), GLsizei(x1 - x0 + 0.5f), GLsizei(y1 - y0 + 0.5f));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D,
                  b.texture == UiBatch::Texture::FontAtlas && b.font ? _textures.fontAtlas(*b.font) : _textures.white());
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, b.texture == UiBatch::Texture::Image && !b.image.empty()
                                     ? _textures.picture(b.image)
                                     : _textures.white());
    glDrawArrays(GL_TRIANGLES, GLint(b.firstVertex), GLsizei(count));
    ++stats.drawCalls;
    ++stats.uiDrawCalls;
  }
  End();
}

void UiRenderer::Warm(RenderStats& stats) {
  UiDrawList list;
  list.vertices.resize(3);  // all at the corner: nothing is covered
  Begin(list, 1, 1);
  glScissor(0, 0, 1, 1);
  using Kind = TextureCache::WarmKind;
  const uint32_t white = _textures.white();
  // Per variant, the (atlas, picture) pairs its batches bind.
  const uint32_t pairs[3][3][2] = {
      {{white, white}, {white, white}, {white, white}},
      {{white, white}, {_textures.warmTexture(Kind::Atlas), white}, {white, white}},
      {{white, white}, {white, _textures.warmTexture(Kind::Picture)}, {white, _textures.warmTexture(Kind::OddPicture)}}};
  for (int kind = 0; kind < 3; ++kind) {
    if (!_variants[kind].program.valid()) continue;
    Use(kind, 1, 1);
    for (const auto& pair : pairs[kind]) {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, pair[0]);
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, pair[1]);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      ++stats.drawCalls;
    }
  }
  End();
}

void UiRenderer::Use(int kind, int width, int height) {
  if (kind == _current) return;
  const Variant& v = _variants[kind];
  v.program.use();
  glUniform2f(v.uScreen, float(width), float(height));
  glUniform1i(v.uAtlas, 0);
  glUniform1i(v.uImage, 1);
  _current = kind;
}

void UiRenderer::Begin(const UiDrawList& list, int width, int height) {
  _buffer.BindArray();
  _buffer.Upload(list.vertices);

  _current = -1;  // each draw list sets the screen size of the variants it uses
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_SCISSOR_TEST);
}

void UiRenderer::End() {
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glBindVertexArray(0);
}

}  // namespace engine
