#pragma once
#include <dlfcn.h>
#include <gtest/gtest.h>

// The C library's own math functions, looked up in libm itself: in a game executable the float
// trigonometry's names are bound to the portable functions (engine/core/LibmFloatTrig.cpp).
namespace engine::test::CLibraryMath {

inline void* Libm() {
  static void* handle = dlopen("libm.so.6", RTLD_NOW | RTLD_LOCAL);
  return handle;
}
inline void* Find(const char* name) {
  void* f = Libm() ? dlsym(Libm(), name) : nullptr;
  if (!f) ADD_FAILURE() << "libm has no " << name;
  return f;
}
inline auto Float(const char* name) { return reinterpret_cast<float (*)(float)>(Find(name)); }
inline auto Float2(const char* name) { return reinterpret_cast<float (*)(float, float)>(Find(name)); }
inline auto Double(const char* name) { return reinterpret_cast<double (*)(double)>(Find(name)); }

}  // namespace engine::test::CLibraryMath
