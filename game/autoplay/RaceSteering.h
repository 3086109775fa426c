#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Ref.h"

namespace kelvora {

class Animal;
class Bridge;
class CharacterBase;
class IsLandManager;

// The autoplay pilot's racing sense: from what a player sees on screen (the racers' positions
// and balls, the islands, the crossings' decks) it picks where to push the stick each frame.
// It loops the island until the ball can pay for what is left of the crossing ahead (on the last
// island, a bigger ball for the kick unless a bot is close), then heads for the crossing and
// pushes straight across; a ball that runs out on a crossing sends it back to grow another. It
// boards slides, carriages and elevators by walking into them, stays clear of bots with bigger
// balls and of pickups it cannot use, and heads for the finish on the end island.
//
// It only reads the game; its answer is a stick direction. It draws from its own generator, so
// it does not change the game's random sequence.
class RaceSteering {
 public:
  // Extra ball, over what the crossing still costs, before the pilot sets off: a payment that
  // leaves 0.4 or less breaks the ball.
  static constexpr float kSafetyMargin = 0.9f;
  // Ball size wanted on the last island for the kick, when no bot is near.
  static constexpr float kKickBall = 9;

  explicit RaceSteering(uint64_t seed = 1) : _random(seed) {}

  // Forgets the previous level.
  void Reset();
  // The stick for this frame in `stick` (x right, y forward, length 1), or false to let go.
  bool Decide(float dt, glm::vec2& stick);

  // What the pilot is doing, for tests and the log.
  enum class Plan { Idle, Loop, Approach, Cross, Retreat, Board, Finish };
  Plan plan() const { return _plan; }

 private:
  struct Ride {
    engine::Ref<Bridge> bridge;
  };
  // Once per level: the player's lane's ridden crossings, the bots, the pickups to keep off.
  void Survey();
  // The ball the pilot wants before leaving island `stage` over crossing `c`.
  float WantedBall(const CharacterBase& player, const Bridge& c, float remaining) const;
  bool BotNear(const CharacterBase& player) const;
  glm::vec2 Toward(const glm::vec3& from, const glm::vec3& to) const;
  // Loops the island: the next waypoint when the last one is reached or the racer is stuck.
  glm::vec2 Loop(const CharacterBase& player, IsLandManager& island, float dt);
  // Pushes away from bots that would win a contact, from pickups, and from animals the ball
  // cannot take (a boss, one no longer killable, or any without a ball to roll into it).
  glm::vec2 Avoid(const CharacterBase& player, glm::vec2 dir, float dt);
  bool Stuck(const glm::vec3& pos, float dt);

  engine::Random _random;
  bool _surveyed = false;
  std::vector<Ride> _rides;
  std::vector<engine::Ref<CharacterBase>> _rivals;
  std::vector<glm::vec3> _pickups;
  // The animals on screen, looked for again every half second (a walk over every component
  // each frame would cost more than the rest of the pilot).
  std::vector<engine::Ref<Animal>> _animals;
  std::vector<Animal*> _animalScratch;
  float _animalLookAgain = 0;
  Plan _plan = Plan::Idle;
  int _loopStage = -1;
  glm::vec3 _loopTarget{0};
  bool _hasLoopTarget = false;
  bool _committed = false;
  int _committedStage = -1;
  // Stuck watch: where the racer was when the watch last started, and for how long.
  glm::vec3 _watchFrom{0};
  float _watchTime = 0;
};

}  // namespace kelvora
