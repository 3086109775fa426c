#include "engine/core/PortableMath.h"

// The C library's float trigonometry, replaced in every executable of the game by the portable
// functions. Code the game does not compile itself calls these symbols: the physics library
// (Debian's shared library natively, a static one in the browser build), and the inline code of
// its headers and of GLM. Natively the dynamic linker binds a library's sinf to the executable's
// definition before libm's, as it does for malloc (the executable exports them, see the link
// options in CMakeLists.txt); in the browser build the static link takes the first definition and
// never pulls the C library's. tests/engine/core/LibmFloatTrigTest.cpp shows the physics library
// landing here.
//
// No <cmath> in this file: its declarations differ from these in their exception specification
// between the C libraries.
extern "C" {
float sinf(float x) noexcept { return engine::PortableMath::Sin(x); }
float cosf(float x) noexcept { return engine::PortableMath::Cos(x); }
void sincosf(float x, float* s, float* c) noexcept { engine::PortableMath::SinCos(x, s, c); }
float tanf(float x) noexcept { return engine::PortableMath::Tan(x); }
float asinf(float x) noexcept { return engine::PortableMath::Asin(x); }
float acosf(float x) noexcept { return engine::PortableMath::Acos(x); }
float atanf(float x) noexcept { return engine::PortableMath::Atan(x); }
float atan2f(float y, float x) noexcept { return engine::PortableMath::Atan2(y, x); }
float hypotf(float x, float y) noexcept { return engine::PortableMath::Hypot(x, y); }
}
