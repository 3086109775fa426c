#include "engine/text/Font.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <stb/stb_truetype.h>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/core/MappedFile.h"
#include "engine/text/FontCatalog.h"
#include "engine/text/Utf8.h"
#include "engine/text/detail/GlyphSdf.h"

namespace engine {
namespace {

// Glyphs are rasterized once at this em size and scaled by the shader; 48 px keeps edges clean
// up to titles of about 150 px while a Latin set fits a 512 atlas.
constexpr float kRasterEm = 48.0f;
constexpr int kPadding = 6;  // distance field reach around each glyph, atlas pixels
constexpr unsigned char kOnEdge = 128;
constexpr int kFirstAtlasSize = 512;
constexpr int kMaxAtlasSize = 4096;
// The largest font the game ships with or falls back to, the CJK collections, is 20 MB (the
// serif ones 27 MB); a file far beyond is no font.
constexpr size_t kMaxFontFileBytes = size_t(128) << 20;

// One face of a font file, shared by every font that uses it (the CJK collection is large and
// serves as everyone's fallback).
struct FontFace {
  std::string path;
  MappedFile file;  // mapped, not read: only the pages of glyphs drawn become resident
  stbtt_fontinfo info{};
  float em = 1;  // font units -> size-1 units
  float ascent = 0, descent = 0, lineGap = 0;
};

std::shared_ptr<FontFace> LoadFace(const std::string& fontName, const FontSource& source) {
  static std::map<std::string, std::shared_ptr<FontFace>> faces;
  const std::string key = source.path + "#" + std::to_string(source.face);
  if (auto it = faces.find(key); it != faces.end()) return it->second;

  auto face = std::make_shared<FontFace>();
  face->path = source.path;
  std::string error;
  if (!face->file.Open(source.path, kMaxFontFileBytes, error,
                       source.inAssets ? CappedFile::Links::Refuse : CappedFile::Links::Follow)) {
    Log::Error("font '" + fontName + "': cannot read font file " + error);
    return nullptr;
  }
  const int offset = stbtt_GetFontOffsetForIndex(face->file.data(), source.face);
  if (offset < 0 || !stbtt_InitFont(&face->info, face->file.data(), offset)) {
    Log::Error("font '" + fontName + "': " + source.path + " has no usable face " + std::to_string(source.face));
    return nullptr;
  }
  face->em = stbtt_ScaleForMappingEmToPixels(&face->info, 1.0f);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &gap);
  face->ascent = float(ascent) * face->em;
  face->descent = float(descent) * face->em;
  face->lineGap = float(gap) * face->em;
  faces[key] = face;
  return face;
}

// Every font opened, by name; a name that failed maps to null so its error is logged once.
std::map<std::string, std::unique_ptr<Font>, std::less<>>& LoadedFonts() {
  static std::map<std::string, std::unique_ptr<Font>, std::less<>> fonts;
  return fonts;
}

// Characters waiting for Font::RasterizeQueued, first queued first, each (font, character) once.
struct PrepareQueue {
  std::vector<std::string> fonts;                     // names, indexed by the entries
  std::deque<std::pair<uint32_t, uint32_t>> pending;  // font index, code point
  std::set<std::pair<uint32_t, uint32_t>> queued;     // what `pending` holds
};
PrepareQueue& Queue() {
  static PrepareQueue queue;
  return queue;
}

}  // namespace

struct Font::Impl {
  struct Entry {
    Glyph glyph;
    int face = 0;   // index into faces
    int index = 0;  // glyph index inside that face
  };

  std::string name;
  std::vector<std::shared_ptr<FontFace>> faces;  // own face first, then the fallbacks
  std::vector<std::string> fallbacks;            // loaded on the first character the face lacks
  bool fallbacksLoaded = false;

  void LoadFallbacks() {
    if (fallbacksLoaded) return;
    fallbacksLoaded = true;
    const FontCatalog& catalog = FontCatalog::Shared();
    for (const std::string& fallback : fallbacks) {
      const FontSource* fs = catalog.Find(fallback);
      if (!fs) {
        Log::Error("font '" + name + "': fallback '" + fallback + "' is not listed in " + catalog.source());
        continue;
      }
      if (auto ff = LoadFace(fallback, *fs)) faces.push_back(std::move(ff));
    }
  }

  // Face and glyph index for a character: the font's own face when it has it, else the first
  // fallback that does; glyph 0 (the "missing" box) of the own face when none has it.
  std::pair<int, int> Find(uint32_t cp) {
    if (int g = stbtt_FindGlyphIndex(&faces[0]->info, int(cp)); g != 0) return {0, g};
    LoadFallbacks();
    for (size_t f = 1; f < faces.size(); ++f)
      if (int g = stbtt_FindGlyphIndex(&faces[f]->info, int(cp)); g != 0) return {int(f), g};
    return {0, 0};
  }
  std::unordered_map<uint32_t, Entry> glyphs;
  std::vector<uint8_t> atlas;
  int size = kFirstAtlasSize;
  uint32_t version = 1;
  int penX = 1, penY = 1, rowHeight = 0;  // shelf packing, one pixel apart
  bool warnedFull = false;
  std::vector<uint8_t> scratch;  // distance fields of outlines stb_truetype cannot do

  const Entry& Lookup(uint32_t cp) {
    auto it = glyphs.find(cp);
    if (it != glyphs.end()) return it->second;
    Entry e;
    if (cp < 0x20) {
      // Control characters take no room; a tab stands for four spaces.
      if (cp == '\t') e.glyph.advance = 4 * Lookup(' ').glyph.advance;
      return glyphs.emplace(cp, e).first->second;
    }
    std::tie(e.face, e.index) = Find(cp);
    Rasterize(e);
    return glyphs.emplace(cp, e).first->second;
  }

  void Rasterize(Entry& e) {
    const FontFace& face = *faces[size_t(e.face)];
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&face.info, e.index, &advance, &bearing);
    e.glyph.advance = float(advance) * face.em;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    const float scale = kRasterEm * face.em, distScale = float(kOnEdge) / float(kPadding);
    unsigned char* sdf = nullptr;
    if (HasCubicSegments(face.info, e.index)) {
      if (!GlyphSdf(face.info, scale, e.index, kPadding, kOnEdge, distScale, scratch, w, h, xoff, yoff)) return;
    } else {
      sdf = stbtt_GetGlyphSDF(&face.info, scale, e.index, kPadding, kOnEdge, distScale, &w, &h, &xoff, &yoff);
      if (!sdf) return;  // blank glyph (space): advance only
    }
    const unsigned char* pixels = sdf ? sdf : scratch.data();
    int x = 0, y = 0;
    if (Reserve(w, h, x, y)) {
      for (int row = 0; row < h; ++row)
        std::memcpy(&atlas[size_t(y + row) * size_t(size) + size_t(x)], pixels + size_t(row) * size_t(w), size_t(w));
      const float s = float(size);
      e.glyph.x0 = float(xoff) / kRasterEm;
      e.glyph.y0 = float(yoff) / kRasterEm;
      e.glyph.x1 = float(xoff + w) / kRasterEm;
      e.glyph.y1 = float(yoff + h) / kRasterEm;
      e.glyph.u0 = float(x) / s;
      e.glyph.v0 = float(y) / s;
      e.glyph.u1 = float(x + w) / s;
      e.glyph.v1 = float(y + h) / s;
      ++version;
    } else if (!warnedFull) {
      warnedFull = true;
      Log::Warning("font '" + name + "': glyph atlas is full at " + std::to_string(size) +
                   " px; further characters are not drawn");
    }
    if (sdf) stbtt_FreeSDF(sdf, nullptr);
  }

  bool Reserve(int w, int h, int& x, int& y) {
    for (;;) {
      if (penX + w + 1 > size) {  // next shelf
        penX = 1;
        penY += rowHeight + 1;
        rowHeight = 0;
      }
      if (penY + h + 1 <= size && w + 2 <= size) {
        x = penX;
        y = penY;
        penX += w + 1;
        rowHeight = std::max(rowHeight, h);
        return true;
      }
      if (size >= kMaxAtlasSize) return false;
      Grow();
    }
  }

  // Doubles the atlas: old pixels keep their place (top-left quarter), so every normalized
  // coordinate halves; shelves continue where they were.
  void Grow() {
    const int old = size;
    size *= 2;
    std::vector<uint8_t> grown(size_t(size) * size_t(size), 0);
    for (int row = 0; row < old; ++row)
      std::memcpy(&grown[size_t(row) * size_t(size)], &atlas[size_t(row) * size_t(old)], size_t(old));
    atlas.swap(grown);
    for (auto& [cp, entry] : glyphs) {
      entry.glyph.u0 *= 0.5f;
      entry.glyph.v0 *= 0.5f;
      entry.glyph.u1 *= 0.5f;
      entry.glyph.v1 *= 0.5f;
    }
    // The open shelf simply runs on into the new width.
    ++version;
  }
};

Font::Font(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
Font::~Font() = default;

const Font* Font::Get(const std::string& name) {
  auto& cache = LoadedFonts();
  if (auto it = cache.find(name); it != cache.end()) return it->second.get();

  const FontCatalog& catalog = FontCatalog::Shared();
  const FontSource* source = catalog.Find(name);
  std::unique_ptr<Font> font;
  if (!source) {
    Log::Error("font '" + name + "' is not listed in " + catalog.source());
  } else if (auto face = LoadFace(name, *source)) {
    auto impl = std::make_unique<Impl>();
    impl->name = name;
    impl->faces.push_back(std::move(face));
    impl->fallbacks = source->fallbacks;
    impl->atlas.assign(size_t(impl->size) * size_t(impl->size), 0);
    font.reset(new Font(std::move(impl)));
  }
  const Font* result = font.get();
  cache.emplace(name, std::move(font));
  return result;
}

const Font* Font::GetOrDefault(const std::string& name) {
  if (const Font* f = Get(name)) return f;
  const std::string& fallback = FontCatalog::Shared().defaultFont();
  static std::map<std::string, bool, std::less<>> warned;
  if (!warned[name]) {
    warned[name] = true;
    Log::Warning("font '" + name + "' is unavailable; texts using it are drawn with " + fallback);
  }
  if (name == fallback) return nullptr;
  return Get(fallback);
}

void Font::Prepare(const std::string& name, std::string_view utf8) {
  PrepareQueue& q = Queue();
  auto known = LoadedFonts().find(name);
  const Font* font = known == LoadedFonts().end() ? nullptr : known->second.get();
  if (known != LoadedFonts().end() && !font) return;  // failed before; its error is logged
  uint32_t index = 0;
  while (index < q.fonts.size() && q.fonts[index] != name) ++index;
  if (index == q.fonts.size()) q.fonts.push_back(name);
  for (size_t at = 0; at < utf8.size();) {
    const uint32_t cp = utf8::Next(utf8, at);
    if (cp < 0x20 || (font && font->hasRasterized(cp))) continue;
    if (q.queued.emplace(index, cp).second) q.pending.emplace_back(index, cp);
  }
}

size_t Font::RasterizeQueued(int maxGlyphs, std::vector<const Font*>& changed) {
  PrepareQueue& q = Queue();
  for (int done = 0; done < maxGlyphs && !q.pending.empty();) {
    const auto entry = q.pending.front();
    q.pending.pop_front();
    q.queued.erase(entry);
    const Font* font = Get(q.fonts[entry.first]);
    if (!font || font->hasRasterized(entry.second)) continue;
    const uint32_t before = font->atlasVersion();
    font->glyph(entry.second);
    ++done;
    if (font->atlasVersion() != before && std::find(changed.begin(), changed.end(), font) == changed.end())
      changed.push_back(font);
  }
  return q.pending.size();
}

size_t Font::queuedGlyphs() { return Queue().pending.size(); }

bool Font::hasRasterized(uint32_t cp) const { return _impl->glyphs.count(cp) != 0; }

const std::string& Font::name() const { return _impl->name; }

bool Font::HasGlyph(uint32_t cp) const { return _impl->Find(cp).second != 0; }

const Font::Glyph& Font::glyph(uint32_t cp) const { return _impl->Lookup(cp).glyph; }

float Font::lineHeight() const {
  const FontFace& f = *_impl->faces.front();
  return f.ascent - f.descent + f.lineGap;
}
float Font::ascent() const { return _impl->faces.front()->ascent; }
float Font::descent() const { return _impl->faces.front()->descent; }

float Font::kerning(uint32_t left, uint32_t right) const {
  const Impl::Entry& a = _impl->Lookup(left);
  const Impl::Entry& b = _impl->Lookup(right);
  if (a.face != b.face || a.index == 0 || b.index == 0) return 0;
  const FontFace& f = *_impl->faces[size_t(a.face)];
  return float(stbtt_GetGlyphKernAdvance(&f.info, a.index, b.index)) * f.em;
}

int Font::atlasSize() const { return _impl->size; }
const std::vector<uint8_t>& Font::atlas() const { return _impl->atlas; }
uint32_t Font::atlasVersion() const { return _impl->version; }
float Font::sdfSpread() const { return float(kPadding); }

}  // namespace engine
