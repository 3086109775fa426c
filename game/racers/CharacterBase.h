#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/fx/TrailRenderer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/MeshRenderer.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/text/TextMesh.h"

#include "game/emotes/EmojiControl.h"
#include "game/maps/IsLandManager.h"
#include "game/racers/CharacterStage.h"

namespace kelvora {

class CharacterEvent;

// What every racer shares, the player's and the bots': the snowball that grows while the racer
// runs over an island and pays for the crossings, the animation state pushed to the skin's
// controller, the lane and the island it is on, and six virtual operations through which
// crossings, hits, the finish and the screens reach any racer without knowing its kind.
//
// Ball size is the uniform local scale of objSnow: 0 means no ball, at most maxScale. While no
// payment has happened it follows the running time: min(_timeRun * speedSnow * _buffSnowSpeed
// + 1, maxScale). Snow is paid in these scale units.
//
// The racer's root carries a "Player"-tagged collider and a rigid body; the ball carries its own
// trigger volume (tag "SnowBall") on a body of its own, so the racer's trigger handlers hear
// only about what the racer's own volume touches.
class CharacterBase : public engine::Component {
 public:
  // Nodes. transMove is what steering translates (the racer's root on our templates);
  // transRotate is the body's turning node, its local yaw the facing.
  engine::Ref<engine::Transform> transMove;
  engine::Ref<engine::Transform> transRotate;
  // The worn skin's animation controller: int "stage", float "slide_stage", state "Idle".
  engine::Ref<engine::Animator> anim;
  // The ball: its local scale is the ball size; its object is active only while a ball exists.
  engine::Ref<engine::Transform> objSnow;
  // Child of the ball that spins while it rolls; its world position is the ball's centre.
  engine::Ref<engine::Transform> objSnowRotate;
  // The ball's visible model; every growth step puts it back at local (0, 0, 0).
  engine::Ref<engine::Transform> snowModel;
  // A point on top of the ball, where a racer crossing lava stands.
  engine::Ref<engine::Transform> transSnowTop;
  // The body mesh a bot paints in its lane colour.
  engine::Ref<engine::MeshRenderer> mesh;
  // The name over the racer's head.
  engine::Ref<engine::TextMesh> txtName;
  // The rigid body on the root; racer logic does not use it (ridden crossings do).
  engine::Ref<engine::Rigidbody> rigid;
  // The animation-event relay of the worn skin.
  engine::Ref<CharacterEvent> charEvent;

  // Tuning.
  float speed = 6;              // running speed, metres per second
  float speedSnow = 2;          // ball growth, scale units per second of running; must be > 0
  float speedSnowEnd = 2;       // scale units per second the finish takes out of the ball
  float timeCreateSnow = 0.5f;  // running seconds before a ball appears; Run0/Run1 boundary

  bool isCanHit = true;         // false: every hit is ignored (during rides)
  bool isBooster = false;       // the player's speed booster is on
  bool isBlockControl = false;  // steering and route following suspended (during rides)
  bool _isBounce = false;       // the roll animation is running
  // Lane: 0 the player, 1 and up the bots in the order they asked for one.
  int idCharacter = 0;
  // On a crossing: set and cleared by the crossings; the ball does not grow meanwhile.
  bool _isInBridge = false;
  // Stage index of the island the racer is on; 0 (the start island) at the start.
  int curStage = 0;
  engine::Ref<IsLandManager> _mainIsland;
  float maxScale = 10;      // largest ball size
  float _timeRun = 0;       // accumulated running seconds; the ball size follows from it
  bool isAutoFall = false;  // read by no racer logic
  // The furrow the ball leaves in the snow; its emitting flag is the drawing switch.
  engine::Ref<engine::TrailRenderer> objTrail;
  float _curSpeed = 0;
  bool _isFirstAnim = false;                // cleared at init and at every break; read by nothing
  bool _isEndGame = false;                  // the racer has reached the finish
  engine::Ref<engine::Transform> transCam;  // where the end screen puts the camera for a bot win
  engine::Ref<EmojiControl> emojiControl;
  CharacterStage _stage = CharacterStage::Idle;
  // The state last pushed to the animator; None forces the next push.
  CharacterStage _oldstage = CharacterStage::None;
  float _tmpScale = 0;       // ball size left after the last payment
  float _scale = 0;          // ball size of the last growth step
  float _buffSnowSpeed = 1;  // growth multiplier: 2 for a bot behind the player

  static void reflect(engine::Reflector& r);

  // The six operations crossings, hits, the finish and the screens call, in this order.
  // A knock-down; the base ignores it. A racer that goes down writes one `hit` trace record.
  virtual void GetHit(engine::Transform* _target, bool isSound) {}
  // Moves the racer to map stage `stage`; the base ignores it.
  virtual void SetStage(int stage) {}
  // The finish at the end island: walk to the kick point, kick, score (see the finish section).
  virtual void EndGame(bool isLogEvent);
  // A bot plans a new route; the base ignores it.
  virtual void ResetMove() {}
  // Breaks the ball (nothing when there is none): effect, roll stopped, size 0, _timeRun 0.
  virtual void SnowBallBreak();
  // Takes `size` scale units out of the ball; true while snow is left. The base pays nothing.
  virtual bool DegSizeSnowBall(float size) { return false; }

  // One growth step: starts the roll and the trail, and (off crossings) sets the ball's size
  // from the running time.
  void ScaleBall();
  // Growth without steering: adds the frame time and grows every 0.015 s until stopped.
  engine::Routine ie_ScaleBall();
  // _timeRun = sizeBase, then one growth step (the big-ball start).
  void SetDefaultSnowSize(int sizeBase);
  // Ball size over maxScale.
  float GetSnowSize() const;
  // Ball size: objSnow's local scale x; 0 without a ball.
  float BallSize() const;
  // Starts the endless roll of the spin node.
  void SnowBallBonce();
  // Stops the roll; the ball keeps its size.
  void SnowballPause();
  // A bot on an island behind the player's; always false for the player.
  bool CheckPlayerBehind() const;
  void SetAnim(CharacterStage stage) { _stage = stage; }
  void StartTrail() {}
  void EndTrail() {}

  // Writes the "stage" trace record for the current curStage.
  void RecordStage() const;
  // Writes the "hit" trace record: this racer was knocked down.
  void RecordHit() const;

  // ---- The finish, defined in CharacterBaseFinish.cpp: walk to the kick point, kick the ball down the
  // score lane, count the score
  // EndGame(isLogEvent) moves the racer onto the end island and starts ie_EndGame_0: once no
  // crossing carries it, the race is decided (isGamePlaying off), and the racer walks to the kick
  // point (listPos[0]) in 3 s with its ball still growing. ie_EndGame sets up the kick (ball
  // pushed 0.5 m ahead, the attribution event "completed_level_N" for stored levels 2 to 9 when
  // isLogEvent) and plays the kick; the clip's Event_Kick calls OnKick, which sends the ball
  // down the end island's score lane at 10 m/s on a carrier the camera follows. During the
  // lane's second leg ie_GetScoreSnow takes speedSnowEnd per second out of the ball at every
  // physics step; at 1.5 or less the ball stops, fireworks show (the island's own for a 10),
  // ScoreWin::score x 100 coins are added and the level controller is told the result.
  // The kick's animation event.
  virtual void OnKick();
  engine::Routine ie_EndGame_0(bool isLogEvent);
  engine::Routine ie_EndGame(bool isLogEvent);
  engine::Routine ie_GetScoreSnow();
  // The attribution event of a finished level, for a stored level index; empty when none is sent.
  static std::string CompletedLevelEvent(int storedLevel);
  // Seconds of the walk to the kick point; speed of the kicked ball; size at which it stops.
  static constexpr float kWalkToKickSeconds = 3;
  static constexpr float kKickSpeed = 10;
  static constexpr float kScoreStopSize = 1.5f;
  // The node that carries the kicked ball down the lane (and the camera with it); set by the kick.
  engine::Ref<engine::Transform> _kickCarrier;
  // That node, made in Awake with room for the ball and the camera, so the kick makes nothing.
  engine::Ref<engine::Transform> _readyCarrier;
  // ---- end of the finish -------------------------------------------------------------------

  void Awake() override;
  // A kick carrier that never carried the ball goes with its racer.
  void OnDestroy() override;
  // Pushes _stage to the animator when it changed, after every Update of the frame.
  void LateUpdate() override;

 protected:
  // The shared payment: ball size minus `size` (not below 0) becomes the ball and _tmpScale,
  // and _timeRun is set so that growth resumes from there. Returns what is left; the caller
  // breaks the ball when that is 0.4 or less.
  float PayFromBall(float size);
  // "stage" value for Ice_Move_Auto. The base (bots): 1 while the root faces within 90° of +z,
  // else 7.
  virtual int IceMoveAutoAnimValue() const;
  // The animation push itself (the table of states to "stage" values).
  void PushAnim();
};

}  // namespace kelvora
