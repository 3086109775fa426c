#pragma once
// Storage for one primitive Bullet shape, rebuilt in place when its dimensions change so a
// resized or rescaled collider costs no heap allocation. Private to engine/physics.
#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <new>

namespace engine::detail {

class ShapeSlot {
 public:
  ShapeSlot() = default;
  ~ShapeSlot() { Clear(); }
  ShapeSlot(const ShapeSlot&) = delete;
  ShapeSlot& operator=(const ShapeSlot&) = delete;

  btCollisionShape* get() const { return _shape; }

  void MakeBox(const btVector3& halfExtents) {
    Clear();
    _shape = new (_bytes) btBoxShape(halfExtents);
  }
  void MakeSphere(btScalar radius) {
    Clear();
    _shape = new (_bytes) btSphereShape(radius);
  }
  // cylinderHeight is the straight part between the two caps; axis 0, 1 or 2.
  void MakeCapsule(btScalar radius, btScalar cylinderHeight, int axis) {
    Clear();
    if (axis == 0)
      _shape = new (_bytes) btCapsuleShapeX(radius, cylinderHeight);
    else if (axis == 2)
      _shape = new (_bytes) btCapsuleShapeZ(radius, cylinderHeight);
    else
      _shape = new (_bytes) btCapsuleShape(radius, cylinderHeight);
  }
  void Clear() {
    if (_shape) _shape->~btCollisionShape();
    _shape = nullptr;
  }

 private:
  static constexpr size_t kBytes = std::max({sizeof(btBoxShape), sizeof(btSphereShape), sizeof(btCapsuleShape),
                                             sizeof(btCapsuleShapeX), sizeof(btCapsuleShapeZ)});
  alignas(16) unsigned char _bytes[kBytes];
  btCollisionShape* _shape = nullptr;
};

}  // namespace engine::detail
