#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class Font;

// GPU textures of the scene passes: a font's signed-distance atlas (uploaded again whenever the
// atlas grows) and pictures from assets/pictures/<name>.png (loaded on first use, mipmapped; a
// missing one logs its name once and stands in as plain white). Needs a current OpenGL context.
class TextureCache {
 public:
  explicit TextureCache(std::string assetsDir);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  uint32_t fontAtlas(const Font& font);
  // The atlas texture's name without bringing its pixels up to date: for a pass that lays out
  // many labels (each may add glyphs) and then calls fontAtlas() once per font before drawing,
  // instead of uploading the whole atlas after every label that grew it.
  uint32_t fontAtlasName(const Font& font);
  uint32_t picture(std::string_view name);
  // Width and height of a loaded picture in pixels ({1, 1} for the white stand-in).
  glm::ivec2 pictureSize(std::string_view name);
  uint32_t white() const { return _white; }
  // Tiny textures made like each kind the passes sample (a font's atlas, a picture whose sides
  // are powers of two, one whose sides are not), for the loading screen's warm-up draws: a
  // software rasterizer compiles a variant per kind. Made on first use (making the pictures'
  // mipmaps warms that too); ReleaseWarmTextures() frees them.
  enum class WarmKind { Atlas, Picture, OddPicture };
  uint32_t warmTexture(WarmKind kind);
  void ReleaseWarmTextures();

 private:
  struct FontTexture {
    uint32_t texture = 0;
    uint32_t version = ~0u;
  };
  struct Picture {
    uint32_t texture = 0;
    glm::ivec2 size{1, 1};
  };
  const Picture& Load(std::string_view name);

  std::string _assetsDir;
  uint32_t _white = 0;
  uint32_t _warm[3] = {};
  std::unordered_map<const Font*, FontTexture> _fonts;
  std::map<std::string, Picture, std::less<>> _pictures;
};

}  // namespace engine
