#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace kelvora {

class CharacterBase;

// What the ridden crossings (slide, carriage, elevator) share.
namespace ride {

// The rigid body on the racer's root, or null.
engine::Rigidbody* BodyOf(const CharacterBase& racer);
// Kinematic while a ride carries the racer; back to dynamic at rest.
void SetKinematic(const CharacterBase& racer, bool kinematic);
// Stops every routine the racer runs (its delayed tasks too) and every tween on its root,
// without completing them.
void StopRacer(CharacterBase& racer);
// A slide or carriage needs its climb and at least one point to ride along.
inline constexpr size_t kFewestRidePoints = 5;
// Takes the racer on board a slide or carriage leading to island `stepNext`: steering off, the
// racer on the next stage, its routines and tweens stopped and its ball held still. False, with
// the reason logged, when the ride's path (`pathPoints` long) is too short to ride; then nothing
// changes. The log names the ride as `kind` and the crossing's object; that text is built only
// for the log, so a ride makes nothing on the heap.
bool Board(CharacterBase& racer, int stepNext, size_t pathPoints, std::string_view kind,
           const engine::GameObject& crossing);
// The player's body behind a trigger contact, or null. The player's own trigger handler leaves
// ridden crossings to the crossings; bots start their rides from their own handler.
CharacterBase* BoardingPlayer(engine::Collider* other);
// Hides the object of every renderer in `variants`, then shows variants[id] (one coloured
// variant per lane); an id outside the list shows none.
void ShowLaneVariant(const std::vector<engine::Ref<engine::MeshRenderer>>& variants, int id);
// Sets the "stage" parameter of the racer's animation controller.
void SetAnimStage(const CharacterBase& racer, int value);

}  // namespace ride
}  // namespace kelvora
