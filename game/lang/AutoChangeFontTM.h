#pragma once
#include "engine/text/TextMesh.h"

#include "game/lang/LanguageLabel.h"

namespace kelvora {

// Puts a text-mesh label whose text comes from elsewhere (a racer's name) in the current
// language's text-mesh font. Unlike the other labels, a text-mesh font given for the default
// language wins over the label's own font too, and a label that came after the first frame (a
// skin worn later) is looked for again.
class AutoChangeFontTM : public LanguageLabel<engine::TextMesh> {
 public:
  void ChangeFont() override;
};

}  // namespace kelvora
