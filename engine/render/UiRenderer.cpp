#include "engine/render/UiRenderer.h"

#include <epoxy/gl.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cstddef>

#include "engine/core/Log.h"
#include "engine/text/Font.h"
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

const char* kFragmentShader = R"(#version 330 core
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
  if (vMode == 1) {
    float d = texture(uAtlas, vUv).r;
    float w = max(fwidth(d) * 0.75, 1e-4);
    c.a *= smoothstep(0.5 - w, 0.5 + w, d);
  } else if (vMode == 2) {
    c *= texture(uImage, vUv);
  }
  c.a *= coverage;
  if (c.a <= 0.0) discard;
  fragColor = c;
}
)";
}  // namespace

UiRenderer::UiRenderer(std::string assetsDir)
    : _assetsDir(std::move(assetsDir)), _program("ui", kVertexShader, kFragmentShader) {
  _uScreen = _program.uniform("uScreen");
  _uAtlas = _program.uniform("uAtlas");
  _uImage = _program.uniform("uImage");
  glGenVertexArrays(1, &_vao);
  glGenBuffers(1, &_vbo);
  glBindVertexArray(_vao);
  glBindBuffer(GL_ARRAY_BUFFER, _vbo);
  const GLsizei stride = sizeof(UiVertex);
  auto attrib = [stride](GLuint index, GLint size, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
  };
  attrib(0, 2, offsetof(UiVertex, pos));
  attrib(1, 2, offsetof(UiVertex, uv));
  attrib(2, 4, offsetof(UiVertex, color));
  attrib(3, 2, offsetof(UiVertex, local));
  attrib(4, 3, offsetof(UiVertex, shape));
  attrib(5, 1, offsetof(UiVertex, mode));
  glBindVertexArray(0);

  const uint32_t white = 0xffffffffu;
  glGenTextures(1, &_white);
  glBindTexture(GL_TEXTURE_2D, _white);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

UiRenderer::~UiRenderer() {
  for (auto& [font, t] : _fonts) glDeleteTextures(1, &t.texture);
  for (auto& [name, t] : _pictures)
    if (t != _white) glDeleteTextures(1, &t);
  glDeleteTextures(1, &_white);
  glDeleteBuffers(1, &_vbo);
  glDeleteVertexArrays(1, &_vao);
}

uint32_t UiRenderer::fontTexture(const Font& font) {
  FontTexture& t = _fonts[&font];
  if (t.version == font.atlasVersion() && t.texture) return t.texture;
  const int size = font.atlasSize();
  const std::vector<uint8_t>& pixels = font.atlas();
  if (size <= 0 || pixels.size() < size_t(size) * size_t(size)) return _white;
  if (!t.texture) glGenTextures(1, &t.texture);
  glBindTexture(GL_TEXTURE_2D, t.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  t.version = font.atlasVersion();
  return t.texture;
}

uint32_t UiRenderer::pictureTexture(const std::string& name) {
  if (auto it = _pictures.find(name); it != _pictures.end()) return it->second;
  const std::string relative = "pictures/" + name + (name.ends_with(".png") ? "" : ".png");
  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = stbi_load((_assetsDir + "/" + relative).c_str(), &w, &h, &channels, 4);
  uint32_t texture = _white;
  if (!pixels) {
    Log::Error("picture '" + name + "' cannot be read (" + relative + "): " + stbi_failure_reason() +
               "; drawing it plain white");
  } else {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    stbi_image_free(pixels);
  }
  _pictures.emplace(name, texture);
  return texture;
}

void UiRenderer::Draw(const UiDrawList& list, int width, int height, RenderStats& stats) {
  if (list.vertices.empty() || list.batches.empty() || !_program.valid() || width <= 0 || height <= 0) return;
  glBindVertexArray(_vao);
  glBindBuffer(GL_ARRAY_BUFFER, _vbo);
  const size_t bytes = list.vertices.size() * sizeof(UiVertex);
  if (bytes > _capacity) {
    _capacity = std::max(bytes, _capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_capacity), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), list.vertices.data());

  _program.use();
  glUniform2f(_uScreen, float(width), float(height));
  glUniform1i(_uAtlas, 0);
  glUniform1i(_uImage, 1);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_SCISSOR_TEST);

  const uint32_t total = uint32_t(list.vertices.size());
  for (const UiBatch& b : list.batches) {
    if (b.vertexCount == 0 || b.firstVertex >= total) continue;
    const uint32_t count = std::min(b.vertexCount, total - b.firstVertex);
    // Clip rectangles come with a top-left origin; GL's scissor counts from the bottom.
    const float x0 = std::clamp(b.clip.x, 0.0f, float(width)), y0 = std::clamp(b.clip.y, 0.0f, float(height));
    const float x1 = std::clamp(b.clip.x + b.clip.z, 0.0f, float(width));
    const float y1 = std::clamp(b.clip.y + b.clip.w, 0.0f, float(height));
    if (x1 <= x0 || y1 <= y0) continue;
    glScissor(GLint(x0), GLint(float(height) - y1), GLsizei(x1 - x0 + 0.5f), GLsizei(y1 - y0 + 0.5f));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, b.texture == UiBatch::Texture::FontAtlas && b.font ? fontTexture(*b.font) : _white);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, b.texture == UiBatch::Texture::Image && !b.image.empty() ? pictureTexture(b.image)
                                                                                          : _white);
    glDrawArrays(GL_TRIANGLES, GLint(b.firstVertex), GLsizei(count));
    ++stats.drawCalls;
    ++stats.uiDrawCalls;
  }
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glBindVertexArray(0);
}

}  // namespace engine
