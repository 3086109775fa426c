/*
 * Turns one glyph outline into a signed distance bitmap. The outline is scaled to pixels and
 * flattened into directed straight segments, and the bitmap is then filled row by row from them.
 * Two separate questions are answered per pixel: the nearest segment gives the distance, and the
 * signed crossings to the left of the pixel centre give inside or outside. Flattening must keep
 * the direction of the outline, because the winding count depends on it.
 */
#include "engine/text/detail/GlyphSdf.h"

#include <algorithm>
#include <cmath>

#include "engine/core/PortableMath.h"

namespace engine {
namespace {

struct Segment {
  float ax, ay, bx, by;
};

// Splits a curve into straight pieces about two pixels long (at least two, at most 24).
int Pieces(float length) { return std::clamp(int(std::ceil(length / 2.0f)), 2, 24); }

// Appends segments from the current point to each new one, so a curve becomes a chain whose pieces
// share end points. Curve points are taken at t = k/n: with n = 4 that is 0.25, 0.5, 0.75 and 1,
// and the last piece lands on the curve's end.
void Flatten(const stbtt_vertex* v, int count, float scale, std::vector<Segment>& out) {
  float x = 0, y = 0;  // current point, pixels, y down
  for (int i = 0; i < count; ++i) {
    // Font units have y up and the bitmap has y down, hence the minus sign here and on the control
    // points.
    const float nx = float(v[i].x) * scale, ny = -float(v[i].y) * scale;
    switch (v[i].type) {
      case STBTT_vmove: break;
      case STBTT_vline: out.push_back({x, y, nx, ny}); break;
      case STBTT_vcurve: {
        const float cx = float(v[i].cx) * scale, cy = -float(v[i].cy) * scale;
        const int n = Pieces(PortableMath::Hypot(cx - x, cy - y) + PortableMath::Hypot(nx - cx, ny - cy));
        float px = x, py = y;
        for (int k = 1; k <= n; ++k) {
          const float t = float(k) / float(n), u = 1 - t;
          const float qx = u * u * x + 2 * u * t * cx + t * t * nx;
          const float qy = u * u * y + 2 * u * t * cy + t * t * ny;
          out.push_back({px, py, qx, qy});
          px = qx;
          py = qy;
        }
        break;
      }
      case STBTT_vcubic: {
        const float c1x = float(v[i].cx) * scale, c1y = -float(v[i].cy) * scale;
        const float c2x = float(v[i].cx1) * scale, c2y = -float(v[i].cy1) * scale;
        const int n = Pieces(PortableMath::Hypot(c1x - x, c1y - y) + PortableMath::Hypot(c2x - c1x, c2y - c1y) +
                             PortableMath::Hypot(nx - c2x, ny - c2y));
        float px = x, py = y;
        for (int k = 1; k <= n; ++k) {
          const float t = float(k) / float(n), u = 1 - t;
          const float qx = u * u * u * x + 3 * u * u * t * c1x + 3 * u * t * t * c2x + t * t * t * nx;
          const float qy = u * u * u * y + 3 * u * u * t * c1y + 3 * u * t * t * c2y + t * t * t * ny;
          out.push_back({px, py, qx, qy});
          px = qx;
          py = qy;
        }
        break;
      }
    }
    x = nx;
    y = ny;
  }
}

float DistanceSquared(float px, float py, const Segment& s) {
  const float dx = s.bx - s.ax, dy = s.by - s.ay;
  const float len = dx * dx + dy * dy;
  // A segment of zero length has no direction to project on; t = 0 then measures to its start and
  // avoids a division by zero.
  float t = len > 0 ? ((px - s.ax) * dx + (py - s.ay) * dy) / len : 0;
  t = std::clamp(t, 0.0f, 1.0f);
  const float ex = s.ax + t * dx - px, ey = s.ay + t * dy - py;
  return ex * ex + ey * ey;
}

}  // namespace

bool HasCubicSegments(const stbtt_fontinfo& font, int glyph) {
  stbtt_vertex* v = nullptr;
  const int n = stbtt_GetGlyphShape(&font, glyph, &v);
  bool cubic = false;
  for (int i = 0; i < n && !cubic; ++i) cubic = v[i].type == STBTT_vcubic;
  stbtt_FreeShape(&font, v);
  return cubic;
}

bool GlyphSdf(const stbtt_fontinfo& font, float scale, int glyph, int padding, uint8_t onEdge, float distScale,
              std::vector<uint8_t>& out, int& width, int& height, int& xoff, int& yoff) {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&font, glyph, scale, scale, &x0, &y0, &x1, &y1);
  // An empty box ends the call before the outline is fetched, leaving the output arguments as they
  // were.
  if (x0 >= x1 || y0 >= y1) return false;
  stbtt_vertex* v = nullptr;
  const int count = stbtt_GetGlyphShape(&font, glyph, &v);
  std::vector<Segment> segments;
  Flatten(v, count, scale, segments);
  stbtt_FreeShape(&font, v);
  if (segments.empty()) return false;

  xoff = x0 - padding;
  yoff = y0 - padding;
  width = x1 - x0 + 2 * padding;
  height = y1 - y0 + 2 * padding;
  out.assign(size_t(width) * size_t(height), 0);
  const float reach = float(padding) + 1;  // beyond this the value is saturated anyway
  std::vector<std::pair<float, int>> crossings;
  std::vector<const Segment*> near;  // segments within reach of this row
  for (int row = 0; row < height; ++row) {
    const float py = float(yoff + row) + 0.5f;
    // Where the outline crosses this row, with its direction, for the winding rule.
    crossings.clear();
    near.clear();
    for (const Segment& s : segments) {
      if (std::min(s.ay, s.by) - py <= reach && py - std::max(s.ay, s.by) <= reach) near.push_back(&s);
      // An end exactly at py is grouped with the smaller y values, so a vertex on the row's centre
      // line, shared by two segments that continue downwards, counts once and not twice.
      // Horizontal segments are skipped too, which keeps the height divided by below from being
      // zero.
      if ((s.ay <= py) == (s.by <= py)) continue;
      const float t = (py - s.ay) / (s.by - s.ay);
      crossings.push_back({s.ax + t * (s.bx - s.ax), s.by > s.ay ? 1 : -1});
    }
    std::sort(crossings.begin(), crossings.end());
    size_t next = 0;
    int winding = 0;
    for (int col = 0; col < width; ++col) {
      const float px = float(xoff + col) + 0.5f;
      while (next < crossings.size() && crossings[next].first < px) winding += crossings[next++].second;
      // Starting at the limit gives a pixel with no segment in reach the distance padding + 1.
      float best = reach * reach;
      for (const Segment* s : near) {
        if (std::min(s->ax, s->bx) - px > reach || px - std::max(s->ax, s->bx) > reach) continue;
        best = std::min(best, DistanceSquared(px, py, *s));
      }
      const float d = std::sqrt(best) * (winding != 0 ? 1.0f : -1.0f);
      // With onEdge 128 and distScale 32, a pixel 2 outside gives 128 - 64 = 64, and one 5 inside
      // gives 288, clamped to 255.
      out[size_t(row) * size_t(width) + size_t(col)] = uint8_t(std::clamp(float(onEdge) + d * distScale, 0.0f, 255.0f));
    }
  }
  return true;
}

}  // namespace engine
