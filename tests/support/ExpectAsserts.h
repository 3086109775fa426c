#pragma once
#include <string>
#include <vector>

#include "engine/core/Assert.h"

namespace kelvora::test {

// While one lives, failed assertions are recorded instead of failing the test, so a test can
// show that a misuse is reported and that the call then returns without harm.
class ExpectAsserts {
 public:
  ExpectAsserts() : _previous(engine::SetAssertHandler(&Record)) { Active() = this; }
  ~ExpectAsserts() {
    engine::SetAssertHandler(_previous);
    Active() = nullptr;
  }
  ExpectAsserts(const ExpectAsserts&) = delete;
  ExpectAsserts& operator=(const ExpectAsserts&) = delete;

  // The messages of the assertions that failed, in order.
  const std::vector<std::string>& messages() const { return _messages; }

 private:
  static ExpectAsserts*& Active() {
    static ExpectAsserts* active = nullptr;
    return active;
  }
  static void Record(const char*, const char* message, const char*, int) {
    if (Active()) Active()->_messages.emplace_back(message);
  }
  engine::AssertHandler _previous;
  std::vector<std::string> _messages;
};

}  // namespace kelvora::test
