#pragma once
#include <algorithm>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
namespace detail {
class PhysicsScene;
}

// Position, rotation and scale of an object relative to its parent, and the hierarchy.
// Units are metres and degrees; +x right, +y up, +z forward; a positive yaw turns +z toward +x.
// World values are derived from the parent chain and cached until something above changes.
class Transform final : public Component {
 public:
  // Local values.
  glm::vec3 localPosition() const { return _localPosition; }
  glm::quat localRotation() const { return _localRotation; }
  glm::vec3 localScale() const { return _localScale; }
  glm::vec3 localEulerAngles() const;
  void setLocalPosition(const glm::vec3& p);
  void setLocalRotation(const glm::quat& q);
  void setLocalScale(const glm::vec3& s);
  void setLocalEulerAngles(const glm::vec3& degrees);
  // All three at once: one change for the hierarchy below instead of three, and none at all
  // when the values are the ones already there (a rig posing its parts every frame).
  void setLocalPose(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale);

  // World values.
  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 eulerAngles() const;
  glm::vec3 lossyScale() const;
  void setPosition(const glm::vec3& p);
  void setRotation(const glm::quat& q);
  void setEulerAngles(const glm::vec3& degrees);
  // Both world values at once, one change for the hierarchy below (physics writing a body back).
  void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);
  const glm::mat4& localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }
  void Translate(const glm::vec3& worldDelta) { setPosition(position() + worldDelta); }
  void Rotate(const glm::vec3& eulerDegrees);  // in local space, like turning a node in place
  void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0, 1, 0});

  // Hierarchy. Re-parenting keeps the world pose unless keepWorld is false, in which case the
  // local values stay and the world pose changes with the new parent.
  Transform* parent() const { return _parent; }
  void SetParent(Transform* parent, bool keepWorld = true);
  int childCount() const { return int(_children.size()); }
  Transform* GetChild(int index) const { return _children[size_t(index)]; }
  // Room for that many children without growing: for a holder that takes children and gives
  // them back during a race (an emote bubble).
  void ReserveChildren(int count) { _children.reserve(size_t(std::max(count, 0))); }
  const std::vector<Transform*>& children() const { return _children; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // Slash-separated path of child names below this transform ("Body/Head"); ".." goes up.
  Transform* Find(std::string_view path) const;
  Transform* root() const;
  bool IsChildOf(const Transform* ancestor) const;

  // Bumped whenever the world pose of this transform may have changed; lets physics and
  // rendering skip unchanged objects.
  uint32_t version() const {
    ClearFresh();
    return _version;
  }

 private:
  friend class GameObject;
  friend class World;
  friend class detail::PhysicsScene;
  void MarkDirty();
  // Something looked at this transform (its version or a world value it had to compute) or
  // physics took it off the moved list: it and what is above it are no longer fresh.
  void ClearFresh() const {
    for (const Transform* t = this; t && t->_fresh; t = t->_parent) t->_fresh = false;
  }
  // Physics, done with the moved list.
  void Unlist() {
    _movedListed = false;
    ClearFresh();
  }

  glm::vec3 _localPosition{0};
  glm::quat _localRotation{1, 0, 0, 0};
  glm::vec3 _localScale{1};
  Transform* _parent = nullptr;
  std::vector<Transform*> _children;
  mutable glm::mat4 _world{1};
  mutable glm::quat _worldRotation{1, 0, 0, 0};  // with a parent: the chain's, as last computed
  mutable bool _worldDirty = true;
  mutable bool _rotationDirty = true;
  uint32_t _version = 1;
  // Physics watches the transforms of its colliders: one that moves goes once onto the world's
  // list of moved transforms, so a ray between steps syncs only what moved.
  uint16_t _watchers = 0;
  bool _movedListed = false;
  // Marked dirty, with everything below it, since anything here or below was last looked at:
  // marking it again would change nothing anyone could tell (versions already differ from any
  // read, world values wait to be computed, watched ones are listed), so it stops there. A
  // racer's hierarchy is moved by its controller, its tween and its body every frame.
  // If a transform is fresh, so is everything below it.
  mutable bool _fresh = false;
};

// Euler helpers in the engine's convention: roll (z) first, then pitch (x), then yaw (y);
// angles read back lie in [0, 360).
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);

}  // namespace engine
