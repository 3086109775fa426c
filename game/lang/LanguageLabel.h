#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/text/TextMesh.h"
#include "engine/ui/Text.h"

#include "game/foundation/MulticastDelegate.h"

namespace kelvora {

// What the four language labels share (AutoChangeFont, AutoChangeText and their text-mesh
// forms AutoChangeFontTM, AutoChangeTextTM): on the first frame they take the label and its own
// font, then follow every change of language (GameLanguage::evtChangeFont) until destroyed.
// `Label` is engine::Text (an interface label, in GameLanguage::Font) or engine::TextMesh (a
// label in the scene, in GameLanguage::TMFont).
template <class Label>
class LanguageLabel : public engine::Component {
 public:
  std::string df_font;  // the label's own font, taken on the first frame

  void Start() override;
  void OnDestroy() override;
  // Shows the current language: the text (for a label that has one) and the font, which is the
  // label's own in the default language.
  virtual void ChangeFont();

 protected:
  // The label to change; the derived class may name another than the one on this object.
  virtual Label* FindLabel();
  // The language text shown on the label; null: the label's text comes from elsewhere.
  virtual const std::string* TextId() const { return nullptr; }
  // The current language's font for this kind of label; empty: none given.
  static std::string LanguageFont();

  engine::Ref<Label> _label;

 private:
  MulticastDelegate<>::Token _subscription = 0;
};

extern template class LanguageLabel<engine::Text>;
extern template class LanguageLabel<engine::TextMesh>;

}  // namespace kelvora
