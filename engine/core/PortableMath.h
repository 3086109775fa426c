#pragma once

// The trigonometry of the game, the same bits on every platform.
//
// The C libraries round sin, cos, tan, asin, acos and atan2 of a float differently (glibc and the
// browser build's libc part in the last bit for many inputs), and a race is a chain of a hundred
// thousand steps: one last bit apart in a coin's bob puts a racer on another side of a post a few
// hundred frames later. These are the game's own, written only with IEEE double arithmetic (add,
// multiply, divide, square root, floor), which every platform rounds alike as long as nothing is
// contracted into fused multiply-adds or reassociated: the project builds with -ffp-contract=off
// and never with fast-math. Results are within one unit in the last place of the correctly
// rounded value (nearly always equal to it), for every float input.
//
// The engine, the game and the services call these, never std::sin and its kin (the build checks
// that), and the C library's float symbols themselves are replaced by these in the executable
// (engine/core/LibmFloatTrig.cpp), so the physics library and header-only code reach them too.
namespace engine::PortableMath {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kHalfPi = 1.57079632679489661923f;
inline constexpr float kTwoPi = 6.28318530717958647692f;

float Sin(float x);
float Cos(float x);
// Both at once, with one argument reduction.
void SinCos(float x, float* sinOut, float* cosOut);
float Tan(float x);
// [-pi/2, pi/2]; NaN outside [-1, 1].
float Asin(float x);
// [0, pi]; NaN outside [-1, 1].
float Acos(float x);
float Atan(float x);
// The angle of (x, y) in [-pi, pi], with the C library's rules for zeros and infinities.
float Atan2(float y, float x);
// sqrt(x² + y²) without overflow or underflow on the way.
float Hypot(float x, float y);

}  // namespace engine::PortableMath
