/*
 * Draws interface vertex lists as scissored, blended triangle batches over the bound framebuffer,
 * with one shader program per kind of texture. Draw and Warm both work between Begin, which
 * uploads the vertices and sets the state, and End, which sets state back for 3D drawing; Use
 * switches programs in between. FindCover makes no GL calls: it scans the same lists for opaque
 * rectangles and reports what they hide. Its firstShown is a vertex index of the sort Draw takes
 * as fromVertex.
 */
#include "engine/render/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <epoxy/gl.h>
#include <string>

#include "engine/render/TextureCache.h"
#include "engine/ui/UiDrawList.h"

namespace engine {
namespace {
// Positions are pixels from the top left, flipped here for GL: on a 1280 x 720 screen (0, 0)
// becomes (-1, 1) and (1280, 720) becomes (1, -1). The mode travels as a float, so 0.5 is added
// before truncation to round it.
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

// Builds one program per kind, indexed by the value of UiBatch::Texture, which Draw uses as the
// index. The KIND define is put after the #version line because GLSL wants that directive first.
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
  // Locations and component counts mirror the layout lines of the vertex shader; a change to
  // UiVertex has to be made in both places.
  _buffer.Attribute(0, 2, sizeof(UiVertex), offsetof(UiVertex, pos));
  _buffer.Attribute(1, 2, sizeof(UiVertex), offsetof(UiVertex, uv));
  _buffer.Attribute(2, 4, sizeof(UiVertex), offsetof(UiVertex, color));
  _buffer.Attribute(3, 2, sizeof(UiVertex), offsetof(UiVertex, local));
  _buffer.Attribute(4, 3, sizeof(UiVertex), offsetof(UiVertex, shape));
  _buffer.Attribute(5, 1, sizeof(UiVertex), offsetof(UiVertex, mode));
}

UiRenderer::~UiRenderer() = default;

// Errs towards reporting too little: a quad it fails to recognise only means more gets drawn. A
// full-screen quad settles the answer; otherwise top and bottom count the hidden rows at each
// edge. With height 720 and bands [0, 40), [40, 100) and [680, 720), top is 100 and bottom is 40.
UiRenderer::Cover UiRenderer::FindCover(const UiDrawList& list, int width, int height) {
  Cover cover;
  if (width <= 0 || height <= 0) return cover;
  // Full-width solid rows: [y0, y1) from the top. A few are enough; more are not looked at.
  constexpr int kBands = 8;
  int bands[kBands][2];
  int bandCount = 0;
  const uint32_t total = uint32_t(list.vertices.size());
  for (const UiBatch& b : list.batches) {
    if (b.firstVertex >= total) continue;
    // Taking the minimum before adding keeps a too-large vertexCount from wrapping the 32-bit sum
    // or running past the list.
    const uint32_t end = b.firstVertex + std::min(b.vertexCount, total - b.firstVertex);
    // Quads as the draw builder lays them out: corners 0 1 2, then 0 2 3.
    for (uint32_t i = b.firstVertex; i + 6 <= end; i += 6) {
      const UiVertex* q = &list.vertices[i];
      const glm::vec2 c0 = q[0].pos, c1 = q[1].pos, c2 = q[2].pos, c3 = q[5].pos;
      // The two triangles must share the diagonal c0 to c2, and the quad must have some area.
      if (q[3].pos != c0 || q[4].pos != c2 || c0.x == c2.x || c0.y == c2.y) continue;
      // The other two corners must complete an upright rectangle, in either winding. Rotated or
      // skewed quads fail.
      const bool around = (c1 == glm::vec2(c2.x, c0.y) && c3 == glm::vec2(c0.x, c2.y)) ||
                          (c1 == glm::vec2(c0.x, c2.y) && c3 == glm::vec2(c2.x, c0.y));
      if (!around) continue;
      // Solid colour at full opacity with sharp corners: every pixel whose centre it holds is its colour.
      bool solid = true;
      // Alpha is tested at all six vertices, since one translucent corner would let the scene show
      // through the blend. The shape test picks out quads the fragment shader does not round.
      for (int k = 0; k < 6 && solid; ++k)
        solid = q[k].mode == 0 && q[k].color.a >= 1 && (q[k].shape.z <= 0 || q[k].shape.x <= 0 || q[k].shape.y <= 0);
      if (!solid) continue;
      // The scissor will cut the quad to its batch's clip rectangle, so only the part inside it
      // can hide anything.
      const glm::vec2 lo = glm::max(glm::min(c0, c2), glm::vec2(b.clip.x, b.clip.y));
      const glm::vec2 hi = glm::min(glm::max(c0, c2), glm::vec2(b.clip.x + b.clip.z, b.clip.y + b.clip.w));
      if (std::ceil(lo.x) > 0 || std::floor(hi.x) < float(width)) continue;  // not the full width
      // Rounding goes inwards so that partly covered rows do not count: 10.3 to 50.7 gives [11,
      // 50).
      const int y0 = int(std::max(0.0f, std::ceil(lo.y))), y1 = int(std::min(float(height), std::floor(hi.y)));
      if (y1 <= y0) continue;
      if (y0 == 0 && y1 == height) {
        // The scan goes on, so a later full-screen quad replaces this one and firstShown ends at
        // the last of them.
        cover = Cover{.screen = true, .firstShown = i};  // nothing drawn before it shows
        bandCount = 0;
        continue;
      }
      if (bandCount < kBands) {
        bands[bandCount][0] = y0;
        bands[bandCount][1] = y1;
        ++bandCount;
      }
    }
  }
  if (cover.screen) return cover;
  // Bands that touch an edge, or a band touching the edge's band, and so on.
  int fromTop = 0, fromBottom = height;
  // Bands are in draw order, not sorted, hence the repeats: [40, 100) listed before [0, 40) is
  // joined only on the second round. Each round that continues has moved an edge strictly, so the
  // loop ends.
  for (bool grew = true; grew;) {
    grew = false;
    for (int k = 0; k < bandCount; ++k) {
      if (bands[k][0] <= fromTop && bands[k][1] > fromTop) fromTop = bands[k][1], grew = true;
      if (bands[k][1] >= fromBottom && bands[k][0] < fromBottom) fromBottom = bands[k][0], grew = true;
    }
  }
  cover.top = fromTop;
  // Rows already counted from the top are not counted again. With height 100 and bands [0, 60) and
  // [50, 100), both runs cross the whole screen, giving top 100 and bottom 0.
  cover.bottom = std::max(0, height - std::max(fromBottom, fromTop));
  return cover;
}

// Batches are drawn in list order, which decides what lies on top as depth testing is off.
// Vertices before fromVertex are left out, so it should fall on a triangle boundary, as
// FindCover's quad starts do.
void UiRenderer::Draw(const UiDrawList& list, int width, int height, RenderStats& stats, uint32_t fromVertex) {
  if (list.vertices.empty() || list.batches.empty() || width <= 0 || height <= 0) return;
  Begin(list, width, height);

  const uint32_t total = uint32_t(list.vertices.size());
  for (const UiBatch& b : list.batches) {
    // A batch that straddles fromVertex is trimmed: first 12, count 18 and fromVertex 18 draw
    // vertices 18 to 29.
    const uint32_t first = std::max(b.firstVertex, fromVertex);
    if (b.vertexCount == 0 || first >= total || first >= b.firstVertex + b.vertexCount) continue;
    const uint32_t count = std::min(b.firstVertex + b.vertexCount, total) - first;
    // Clip rectangles come with a top-left origin; GL's scissor counts from the bottom.
    const float x0 = std::clamp(b.clip.x, 0.0f, float(width)), y0 = std::clamp(b.clip.y, 0.0f, float(height));
    const float x1 = std::clamp(b.clip.x + b.clip.z, 0.0f, float(width));
    const float y1 = std::clamp(b.clip.y + b.clip.w, 0.0f, float(height));
    if (x1 <= x0 || y1 <= y0) continue;
    const int kind = int(b.texture);
    // If one variant has no valid program, only its own batches are dropped.
    if (!_variants[kind].program.valid()) continue;
    Use(kind, width, height);
    // On a 720-pixel-high target, a clip from y 10 to 60 gives a scissor starting at 660 with
    // height 50.
    glScissor(GLint(x0), GLint(float(height) - y1), GLsizei(x1 - x0 + 0.5f), GLsizei(y1 - y0 + 0.5f));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, b.texture == UiBatch::Texture::FontAtlas && b.font ? _textures.fontAtlas(*b.font)
                                                                                    : _textures.white());
    // The unit is switched before the picture is looked up, because a first-time load binds its
    // new texture and would otherwise displace the atlas on unit 0.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, b.texture == UiBatch::Texture::Image && !b.image.empty() ? _textures.picture(b.image)
                                                                                          : _textures.white());
    glDrawArrays(GL_TRIANGLES, GLint(first), GLsizei(count));
    ++stats.drawCalls;
    ++stats.uiDrawCalls;
  }
  End();
}

// Issues real draws with every valid variant and the kinds of texture it meets, since drivers may
// finish compiling only at a draw. The coinciding vertices leave the target's pixels alone.
void UiRenderer::Warm(RenderStats& stats) {
  UiDrawList list;
  list.vertices.resize(3);  // all at the corner: nothing is covered
  Begin(list, 1, 1);
  glScissor(0, 0, 1, 1);
  using Kind = TextureCache::WarmKind;
  const uint32_t white = _textures.white();
  // Per variant, the (atlas, picture) pairs its batches bind.
  const uint32_t pairs[3][3][2] = {{{white, white}, {white, white}, {white, white}},
                                   {{white, white}, {_textures.warmTexture(Kind::Atlas), white}, {white, white}},
                                   {{white, white},
                                    {white, _textures.warmTexture(Kind::Picture)},
                                    {white, _textures.warmTexture(Kind::OddPicture)}}};
  for (int kind = 0; kind < 3; ++kind) {
    if (!_variants[kind].program.valid()) continue;
    Use(kind, 1, 1);
    // The table is padded with white pairs to three per variant, so nine draws are made when all
    // programs are valid. They count as draw calls but not as interface draw calls.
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

// Runs of batches of one kind pay for the program switch once. The size is not compared, so a new
// size takes effect only because Begin resets the current kind.
void UiRenderer::Use(int kind, int width, int height) {
  if (kind == _current) return;
  const Variant& v = _variants[kind];
  v.program.use();
  // glUniform calls write to the program in use, so they must follow use(). GL ignores location
  // -1, which a variant without that sampler can report.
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
  // Quads may wind either way, so culling would drop some of them.
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Colour uses ordinary alpha blending, while alpha adds up as coverage: 0.5 drawn over 0 leaves
  // 0.5, where one shared source factor would leave 0.25. An opaque target stays at 1.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_SCISSOR_TEST);
}

// Sets fixed values instead of restoring what Begin found: depth test, depth writes and culling
// on, blending and scissor off. The viewport, program and texture bindings stay as the last draw
// left them.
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
