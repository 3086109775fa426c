#pragma once
#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Transform.h"

#include "game/crossings/Bridge.h"

namespace kelvora {

class CharacterBase;

// A snow-filled crossing: its deck grows out from the island's edge as the lane's racer pushes
// its ball onto it, and every bit of growth is paid with snow out of the ball, in proportion:
// the whole deck costs maxEnergy. A racer whose ball runs out stops the growth; the deck keeps
// its length, and the racer pays only for what lies beyond it when it comes back. Leaving the
// crossing's volume at the far end moves the racer to the next stage.
//
// This class is the plain kind and holds the mechanic; the other snow-filled kinds change the
// deck length, the probe, what entering and leaving do, or add to each frame, through the
// hooks below. Racers of other lanes and objects not tagged "Player" are ignored throughout.
class Bridge_Normal : public Bridge {
 public:
  float curScale = 0;                            // current deck length
  bool _isTrigger = false;                       // the lane's racer is inside the crossing's volume
  engine::Ref<engine::Transform> snowBall;       // the racer's ball (its objSnow)
  glm::vec3 _tmpSize{0};                         // the probe: ball minus deck origin plus an offset ahead
  float _maxSize = 0;                            // the deck's full length
  float _tmpScale = 0;                           // target deck length of this frame
  glm::vec3 _sizeScale{1, 1, 0};                 // added to the deck scale
  engine::Ref<CharacterBase> _characterConnect;  // the racer on the crossing
  float ratioConvert = 0;                        // snow per metre of deck: maxEnergy / length

  static void reflect(engine::Reflector& r);

  void OnEnable() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;

 protected:
  // Full deck length; the plain kind takes the straight distance from the deck to endPos.
  virtual float MeasureLength() const;
  // Added to the ball's offset from the deck origin to make the probe: the racer's facing
  // times 0.5 on the plain kind.
  virtual glm::vec3 ProbeOffset(const CharacterBase& racer) const;
  // After the lane's racer entered (and was centred on the lane).
  virtual void OnRacerEntered(CharacterBase& racer) {}
  // The racer left the volume; `done` when it left at the far side. The plain kind finishes
  // the crossing then (Finish, happy emote) and in every case puts the racer back to running.
  virtual void OnRacerLeft(CharacterBase& racer, bool done);
  // Every frame while the lane's racer is on the crossing, after the fill step.
  virtual void AfterFill(CharacterBase& racer) {}
  // Whether the enable step of the base runs (the deck's delayed layer switch).
  virtual bool UsesBaseEnableStep() const { return true; }

  // Colliders off (the deck's and the volume) and the racer on to stepNext.
  void Finish(CharacterBase& racer);
  // The lane's racer behind `other`, or null.
  CharacterBase* LaneRacer(engine::Collider* other) const;
};

}  // namespace kelvora
