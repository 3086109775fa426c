#pragma once
#include <array>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"

#include "game/crossings/Bridge.h"

namespace kelvora {

class CharacterBase;

// The rail carriage: a ridden crossing. The racer that touches its volume (tagged "Ray") jumps
// into the carriage's seat in 1 s, rides it along the rail (first leg at 10 m/s, easing in; second
// leg at 20 m/s), and is put down at the far side; 2.25 s into the second leg the carriage drops
// away as a falling copy. A carriage serves one ride: it is destroyed at the end of it.
//
// The second leg's tween runs its completion and then its kill handler in the same frame, so a
// completed ride ends at rest with control back at once, and hits are allowed again 1.25 s later.
// A second leg stopped before its end runs only the kill handler.
class Bridge_Ray : public Bridge {
 public:
  static constexpr float kJumpSeconds = 1;
  static constexpr float kFirstLegSpeed = 10;
  static constexpr float kSecondLegSpeed = 20;
  // Seconds into the second leg at which the carriage drops away.
  static constexpr float kDropDelay = 2.25f;
  // Seconds the dropped copy falls before it is destroyed.
  static constexpr float kDropLife = 3;
  // Seconds after the ride at which the racer can be hit again.
  static constexpr float kHitGuardSeconds = 1.25f;
  // A ball bigger than this rides with its model lifted a little.
  static constexpr float kBigBall = 4;

  // The rail's waypoints, at least 5: entry 0 is not used, 1 to 3 the first leg, 4 on the second.
  std::vector<engine::Ref<engine::Transform>> listPosRay;
  // The carriage and its seat (a child of it): the racer rides as the seat's child.
  engine::Ref<engine::Transform> transCar;
  engine::Ref<engine::Transform> transPlayer;
  // The carriage's visible body, hidden when the dropped copy appears.
  engine::Ref<engine::MeshRenderer> mesh;
  // The copy of the carriage that falls away.
  engine::TemplateRef objCar;

  static void reflect(engine::Reflector& r);

  // No layer switch of the deck.
  void OnEnable() override {}
  // Gives the route list room for the longest leg.
  void Awake() override;
  // Makes the falling copy (hidden, with its body) before the race, so a ride makes nothing.
  void Start() override;
  // A copy that never fell goes with its carriage.
  void OnDestroy() override;
  // The player's own trigger handler leaves ridden crossings to them: the player boards here.
  void OnTriggerEnter(engine::Collider* other) override;

  // Takes the racer over and runs the ride; nothing once the carriage is gone.
  void OnTriggerCharacter(CharacterBase* character);
  // The racer, the midpoint to the seat raised 2 m, the seat.
  std::array<glm::vec3, 3> GetPathPlayer(const CharacterBase* character) const;
  // Into `out`: the carriage, then listPosRay[1..3].
  void GetPath_1(std::vector<glm::vec3>& out) const;
  // Into `out`: the carriage, then listPosRay[4..].
  void GetPath_2(std::vector<glm::vec3>& out) const;
  // Hides the carriage and drops the falling copy made at the start in its place.
  void CloneDropCar();
  // The second leg completed: the racer is let go with a push, its parent restored.
  void EndMove(engine::Transform* parent, CharacterBase* character);
  // The second leg ended (after completing, or stopped early): the racer at rest, control back.
  void EndMove_Kill(engine::Transform* parent, CharacterBase* character);
  // Shows only meshColor[id], the lane's coloured variant; `mat` is not used.
  void SetupColor(const std::string& mat, int id) override;

 private:
  void FirstLeg(CharacterBase* character);
  void SecondLeg(CharacterBase* character);

  // A leg's points, handed to its tween (which copies them) as the leg starts.
  std::vector<glm::vec3> _route;
  // Where the rider came from, restored when the ride ends (a carriage serves one ride). Kept
  // here so the legs' callbacks hold two references and fit in place.
  engine::Ref<engine::Transform> _home;
  // The falling copy, hidden until the drop.
  engine::Ref<engine::GameObject> _dropCopy;
};

}  // namespace kelvora
