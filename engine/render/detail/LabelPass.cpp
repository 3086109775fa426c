/*
 * Collects the world's text and picture quads in one list, sorts them by a packed key and draws
 * each run of equal texture and depth rule in one call. Draw takes the camera's axes from the
 * view, lets AddText and AddBillboard append quads for the enabled components, repeats that once
 * if a font atlas changed meanwhile, and hands the list to Submit. Warm puts quads of no size
 * through the same Submit. The key ties these together: whatever fills the list must pack it the
 * way Submit reads it.
 */
#include "engine/render/detail/LabelPass.h"

#include <algorithm>
#include <cstddef>
#include <epoxy/gl.h>

#include "engine/render/Billboard.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/text/Font.h"
#include "engine/text/TextMesh.h"

namespace engine {
namespace {
// Locations 0 to 5 must match the Attribute calls in the constructor. The mode travels as a float,
// so 0.5 is added before truncation to keep a value just under 1 from becoming 0.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutline;
layout(location = 4) in vec2 aEdges;
layout(location = 5) in float aMode;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec4 vOutline;
out vec2 vEdges;
flat out int vMode;
void main() {
  vUv = aUv;
  vColor = aColor;
  vOutline = aOutline;
  vEdges = aEdges;
  vMode = int(aMode + 0.5);
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// For text, fwidth makes the soft edge follow the size on screen, so letters stay crisp near and
// far; the floor of 1e-4 keeps the two smoothstep limits apart where the field is constant. Inside
// the fill edge the label's colour shows, between the two edges the outline's, and past the
// outline edge alpha fades to nothing. Pixels with almost no alpha are discarded.
const char* kFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec4 vOutline;
in vec2 vEdges;
flat in int vMode;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  vec4 c;
  if (vMode == 1) {
    float d = texture(uTexture, vUv).r;
    float w = max(fwidth(d) * 0.7, 1e-4);
    float fill = smoothstep(vEdges.x - w, vEdges.x + w, d);
    float outline = smoothstep(vEdges.y - w, vEdges.y + w, d);
    c = mix(vOutline, vColor, fill);
    c.a *= outline;
  } else {
    c = texture(uTexture, vUv) * vColor;
  }
  if (c.a <= 0.004) discard;
  fragColor = c;
}
)";

// Where on the distance field the fill ends and the outline ends, for an outline of `width`
// ems. The atlas keeps distance 0.5 on the outline and spreads sdfSpread() pixels either side
// over the rest; its pixels per em come from any glyph's quad against its atlas rectangle.
glm::vec2 SdfEdges(const Font& font, const Font::Glyph& g, float outlineWidth) {
  const float quadEm = g.x1 - g.x0;
  const float atlasPx = (g.u1 - g.u0) * float(font.atlasSize());
  // A quad 0.5 em wide over 24 atlas pixels gives 48 pixels per em. With a spread of 8 that is 48
  // / 16 = 3 units of distance per em, so an outline of 0.1 em ends at 0.5 - 0.3 = 0.2.
  const float pxPerEm = quadEm > 1e-6f ? atlasPx / quadEm : 48.0f;
  const float perEm = pxPerEm / (2.0f * std::max(font.sdfSpread(), 1.0f));
  // The lower limit keeps the outline's edge above distance 0; at or below it, the empty corners
  // of the glyph's quad would take the outline's colour too.
  return {0.5f, std::clamp(0.5f - std::max(outlineWidth, 0.0f) * perEm, 0.03f, 0.5f)};
}
}  // namespace

LabelPass::LabelPass(TextureCache& textures) : _textures(textures), _program("labels", kVertexShader, kFragmentShader) {
  _uViewProj = _program.uniform("uViewProj");
  _uTexture = _program.uniform("uTexture");
  _buffer.Attribute(0, 3, sizeof(Vertex), offsetof(Vertex, position));
  _buffer.Attribute(1, 2, sizeof(Vertex), offsetof(Vertex, uv));
  _buffer.Attribute(2, 4, sizeof(Vertex), offsetof(Vertex, color));
  _buffer.Attribute(3, 4, sizeof(Vertex), offsetof(Vertex, outline));
  _buffer.Attribute(4, 2, sizeof(Vertex), offsetof(Vertex, edges));
  _buffer.Attribute(5, 1, sizeof(Vertex), offsetof(Vertex, mode));
  _components.reserve(2048);
  _quads.reserve(256);
  _fonts.reserve(8);
  _vertices.reserve(256 * 6);
}

LabelPass::~LabelPass() = default;

void LabelPass::AddText(const TextMesh& label, const RenderView& view, uint32_t order) {
  if (label.text.empty() || label.size <= 0) return;
  const Transform* t = label.transform();
  const glm::vec3 origin = t->position();
  if (glm::dot(origin - view.cameraPosition, view.cameraForward) <= 0) return;  // behind the camera
  // Metres per layout unit: a size of 0.5 at scale 1 gives 0.5 / 64, so an em of 64 units comes
  // out half a metre tall.
  const float metres = label.size * std::abs(t->lossyScale().x) / kLayoutEm;
  if (metres <= 0) return;
  const Font* font = Font::GetOrDefault(label.font);
  if (!font) return;
  // Laying out text can add glyphs to the atlas, so the version is compared around Build; a
  // difference tells Draw that UVs already stored may be stale.
  const uint32_t atlasBefore = font->atlasVersion();
  _layout.Build(label.text, {.font = font, .size = kLayoutEm, .alignment = TextAlignment::MiddleCenter, .wrap = false},
                {0, 0});
  _atlasChanged |= font->atlasVersion() != atlasBefore;
  const glm::vec3 right = (label.faceCamera ? _right : t->right()) * metres;
  // Layout y grows downward, hence the negated up axis.
  const glm::vec3 down = -(label.faceCamera ? _up : t->up()) * metres;
  // The atlas is brought up to date once, before the draw (Submit), not after every label.
  const uint32_t texture = _textures.fontAtlasName(*font);
  if (std::find(_fonts.begin(), _fonts.end(), font) == _fonts.end()) _fonts.push_back(font);
  const Color& c = label.color;
  const Color& o = label.outlineColor;
  for (const PlacedGlyph& pg : _layout.glyphs()) {
    const Font::Glyph& g = *pg.glyph;
    if (g.x1 <= g.x0 || g.y1 <= g.y0) continue;  // spaces
    const glm::vec2 edges = SdfEdges(*font, g, label.outlineWidth);
    const glm::vec2 lo = pg.pen + glm::vec2(g.x0, g.y0) * kLayoutEm, hi = pg.pen + glm::vec2(g.x1, g.y1) * kLayoutEm;
    // Texture 5 and order 3 give 0x500000003: the high half groups quads by texture, the low half
    // keeps arrival order inside the group. Bit 63 stays clear, so text is always depth-tested.
    Quad q{(uint64_t(texture) << 32) | order, texture, {}};
    const glm::vec2 corners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    const glm::vec2 uvs[4] = {{g.u0, g.v0}, {g.u1, g.v0}, {g.u1, g.v1}, {g.u0, g.v1}};
    for (int k = 0; k < 4; ++k) {
      const glm::vec3 p = origin + right * corners[k].x + down * corners[k].y;
      q.v[k] = {{p.x, p.y, p.z},      {uvs[k].x, uvs[k].y}, {c.r, c.g, c.b, c.a},
                {o.r, o.g, o.b, o.a}, {edges.x, edges.y},   1};
    }
    _quads.push_back(q);
  }
}

void LabelPass::AddBillboard(const Billboard& billboard, const RenderView& view, uint32_t order) {
  const Transform* t = billboard.transform();
  const float height = billboard.size * std::abs(t->lossyScale().x);
  if (height <= 1e-5f) return;
  const glm::vec3 origin = t->position();
  if (glm::dot(origin - view.cameraPosition, view.cameraForward) <= 0) return;
  uint32_t texture = _textures.white();
  float aspect = 1;
  if (!billboard.picture.empty()) {
    texture = _textures.picture(billboard.picture);
    const glm::ivec2 px = _textures.pictureSize(billboard.picture);
    // A picture of 200 x 100 pixels gives 2, twice as wide as tall; the max avoids dividing by a
    // height of zero.
    aspect = float(px.x) / float(std::max(px.y, 1));
  }
  const glm::vec3 right = _right * (height * aspect), up = _up * height;
  // The pivot is a fraction of the picture from its lower left corner: (0.5, 0) puts the middle of
  // the bottom edge on the object's position.
  const glm::vec3 corner = origin - right * billboard.pivot.x - up * billboard.pivot.y;
  const Color& c = billboard.color;
  // The highest bit outweighs any texture name, so these quads sort after all the others.
  const uint64_t onTop = billboard.alwaysOnTop ? 1ull << 63 : 0;
  Quad q{onTop | (uint64_t(texture) << 32) | order, texture, {}};
  // Pictures are stored top row first: v = 0 at the top.
  const glm::vec2 at[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int k = 0; k < 4; ++k) {
    const glm::vec3 p = corner + right * at[k].x + up * at[k].y;
    q.v[k] = {{p.x, p.y, p.z}, {at[k].x, 1 - at[k].y}, {c.r, c.g, c.b, c.a}, {0, 0, 0, 0}, {0, 0}, 0};
  }
  _quads.push_back(q);
}

void LabelPass::Draw(const RenderView& view, Runtime& runtime, RenderStats& stats) {
  static const TypeInfo* const kText = TypeRegistry::Find<TextMesh>();
  static const TypeInfo* const kBillboard = TypeRegistry::Find<Billboard>();
  if (!_program.valid()) return;
  const glm::mat4& v = view.view;
  // glm matrices are indexed column first, so these are the first two rows of the view's rotation:
  // the camera's right and up in world space. The Add methods read them, so they must be set
  // before the loop.
  _right = {v[0][0], v[1][0], v[2][0]};
  _up = {v[0][1], v[1][1], v[2][1]};

  _components.clear();
  runtime.world().FindObjectsOfType(_components);
  int labels = 0;
  // New letters go into the atlas while text is laid out; when that made the atlas grow, every
  // glyph's place in it moved, so the quads are built once more from the grown atlas.
  for (int attempt = 0; attempt < 2; ++attempt) {
    _quads.clear();
    _fonts.clear();
    _atlasChanged = false;
    uint32_t order = 0;
    labels = 0;
    for (Component* c : _components) {
      if (!c->enabled()) continue;
      const size_t before = _quads.size();
      if (c->typeInfo() == kText)
        AddText(*static_cast<const TextMesh*>(c), view, order++);
      else if (c->typeInfo() == kBillboard)
        AddBillboard(*static_cast<const Billboard*>(c), view, order++);
      // Counts components that gave at least one quad; text behind the camera or made only of
      // spaces adds nothing.
      labels += _quads.size() > before;
    }
    if (!_atlasChanged) break;
  }
  if (_quads.empty()) return;
  for (const Font* font : _fonts) _textures.fontAtlas(*font);  // glyphs laid out above are in
  Submit(view, stats);
  stats.labels += labels;
}

void LabelPass::Warm(const RenderView& view, RenderStats& stats) {
  if (!_program.valid()) return;
  // Both depth rules (behind the scene, on top) with each kind of texture the pass meets: the
  // driver's variant depends on the texture's format and filtering too. Quads of no size.
  using Kind = TextureCache::WarmKind;
  const uint32_t textures[4] = {_textures.white(), _textures.warmTexture(Kind::Atlas),
                                _textures.warmTexture(Kind::Picture), _textures.warmTexture(Kind::OddPicture)};
  _quads.clear();
  for (uint32_t t : textures)
    for (uint64_t onTop : {0ull, 1ull << 63}) _quads.push_back(Quad{onTop | (uint64_t(t) << 32), t, {}});
  Submit(view, stats);
  _quads.clear();
}

void LabelPass::Submit(const RenderView& view, RenderStats& stats) {
  // Both the runs found below and the rule that on-top quads come last depend on this order.
  // Distance to the camera plays no part in it.
  std::sort(_quads.begin(), _quads.end(), [](const Quad& a, const Quad& b) { return a.key < b.key; });

  _vertices.clear();
  // Six vertices per quad, in sorted order, so quad i starts at vertex 6 * i; the draw calls below
  // count on that.
  for (const Quad& q : _quads)
    for (int k : {0, 1, 2, 0, 2, 3}) _vertices.push_back(q.v[k]);
  _buffer.Upload(_vertices);

  _program.use();
  glUniformMatrix4fv(_uViewProj, 1, GL_FALSE, &view.viewProjection[0][0]);
  glUniform1i(_uTexture, 0);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_BLEND);
  // Alpha has its own factors so coverage adds up in the target: 0.5 over 0.5 gives 0.5 + 0.5 *
  // 0.5 = 0.75, where the colour factors would leave 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  // Text corners run clockwise as read and billboard corners counter-clockwise, so culling would
  // lose one of the two.
  glDisable(GL_CULL_FACE);
  _buffer.BindArray();
  // One draw per run of quads with the same texture and the same depth rule.
  size_t first = 0;
  while (first < _quads.size()) {
    size_t last = first + 1;
    // Dropping the low half removes the arrival order. Textures 5, 5, 7 give two draws: 12
    // vertices from 0, then 6 from 12.
    const uint64_t group = _quads[first].key >> 32;
    while (last < _quads.size() && (_quads[last].key >> 32) == group) ++last;
    if (_quads[first].key >> 63)
      glDisable(GL_DEPTH_TEST);
    else
      glEnable(GL_DEPTH_TEST);
    glBindTexture(GL_TEXTURE_2D, _quads[first].texture);
    glDrawArrays(GL_TRIANGLES, GLint(first * 6), GLsizei((last - first) * 6));
    ++stats.drawCalls;
    stats.triangles += int(last - first) * 2;
    first = last;
  }
  glBindVertexArray(0);
  // The last run may have been an on-top one, which leaves the depth test off.
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
}

}  // namespace engine
