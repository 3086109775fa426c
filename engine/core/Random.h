#pragma once
#include <cstdint>
#include <glm/vec3.hpp>

namespace engine {

// The engine's one uniform generator (xoshiro256**): seedable, identical on every machine.
// Integer draws include both ends, as do float draws.
class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint64_t seed() const { return _seed; }

  uint64_t Next();
  int Range(int minInclusive, int maxInclusive);
  float Range(float minInclusive, float maxInclusive);
  float Value();  // [0, 1]
  glm::vec3 InsideUnitSphere();
  glm::vec3 OnUnitSphere();

  // The running engine's generator.
  static Random& Global();
  // The generator Global() answers: the running engine binds its own (null: none).
  static void BindGlobal(Random* random);
  static Random* boundGlobal();

 private:
  uint64_t _seed = 1;
  uint64_t _s[4] = {};
};

}  // namespace engine
