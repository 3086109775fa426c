#pragma once

namespace engine {

// Programming errors, kept apart from bad data: ENGINE_ASSERT states what no file, stored value
// or remote answer can make false, only a mistake in the code. Bad data is never asserted; it
// is logged with the file and field and answered with a sound default.
//
// A failed assertion goes to the handler. The default one writes an error to the log and, in
// builds with assertions on (no NDEBUG), stops the program so the mistake is seen at once. Tests
// install one that fails the running test and goes on.
using AssertHandler = void (*)(const char* condition, const char* message, const char* file, int line);
// Returns the handler it replaces. Null: the default handler.
AssertHandler SetAssertHandler(AssertHandler handler);
void AssertFailed(const char* condition, const char* message, const char* file, int line);

}  // namespace engine

// Reports a programming error and goes on. Only where going on is sound; at the entry of a
// public call use ENGINE_ASSERT_OR_RETURN.
#define ENGINE_ASSERT(condition, message)                                              \
  do {                                                                                 \
    if (!(condition)) ::engine::AssertFailed(#condition, message, __FILE__, __LINE__); \
  } while (false)

// The guard at the entry of a public call: a failed condition is reported as a programming error
// and the call returns at once, with the value given after the message (nothing for a void
// call), so a release build that goes on past the report never uses what was wrong.
//   ENGINE_ASSERT_OR_RETURN(go, "a component needs an object");
//   ENGINE_ASSERT_OR_RETURN(index >= 0, "a layer index is never negative", false);
#define ENGINE_ASSERT_OR_RETURN(condition, message, ...)               \
  do {                                                                 \
    if (!(condition)) {                                                \
      ::engine::AssertFailed(#condition, message, __FILE__, __LINE__); \
      return __VA_ARGS__;                                              \
    }                                                                  \
  } while (false)
