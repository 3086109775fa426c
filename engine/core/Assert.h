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
void SetAssertHandler(AssertHandler handler);  // null: the default handler
void AssertFailed(const char* condition, const char* message, const char* file, int line);

}  // namespace engine

#define ENGINE_ASSERT(condition, message)                                     \
  do {                                                                         \
    if (!(condition)) ::engine::AssertFailed(#condition, message, __FILE__, __LINE__); \
  } while (false)
