#pragma once
#include <vector>

#include "engine/reflect/Reflect.h"
#include "engine/scene/Template.h"

#include "game/foundation/SceneSingleton.h"

namespace kelvora {

// The emote pictures every racer's bubbles draw from, and the switch that turns all emotes on
// or off (the remote-configuration front turns it on with its defaults and again once the
// remote values are in). Lives in the first scene and survives scene loads.
class Emoji : public SceneSingleton<Emoji> {
 public:
  std::vector<engine::TemplateRef> emojiFun;  // the happy pictures
  std::vector<engine::TemplateRef> emojiSad;  // the sad pictures
  bool isUseEmoji = false;                    // false: no racer shows any emote

  static void reflect(engine::Reflector& r) {
    SceneSingleton<Emoji>::reflect(r);
    r.field("emojiFun", &Emoji::emojiFun).field("emojiSad", &Emoji::emojiSad).field("isUseEmoji", &Emoji::isUseEmoji);
  }

  // Loads every picture template now, so the first emote of a race does not read a file.
  void Awake() override;

  // A picture of the list drawn uniformly; null when the list is empty.
  const engine::TemplateRef* GetFun() const { return Pick(emojiFun); }
  const engine::TemplateRef* GetSad() const { return Pick(emojiSad); }

 private:
  static const engine::TemplateRef* Pick(const std::vector<engine::TemplateRef>& list);
};

}  // namespace kelvora
