/*
 * Turns fonts and picture names into GL texture names, making each on first request and keeping it
 * until the cache is destroyed. Picture lookups share one entry filled by Load, so asking for a
 * size also uploads the image. A font's pixels are sent again when its atlas version differs from
 * the one last uploaded. The one-texel white texture stands in wherever no usable pixels exist.
 * Creating or uploading a texture changes the binding of the active texture unit, so callers
 * choose the unit before they ask.
 */
#include "engine/render/TextureCache.h"

#include <cstdint>
#include <epoxy/gl.h>
#include <stb/stb_image.h>

#include "engine/core/CappedFile.h"
#include "engine/core/Log.h"
#include "engine/text/Font.h"

namespace engine {
namespace {
// Pictures are interface images of a few hundred pixels a side.
constexpr size_t kMaxPictureBytes = size_t(16) << 20;
// Only the product is limited: 8192 x 2048 passes. At four bytes a texel the limit comes to 64 MiB
// unpacked.
constexpr int64_t kMaxPicturePixels = int64_t(4096) * 4096;
}  // namespace

TextureCache::TextureCache(std::string assetsDir) : _assetsDir(std::move(assetsDir)) {
  const uint32_t white = 0xffffffffu;
  glGenTextures(1, &_white);
  glBindTexture(GL_TEXTURE_2D, _white);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

TextureCache::~TextureCache() {
  // Pictures that failed to load hold the shared white name, so they are skipped here and white is
  // deleted once afterwards.
  for (auto& [font, t] : _fonts) glDeleteTextures(1, &t.texture);
  for (auto& [name, p] : _pictures)
    if (p.texture != _white) glDeleteTextures(1, &p.texture);
  glDeleteTextures(1, &_white);
  ReleaseWarmTextures();
}

uint32_t TextureCache::warmTexture(WarmKind kind) {
  // A reference into the array, so glGenTextures below fills the cached slot itself; zero means
  // not made yet.
  uint32_t& t = _warm[int(kind)];
  if (t) return t;
  // Four is a power of two and six is not, which separates the two picture kinds. The buffer has
  // four bytes per texel for all kinds; the one-channel atlas upload reads just its first byte.
  const int side = kind == WarmKind::Atlas ? 1 : kind == WarmKind::Picture ? 4 : 6;
  const std::vector<uint8_t> texels(size_t(side) * size_t(side) * 4, 255);
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  if (kind == WarmKind::Atlas) {  // as fontAtlas() makes them
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, side, side, 0, GL_RED, GL_UNSIGNED_BYTE, texels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  } else {  // as Load() makes them
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

// Zeroing each name makes a second call harmless and lets warmTexture() build the textures again.
void TextureCache::ReleaseWarmTextures() {
  for (uint32_t& t : _warm)
    if (t) glDeleteTextures(1, &t), t = 0;
}

// Leaves the stored version alone, so a later fontAtlas() still sees the upload as due. That
// upload refills this same texture, so a name handed out here stays the right one.
uint32_t TextureCache::fontAtlasName(const Font& font) {
  FontTexture& t = _fonts[&font];
  if (!t.texture) glGenTextures(1, &t.texture);
  return t.texture;
}

uint32_t TextureCache::fontAtlas(const Font& font) {
  FontTexture& t = _fonts[&font];
  // The texture check keeps a fresh entry, whose name is still zero, from being returned on a
  // version match alone.
  if (t.version == font.atlasVersion() && t.texture) return t.texture;
  const int size = font.atlasSize();
  const std::vector<uint8_t>& pixels = font.atlas();
  // GL will read size x size bytes from the pointer, so a shorter atlas must not reach it. The
  // version stays unrecorded, and the next call tries again.
  if (size <= 0 || pixels.size() < size_t(size) * size_t(size)) return _white;
  if (!t.texture) glGenTextures(1, &t.texture);
  glBindTexture(GL_TEXTURE_2D, t.texture);
  // Atlas rows are packed one byte per texel. With the default alignment of 4, a 510-texel row
  // would be read as 512 bytes and the glyphs would shear.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // There are no mipmaps here; GL's default minifying filter would need them and treat the texture
  // as incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  t.version = font.atlasVersion();
  return t.texture;
}

// Failures are stored as well, so a bad name costs one file read and one log line. References stay
// valid across later loads because map nodes do not move.
const TextureCache::Picture& TextureCache::Load(std::string_view name) {
  if (auto it = _pictures.find(name); it != _pictures.end()) return it->second;
  const std::string key(name);
  // The suffix is optional, but the cache key is the name as given: "logo" and "logo.png" read one
  // file into two entries.
  const std::string relative = "pictures/" + key + (key.ends_with(".png") ? "" : ".png");
  int w = 0, h = 0, channels = 0;
  std::string bytes, error;
  unsigned char* pixels = nullptr;
  // Each step runs only if the one before it let the file through: read, size check from the
  // header, then decode. A header that cannot be parsed goes on to the decoder, which supplies the
  // reason to log. Decoding forces four channels, matching the GL_RGBA upload.
  if (CappedFile::Read(_assetsDir + "/" + relative, kMaxPictureBytes, bytes, error) != CappedFile::Status::Read) {
    Log::Error("picture '" + key + "' cannot be read (" + error + "); drawing it plain white");
  } else if (const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
             stbi_info_from_memory(data, int(bytes.size()), &w, &h, &channels) && int64_t(w) * h > kMaxPicturePixels) {
    // A small file may claim a huge picture; it is not unpacked.
    Log::Error("picture '" + key + "' (" + relative + ") is " + std::to_string(w) + " x " + std::to_string(h) +
               ", more than a picture of the game may be; drawing it plain white");
  } else if (!(pixels = stbi_load_from_memory(data, int(bytes.size()), &w, &h, &channels, 4))) {
    Log::Error("picture '" + key + "' cannot be read (" + relative + "): " + stbi_failure_reason() +
               "; drawing it plain white");
  }
  Picture p{_white, {1, 1}};
  if (pixels) {
    glGenTextures(1, &p.texture);
    glBindTexture(GL_TEXTURE_2D, p.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    p.size = {w, h};
    stbi_image_free(pixels);
  }
  return _pictures.emplace(key, p).first->second;
}

uint32_t TextureCache::picture(std::string_view name) { return Load(name).texture; }

glm::ivec2 TextureCache::pictureSize(std::string_view name) { return Load(name).size; }

}  // namespace engine
