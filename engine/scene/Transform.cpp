/*
 * Keeps an object's local pose and works out its world pose on demand. Setters store local values
 * and call MarkDirty, which pushes dirty flags down to the children; the matrix and rotation
 * getters pull upward through the parents, fill the caches and clear _fresh on the way. World
 * setters first turn their argument into local values through the parent's pose. Re-parenting and
 * sibling moves edit the parent's child list or, for a root, the world's root list. Code that
 * writes a local field directly has to call MarkDirty afterwards.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Assert.h"
#include "engine/core/PortableGlm.h"
#include "engine/core/PortableMath.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {
// fmod keeps the sign, so -90 is lifted to 270. A tiny negative angle such as -0.00001 would end
// up just under 360 and is snapped to 0 instead.
float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 360.0f - 1e-4f) d = 0;
  return d;
}
}  // namespace

glm::quat EulerToQuat(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat qx = PortableGlm::AngleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = PortableGlm::AngleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = PortableGlm::AngleAxis(r.z, glm::vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);  // roll first, then pitch, then yaw
}

// For yaw y, pitch x and roll z the rotated forward axis is (sin y cos x, -sin x, cos y cos x),
// and the y parts of right and up are cos x sin z and cos x cos z. The angles are read back from
// those terms.
glm::vec3 QuatToEuler(const glm::quat& q) {
  const glm::vec3 f = q * glm::vec3(0, 0, 1);
  const glm::vec3 r = q * glm::vec3(1, 0, 0);
  const glm::vec3 u = q * glm::vec3(0, 1, 0);
  const float sinPitch = std::clamp(-f.y, -1.0f, 1.0f);
  float x, y, z;
  // Past about 89.7 degrees of pitch cos x is close to zero, and the terms used in the other
  // branch are mostly rounding noise. Pitch 90 with yaw 30 and roll 10 reads back as (90, 20, 0),
  // the same rotation.
  if (std::abs(sinPitch) > 0.99999f) {
    // Looking straight up or down: yaw and roll share an axis; put it all in yaw.
    x = sinPitch > 0 ? 90.0f : -90.0f;
    z = 0;
    y = glm::degrees(PortableMath::Atan2(-r.z, r.x));
  } else {
    x = glm::degrees(PortableMath::Asin(sinPitch));
    y = glm::degrees(PortableMath::Atan2(f.x, f.z));
    z = glm::degrees(PortableMath::Atan2(r.y, u.y));
  }
  return {Wrap360(x), Wrap360(y), Wrap360(z)};
}

glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(_localRotation); }

void Transform::setLocalPosition(const glm::vec3& p) {
  _localPosition = p;
  MarkDirty();
}
void Transform::setLocalRotation(const glm::quat& q) {
  _localRotation = glm::normalize(q);
  MarkDirty();
}
void Transform::setLocalScale(const glm::vec3& s) {
  _localScale = s;
  MarkDirty();
}
void Transform::setLocalPose(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
  // Normalised before comparing because the stored rotation is; the raw argument could differ from
  // it even when nothing moved.
  const glm::quat q = glm::normalize(rotation);
  if (position == _localPosition && q == _localRotation && scale == _localScale) return;
  _localPosition = position;
  _localRotation = q;
  _localScale = scale;
  MarkDirty();
}
void Transform::setLocalEulerAngles(const glm::vec3& degrees) { setLocalRotation(EulerToQuat(degrees)); }

void Transform::MarkDirty() {
  if (_fresh) return;
  ++_version;
  _worldDirty = true;
  _rotationDirty = true;
  if (_watchers && !_movedListed) {
    _movedListed = true;
    gameObject()->world().movedWatchedTransforms().emplace_back(this);
  }
  for (Transform* c : _children) c->MarkDirty();
  _fresh = true;
}

const glm::mat4& Transform::localToWorldMatrix() const {
  if (_worldDirty) {
    // Without this the next MarkDirty would see _fresh and stop, leaving the matrix computed here
    // in use after a move.
    ClearFresh();
    glm::mat4 local = glm::translate(glm::mat4(1), _localPosition) * glm::toMat4(_localRotation) *
                      glm::scale(glm::mat4(1), _localScale);
    _world = _parent ? _parent->localToWorldMatrix() * local : local;
    _worldDirty = false;
  }
  return _world;
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }

glm::quat Transform::rotation() const {
  if (!_parent) return _localRotation;
  // Kept until something above changes: physics, rigs and racers ask for it many times a frame.
  if (_rotationDirty) {
    ClearFresh();
    _worldRotation = glm::normalize(_parent->rotation() * _localRotation);
    _rotationDirty = false;
  }
  return _worldRotation;
}

glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }

// Multiplies per axis and ignores rotation. Parent (2,1,1) over child (3,1,1) gives (6,1,1), yet
// with the child yawed 90 degrees its x axis is really stretched by 3 and its z axis by 2.
glm::vec3 Transform::lossyScale() const { return _parent ? _parent->lossyScale() * _localScale : _localScale; }

void Transform::setPosition(const glm::vec3& p) {
  setLocalPosition(_parent ? glm::vec3(glm::inverse(_parent->localToWorldMatrix()) * glm::vec4(p, 1)) : p);
}

void Transform::setRotation(const glm::quat& q) {
  // Solves parent * local = q: under a parent yawed 90, a world yaw of 120 is stored as local yaw
  // 30.
  setLocalRotation(_parent ? glm::inverse(_parent->rotation()) * q : q);
}

void Transform::setEulerAngles(const glm::vec3& degrees) { setRotation(EulerToQuat(degrees)); }

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
  // The same local values setPosition and setRotation would give, in one change.
  if (_parent) {
    _localPosition = glm::vec3(glm::inverse(_parent->localToWorldMatrix()) * glm::vec4(p, 1));
    _localRotation = glm::normalize(glm::inverse(_parent->rotation()) * q);
  } else {
    _localPosition = p;
    _localRotation = glm::normalize(q);
  }
  MarkDirty();
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1));
}

void Transform::Rotate(const glm::vec3& eulerDegrees) { setLocalRotation(_localRotation * EulerToQuat(eulerDegrees)); }

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
  glm::vec3 dir = worldTarget - position();
  if (glm::dot(dir, dir) < 1e-12f) return;
  dir = glm::normalize(dir);
  // quatLookAtLH gives the rotation whose +z looks along dir in this left-handed frame.
  glm::vec3 up = worldUp;
  // Within about 0.8 degrees of up, the cross product that gives the side axis nearly vanishes;
  // with the default up, +z is a usable replacement.
  if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
  setRotation(glm::quatLookAtLH(dir, up));
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == _parent) return;
  // Meeting this on the way up would close a loop, and walks such as root() would not end.
  for (Transform* p = parent; p; p = p->_parent)
    ENGINE_ASSERT_OR_RETURN(p != this, "a transform cannot be parented under itself or its own child");
  ENGINE_ASSERT_OR_RETURN(!parent || &parent->gameObject()->world() == &gameObject()->world(),
                          "a transform's parent belongs to the same world");
  // Taken while the old parent is still linked, since these getters go through it.
  const glm::vec3 worldPos = position();
  const glm::quat worldRot = rotation();
  const glm::vec3 worldScale = lossyScale();
  GameObject* go = gameObject();
  if (_parent) {
    auto& siblings = _parent->_children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  }
  // Picks the root list by go->_scene, so it has to run before the new parent's scene is copied in
  // below.
  go->world().SetRoot(go, parent == nullptr);
  _parent = parent;
  if (parent) {
    parent->ClearFresh();  // it gets a child that may not be
    parent->_children.push_back(this);
    go->_scene = parent->gameObject()->_scene;
  }
  if (keepWorld) {
    if (parent) {
      _localPosition = glm::vec3(glm::inverse(parent->localToWorldMatrix()) * glm::vec4(worldPos, 1));
      _localRotation = glm::normalize(glm::inverse(parent->rotation()) * worldRot);
      // World scale 3 under a parent scale of 2 is stored as 1.5. An axis the parent flattens to 0
      // has no quotient and gets 0.
      const glm::vec3 ps = parent->lossyScale();
      _localScale = glm::vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                              ps.z != 0 ? worldScale.z / ps.z : 0);
    } else {
      _localPosition = worldPos;
      _localRotation = worldRot;
      _localScale = worldScale;
    }
  }
  MarkDirty();
  go->RefreshActiveInHierarchy(true);
}

int Transform::GetSiblingIndex() const {
  if (!_parent) return gameObject()->world().RootIndex(gameObject());
  auto it = std::find(_parent->_children.begin(), _parent->_children.end(), this);
  return int(it - _parent->_children.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!_parent) {
    gameObject()->world().SetRootSiblingIndex(gameObject(), index);
    return;
  }
  auto& list = _parent->_children;
  list.erase(std::find(list.begin(), list.end(), this));
  // The index counts places after the removal: in A, B, C, moving A to 1 gives B, A, C.
  index = std::clamp(index, 0, int(list.size()));
  list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      cur = cur->_parent;
      continue;
    }
    const Transform* next = nullptr;
    // The first child with the name is taken for good; if two share it, the path is not retried
    // through the second.
    for (Transform* c : cur->_children)
      if (c->gameObject()->name() == part) {
        next = c;
        break;
      }
    cur = next;
  }
  return const_cast<Transform*>(cur);
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->_parent) t = t->_parent;
  return const_cast<Transform*>(t);
}

// Counts the transform itself as a child; a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->_parent)
    if (t == ancestor) return true;
  return false;
}

}  // namespace engine

namespace engine {
ENGINE_COMPONENT(Transform);
}  // namespace engine
