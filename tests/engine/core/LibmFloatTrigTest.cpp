#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <cstring>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <memory>

#include "engine/core/PortableMath.h"

#include "tests/engine/core/CLibraryMath.h"

namespace engine::test {
namespace {

// Every library of the process that asks the dynamic linker for the float trigonometry gets the
// executable's portable functions, not libm's.
TEST(LibmFloatTrig, TheProcessBindsTheFloatTrigonometryToThePortableFunctions) {
  struct Symbol {
    const char* name;
    void* ours;
  };
  const Symbol symbols[] = {
      {"sinf", reinterpret_cast<void*>(&sinf)},       {"cosf", reinterpret_cast<void*>(&cosf)},
      {"sincosf", reinterpret_cast<void*>(&sincosf)}, {"tanf", reinterpret_cast<void*>(&tanf)},
      {"asinf", reinterpret_cast<void*>(&asinf)},     {"acosf", reinterpret_cast<void*>(&acosf)},
      {"atanf", reinterpret_cast<void*>(&atanf)},     {"atan2f", reinterpret_cast<void*>(&atan2f)},
      {"hypotf", reinterpret_cast<void*>(&hypotf)},
  };
  for (const Symbol& s : symbols) {
    EXPECT_EQ(dlsym(RTLD_DEFAULT, s.name), s.ours) << s.name << " is not the executable's";
    EXPECT_NE(CLibraryMath::Find(s.name), s.ours) << s.name;
  }
  EXPECT_EQ(sinf(0.5f), PortableMath::Sin(0.5f));
}

// Bullet's shared library calls atan2f inside btHingeConstraint::getHingeAngle: with the basis of
// B holding y and x where the hinge takes its angle from, the angle is atan2f(y, x) as computed by
// whichever atan2f the library was bound to. For inputs where libm's and ours differ, it is ours.
TEST(LibmFloatTrig, BulletsSharedLibraryCallsThePortableFunctions) {
  const auto libmAtan2 = CLibraryMath::Float2("atan2f");
  btSphereShape shape(1);
  btRigidBody a(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &shape));
  btRigidBody b(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &shape));
  btHingeConstraint hinge(a, b, btTransform::getIdentity(), btTransform::getIdentity());
  int compared = 0;
  for (int i = 1; i < 4000 && compared < 50; ++i) {
    const float y = 0.37f * float(i % 97) - 17.0f, x = 0.011f * float(i) - 21.0f;
    const float ours = PortableMath::Atan2(y, x);
    if (ours == libmAtan2(y, x)) continue;
    btTransform transB = btTransform::getIdentity();
    transB.getBasis().setValue(1, y, 0, 0, x, 0, 0, 0, 1);
    const float bullet = hinge.getHingeAngle(btTransform::getIdentity(), transB);
    ASSERT_EQ(std::memcmp(&bullet, &ours, sizeof ours), 0) << "atan2f(" << y << ", " << x << ") in Bullet";
    ++compared;
  }
  EXPECT_EQ(compared, 50) << "too few inputs where libm and the portable atan2f differ";
}

}  // namespace
}  // namespace engine::test
