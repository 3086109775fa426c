#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Color.h"

namespace engine {

// How a surface is shaded. Standard is lit plastic; the others add their own look on top.
enum class MaterialStyle : uint8_t {
  Standard,
  Ice,    // glassy: bright rim, sharp highlight, a little see-through
  Lava,   // glowing: emissive that pulses, with slow hot streaks
  Water,  // animated tint and ripples, see-through toward the viewer
};

// A surface description, read from assets/materials/<name>.json:
//   {"color": [r, g, b, a], "emissive": [r, g, b], "glossiness": 0.3, "transparent": false,
//    "opacity": 1, "unlit": false, "style": "Standard" | "Ice" | "Lava" | "Water",
//    "wobble": 0, "pulseSpeed": 0.6, "sky": {...}}
// Colours are display colours (0..1 per channel, as picked in a colour picker), or "#rrggbb". A file that
// also has "sky" ({"top": [..], "horizon": [..], "ground": [..]}) can serve as a scene's sky.
struct Material {
  std::string name;
  Color color{1, 1, 1, 1};
  Color emissive{0, 0, 0, 1};
  float glossiness = 0.3f;   // 0 matte .. 1 mirror-sharp highlight
  bool transparent = false;  // drawn after opaque objects, blended by opacity
  float opacity = 1;         // used when transparent
  bool unlit = false;        // colour as is, no light or fog
  MaterialStyle style = MaterialStyle::Standard;
  float wobble = 0;         // vertex sway in metres (flags, jelly); 0 = still
  float pulseSpeed = 0.6f;  // lava glow: pulses per second

  bool hasSky = false;
  Color skyTop{0.36f, 0.62f, 0.98f, 1};
  Color skyHorizon{0.80f, 0.92f, 1.0f, 1};
  Color skyGround{0.62f, 0.78f, 0.92f, 1};

  // Colour written when transparent: alpha from opacity times the colour's alpha.
  float alpha() const { return transparent ? opacity * color.a : 1.0f; }
};

}  // namespace engine
