#pragma once
#include <glm/glm.hpp>
#include <span>
#include <string>
#include <vector>

#include "engine/reflect/Reflect.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"

#include "game/racers/CharacterBase.h"

namespace kelvora {

class Bridge;

// A bot racer. It does not steer frame by frame: on each island it follows a path tween through
// two or three random waypoints of the island (its ball grows meanwhile), heads for the entrance
// of its lane's crossing and walks straight across while the crossing takes snow out of its
// ball. If the ball runs out on the way, it walks back to the entrance and loops the island
// again. Ridden crossings and the elevator carry it and restart it with ResetMove. A bot on an
// island behind the player's moves 1.5 times as fast (and grows its ball twice as fast). The
// first bot to touch the finish while the race is on wins the level.
class AIPlayer : public CharacterBase {
 public:
  // Route speeds by level index: 4 at index 0, then (index + 1) * 0.5 + 4.5, at most 6.
  static constexpr float kFirstLevelSpeed = 4;
  static constexpr float kTopSpeed = 6;
  // Multiplier of route speeds while the bot is behind the player.
  static constexpr float kBehindSpeedFactor = 1.5f;
  // Crossing walks (out and back) on Ice and Ice_Auto crossings are this much faster.
  static constexpr float kIceWalkFactor = 1.2f;
  // Seconds a knock-down lasts before the bot re-initialises.
  static constexpr float kHitSeconds = 2.25f;
  // Delay before the first route once the race is on, and after a knock-down.
  static constexpr float kStartDelay = 0.75f;
  static constexpr float kHitRestartDelay = 0.35f;

  // On the way across a crossing: set at the entrance, cleared on turning back or at init.
  bool _isMoveUp = false;
  // Route speed multiplier: kBehindSpeedFactor while behind the player when a route is planned.
  float _buffSpeed = 1;

  static void reflect(engine::Reflector& r);

  // The route speed of bots at a zero-based level index.
  static float SpeedForLevel(int level);

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider* other) override;

  engine::Routine ie_showStartEmoji();
  // Fresh racer state on the current island: no ball, Idle, running time 0, level speed.
  void Init();
  // Plans the next move after `delay` seconds: the island loop, or the walk back to the
  // entrance when the bot stands on a crossing. Nothing while a crossing carries the bot.
  void RefreshMove(float delay);
  // The island loop: a few waypoints, then the lane's crossing; on the end island, the walk to
  // the finish.
  void MoveAI(float delay);

  void ResetMove() override { RefreshMove(0); }
  // Pays snow; a payment that breaks the ball stops the route (unless carried) and replans.
  bool DegSizeSnowBall(float size) override;
  // Knocked down for kHitSeconds, unless already down or riding.
  void GetHit(engine::Transform* trans, bool isSound) override;
  void SetStage(int stage) override;

 private:
  // The names the other bots of this race already show.
  std::vector<std::string> OtherBotNames() const;
  engine::Routine ie_Start();
  // A path tween of the root through `points` at `speed` metres per second, facing along the
  // path and turning only about the vertical axis.
  engine::Tween StartRoute(std::span<const glm::vec3> points, float speed, engine::PathType type);
  // Crossing walk speed for the lane's crossing c, before _buffSpeed.
  float CrossingSpeed(const Bridge& c) const;
  // The lane's connector crossing leaving the current island, or null.
  Bridge* Connector() const;
  // On the end island, where no crossing leaves: straight along the lane to the finish line.
  void WalkToFinish(float delay);
  // After the start delay of MoveAI: set off running.
  void SetOff();
  void OnStandUp();

  // The island route of the last MoveAI, kept so that planning the next one reuses its storage
  // (the tween copies the points).
  std::vector<glm::vec3> _route;
};

}  // namespace kelvora
