#pragma once
#include <cstdint>

namespace engine::bench {

// Counts calls of the global operator new in this executable (replaced in AllocCounter.cpp),
// so benchmarks can report heap allocations per frame or per step.
uint64_t allocationCount();

// Allocations made between construction and a call of `count()`.
class AllocCounter {
 public:
  AllocCounter() : _start(allocationCount()) {}
  uint64_t count() const { return allocationCount() - _start; }
  void reset() { _start = allocationCount(); }

 private:
  uint64_t _start;
};

}  // namespace engine::bench
