#pragma once
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include "game/screens/TutorialHand.h"

namespace kelvora {

class GameManager;

// The first level's second hint, said once: "fill the bar, then take your lane", under the snow
// bar. It comes when the hand has gone (the player steers) and stays until the player's first
// crossing has taken snow; after that it never comes back in that level run. A new player saw a
// bar fill with no word of what it was for, or that the crossing to take was the one of its own
// lane. It sits on the in-race overlay and takes no presses.
class SnowBarHint : public engine::Component {
 public:
  // Shown and hidden as a whole.
  engine::Ref<engine::GameObject> content;
  // The first hint, whose end starts this one.
  engine::Ref<TutorialHand> hand;

  static void reflect(engine::Reflector& r) {
    r.field("content", &SnowBarHint::content).field("hand", &SnowBarHint::hand);
  }

  void Update() override;
  // True while the hint is wanted for this level run (see the class comment).
  bool Wanted();

 private:
  // The level run in which the hint has been said.
  engine::Ref<GameManager> _saidIn;
};

}  // namespace kelvora
