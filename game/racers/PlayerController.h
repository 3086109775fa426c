#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Joystick.h"

#include "game/profile/PlayerSkin.h"
#include "game/racers/CharacterBase.h"

namespace kelvora {

class Bridge_Normal;

// The human racer (lane 0). Every frame it turns the virtual joystick into a facing and a step
// over the island or along a crossing, takes no step where the probe ahead finds no ground,
// keeps out of wall volumes, adds running time (which grows the ball) and picks the running
// animation. It also reacts to the volumes it touches (finish, walls, booster and ad markers),
// runs the booster and dresses in the skin chosen in the profile.
class PlayerController : public CharacterBase {
 public:
  // Stored key of the player's display name, and the name shown without one.
  static constexpr const char* DEFAULT_PLAYER_NAME = "Player";
  // Seconds a knock-down lasts.
  static constexpr float kHitSeconds = 2;
  // Seconds a booster lasts.
  static constexpr float kBoostSeconds = 15;

  // The on-screen stick; both axes in [-1, 1], up and right positive.
  engine::Ref<engine::Joystick> joystick;
  // Booster effects: without a large ball, and with a ball larger than 4.
  engine::Ref<engine::GameObject> fx_Booster_Global;
  engine::Ref<engine::GameObject> fx_Booster_Local;
  // Probe point a little ahead of the racer; ground is looked for straight below it.
  engine::Ref<engine::Transform> posCheckMove;
  // Names of the layers that count as ground for the probe (assets/config/layers.json).
  std::vector<std::string> maskCheckMove;
  // Looping footsteps; muted while the racer takes no step and while sound is off.
  engine::Ref<engine::AudioSource> audio_Walk;

  glm::vec3 _moveDirection{0};  // unit step direction of this frame
  float _moveRotate = 0;        // the facing: yaw of transRotate, degrees
  bool isCanMove = false;       // the last probe below posCheckMove found ground
  int iceMoveId = 0;            // 0 while facing exactly 0, else 180
  int iceMoveId_old = -1;       // iceMoveId when "slide_stage" was last drawn
  glm::vec3 _disMove{0};        // displacement of this frame
  // Inside a wall volume tagged "WU", "WD", "WL", "WR": that direction is closed.
  bool _onU = false, _onD = false, _onL = false, _onR = false;

  static void reflect(engine::Reflector& r);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;

  // Fresh racer state on the start island: no ball, Idle, roll running, lane 0.
  void Init();
  // Pays snow; plays the paying sound while a real ball is shown, and ends every tween on the
  // racer when the payment broke the ball.
  bool DegSizeSnowBall(float size) override;
  // Knocked down for kHitSeconds unless already down or riding (isCanHit false).
  void GetHit(engine::Transform* trans, bool isSound) override;
  // curStage = stage; the main island follows while the map has that island.
  void SetStage(int stage) override;

  // The booster bought with a rewarded advertisement: 15 s of longer steps and faster growth.
  // The routine runs on the level controller so stopping the racer's routines leaves it be.
  void Buff();
  void SetBuff();
  engine::Routine ie_Buff();
  void StopBuff();

  // Puts on the skin with that id from the skin registry, owning it in the profile, and saves
  // the profile. An id the registry does not list changes nothing.
  void WearSkin(PlayerSkin skinId);
  // Wears a random skin not owned yet.
  void TestSkin();
  // The finish without the attribution event.
  void EngameButtonClick() { EndGame(false); }
  void ShowInterPassStage() {}

  // The ground mask resolved from maskCheckMove.
  uint32_t groundMask() const { return _groundMask; }

 protected:
  int IceMoveAutoAnimValue() const override;

 private:
  engine::Routine ie_Start();
  // Wears the skin the profile says is worn.
  void WearStoredSkin();
  // Replaces the worn skin model with a new instance of `model`.
  void PutOnSkinModel(const engine::Template& model);
  // Ground straight below `from`, at most 10 m down, on the ground layers.
  bool GroundBelow(const glm::vec3& from) const;
  // Moves transMove by `delta` along its own axes.
  void TranslateMove(const glm::vec3& delta);
  // "stage" value for running on an automatic ice crossing (also used while gliding on it).
  int AutoIceRunValue() const;
  void StopRoll();
  void UpdateBoosterEffects();
  void UpdateTrail();
  void PlaceSkin();
  bool StickHeld() const;
  void MuteWalk(bool muted);
  // The steps of Update, in order.
  // False while the race is not on or the racer is held (a ride, a fall); footsteps go quiet.
  bool FreeToSteer();
  // On an ice crossing: the glide along the facing, stopped where the ground ends.
  void GlideOnIce(float dt);
  // The stick let go: the racer stands (or, on automatic ice, turns round).
  void ReleaseStick(bool onIce);
  // The stick as (horizontal, vertical); sets the speed and whether ground is underfoot.
  glm::vec2 ReadStick();
  // Turns the body towards the stick (along the crossing while on one).
  void TurnToStick(const glm::vec2& stick);
  // False when this frame takes no step (stopped, or gliding on ice).
  bool StepThisFrame();
  void Step(const glm::vec2& stick, float dt);
  // The running state from the booster and the running time.
  void PickRunStage();
  void AddRunTime(float dt);

  uint32_t _groundMask = 0;
  // The volume of another racer's snow-filled crossing the racer stands in, if any.
  engine::Ref<Bridge_Normal> _foreignLane;
};

}  // namespace kelvora
