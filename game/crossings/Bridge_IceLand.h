#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Transform.h"

#include "game/crossings/Bridge.h"

namespace kelvora {

class CharacterBase;

// The ice slide: a ridden crossing. The racer that touches its volume (tagged "IceBridge") is
// taken over, carried up the climb at 10 m/s and down the slide at 20 m/s, and put down on the
// next island. The ride is started from the racer's side (OnTriggerCharacter); the slide keeps
// no state of its own and can be ridden again. It serves whoever touches it, so lanes must lie
// apart.
class Bridge_IceLand : public Bridge {
 public:
  // Climb speed and slide speed along the route, metres per second.
  static constexpr float kClimbSpeed = 10;
  static constexpr float kSlideSpeed = 20;
  // Seconds into the slide at which the racer's pose turns to the slide ("stage" 8).
  static constexpr float kSlidePoseDelay = 0.97f;

  // The route, at least 5 points: entries 0 to 3 are the climb, 4 onward the slide.
  std::vector<engine::Ref<engine::Transform>> listPosRay;

  static void reflect(engine::Reflector& r);

  // No layer switch of the deck: every lane's racer may touch its own slide.
  void OnEnable() override {}
  // Gives the route list room for the longest leg, so a ride builds its paths in place.
  void Awake() override;
  // The player's own trigger handler leaves ridden crossings to them: the player boards here.
  void OnTriggerEnter(engine::Collider* other) override;

  // Takes the racer over and runs the ride.
  void OnTriggerCharacter(CharacterBase* character);
  // Into `out`: (racer x, y of listPosRay[0], racer z), then listPosRay[0..3].
  void GetPath_1(const CharacterBase* character, std::vector<glm::vec3>& out) const;
  // Into `out`: the racer's position, then listPosRay[4..].
  void GetPath_2(const CharacterBase* character, std::vector<glm::vec3>& out) const;
  // Hands the racer back at the end of the slide.
  void EndMove(CharacterBase* character);
  // Shows only meshColor[id], the lane's coloured variant; `mat` is not used.
  void SetupColor(const std::string& mat, int id) override;

 private:
  void Slide(CharacterBase* character);

  // A leg's points, handed to its tween (which copies them) as the leg starts.
  std::vector<glm::vec3> _route;
};

}  // namespace kelvora
