#pragma once
#include <cstdint>
#include <stb/stb_truetype.h>
#include <vector>

namespace engine {

// A signed distance field of one glyph, laid out as stbtt_GetGlyphSDF lays it out (values above
// `onEdge` inside, `distScale` per pixel of distance, `padding` pixels around the outline,
// offsets of the top-left pixel from the pen, y down). stb_truetype's own version ignores cubic
// segments, which is every curve of an OpenType (CFF) font such as the CJK collection; this one
// flattens quadratic and cubic segments alike and decides inside by the non-zero winding rule.
// Returns false for a glyph without an outline (a space).
bool GlyphSdf(const stbtt_fontinfo& font, float scale, int glyph, int padding, uint8_t onEdge, float distScale,
              std::vector<uint8_t>& out, int& width, int& height, int& xoff, int& yoff);

// Whether the glyph's outline has cubic segments (and so needs GlyphSdf).
bool HasCubicSegments(const stbtt_fontinfo& font, int glyph);

}  // namespace engine
