#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

namespace kelvora {

// One score zone of the end island's kick lane: a trigger volume worth curScore (1 to 10, the
// farthest zone 10). A kicked ball rolls through the zones in order and the last one it entered
// is the kick's score.
class ScoreWin : public engine::Component {
 public:
  // Value of the last zone a ball volume entered; shared by all zones and kept for the life of
  // the application (a kick that enters no zone scores what the previous one did).
  static inline int score = 0;
  // This zone's value.
  int curScore = 1;

  static void reflect(engine::Reflector& r) { r.field("curScore", &ScoreWin::curScore); }

  // A ball volume ("SnowBall" with its SnowBall component) entering sets score.
  void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace kelvora
