#pragma once
#include <string>

#include "engine/reflect/Reflect.h"

namespace kelvora {

// The fonts of one language, by font asset name (assets/fonts/fonts.json). An empty font leaves
// labels with their own, which suits every language their font already covers.
struct LanguageAsset {
  std::string name;       // for people: "Tiếng Việt"
  std::string lang_code;  // as in the table's header: "VI"
  std::string font;       // for plain interface texts
  std::string tm_font;    // for text-mesh labels in the scene

  static void reflect(engine::Reflector& r) {
    r.field("name", &LanguageAsset::name)
        .field("lang_code", &LanguageAsset::lang_code)
        .field("font", &LanguageAsset::font)
        .field("tm_font", &LanguageAsset::tm_font);
  }
};

}  // namespace kelvora
