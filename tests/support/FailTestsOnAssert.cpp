// Every test runs with an assert handler that fails the test instead of stopping the program,
// so a broken promise in the code shows as a failure with its place, and the other tests go on.
#include <gtest/gtest.h>

#include "engine/core/Assert.h"

namespace {

void FailTheTest(const char* condition, const char* message, const char* file, int line) {
  ADD_FAILURE_AT(file, line) << "assertion failed: " << message << " (" << condition << ")";
}

const bool installed = [] {
  engine::SetAssertHandler(&FailTheTest);
  return true;
}();

}  // namespace
