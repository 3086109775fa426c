#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// A TTF/OTF font rendered as signed-distance-field glyphs into one CPU atlas (single channel),
// grown lazily as new characters are asked for. Layout (UI text) uses the metrics; the renderer
// uploads the atlas whenever atlasVersion() changes. Works headless.
class Font {
 public:
  struct Glyph {
    float advance = 0;                     // at size 1 (multiply by the font size in pixels)
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad relative to the pen, y down, at size 1
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas coordinates
  };

  // Fonts by asset name ("DejaVuSans", "DejaVuSans-Bold", "NotoSansCJK"); nullptr with an error
  // logged when the file is missing. Owned by the font cache for the life of the process.
  // Names map to files through FontCatalog (assets/fonts/fonts.json). A failed name is
  // remembered, so its error is logged once.
  static const Font* Get(const std::string& name);
  // Get(name), or the catalog's default font (DejaVuSans) with a warning when `name` cannot be
  // loaded; nullptr only when the default font is missing as well.
  static const Font* GetOrDefault(const std::string& name);

  // Glyphs rasterized ahead of need. Prepare queues the characters of `utf8` that font `name`
  // has not rasterized yet (the font is opened only when the queue reaches them); a window
  // drains the queue a few glyphs a frame while the loading screen shows (Renderer::WarmStep),
  // so a screen's or a level's first frame does not rasterize all of its text at once. Headless
  // runs never drain it and pay only for the queueing.
  static void Prepare(const std::string& name, std::string_view utf8);
  // Rasterizes up to `maxGlyphs` queued glyphs in the order they were queued (characters that
  // were rasterized meanwhile cost nothing) and appends each font whose atlas grew to
  // `changed`, once. Returns how many glyphs are still queued.
  static size_t RasterizeQueued(int maxGlyphs, std::vector<const Font*>& changed);
  static size_t queuedGlyphs();

  const std::string& name() const;
  // Whether this font or one of its fallbacks has a glyph for the character.
  bool HasGlyph(uint32_t codepoint) const;

  // Rasterizes the character on first use (from a fallback font when this one lacks it; the
  // font's "missing" box when none has it). The reference stays valid for the font's life; its
  // atlas coordinates change when the atlas grows, so read them when drawing.
  const Glyph& glyph(uint32_t codepoint) const;
  // Whether the character has been rasterized (or looked up) already.
  bool hasRasterized(uint32_t codepoint) const;
  float lineHeight() const;                            // at size 1
  float ascent() const;                                // at size 1
  float descent() const;                               // at size 1, negative (below the baseline)
  float kerning(uint32_t left, uint32_t right) const;  // at size 1, added to the advance

  int atlasSize() const;                      // width = height in pixels
  const std::vector<uint8_t>& atlas() const;  // atlasSize() * atlasSize() bytes
  uint32_t atlasVersion() const;
  float sdfSpread() const;  // pixels of distance encoded around edges

  ~Font();
  struct Impl;

 private:
  explicit Font(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> _impl;
};

}  // namespace engine
