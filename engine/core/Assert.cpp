/*
 * Passes each failed assertion to one replaceable handler. SetAssertHandler returns the previous
 * one, so a caller can put it back afterwards.
 */
#include "engine/core/Assert.h"

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

void DefaultHandler(const char* condition, const char* message, const char* file, int line) {
  Log::Error(std::string("assertion failed: ") + message + " (" + condition + ") at " + file + ":" +
             std::to_string(line));
#ifndef NDEBUG
  std::abort();
#endif
}

AssertHandler g_handler = &DefaultHandler;

}  // namespace

AssertHandler SetAssertHandler(AssertHandler handler) {
  AssertHandler previous = g_handler;
  // Null is replaced here, which lets AssertFailed call g_handler without a check.
  g_handler = handler ? handler : &DefaultHandler;
  return previous;
}

void AssertFailed(const char* condition, const char* message, const char* file, int line) {
  g_handler(condition, message, file, line);
}

}  // namespace engine
