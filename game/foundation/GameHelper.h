#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/reflect/Reflect.h"

namespace engine {
class Transform;
}

namespace kelvora {

// Small stateless helpers: number formatting, enum conversion, hierarchy clearing, text
// re-decoding and the local wall clock.
class GameHelper {
 public:
  // The number zero-padded to at least three digits: 1 -> "001", 10 -> "010", 123 -> "123".
  // Level numbers in event names use the same form.
  static std::string ConvetIndex(int index);

  // The member of E whose value is `value`; throws std::invalid_argument for any other value.
  // E needs its names registered (ENGINE_ENUM_NAMES, values 0..n-1), or a last member `Count`
  // that bounds the values 0..Count-1.
  template <class E>
  static E ToEnum(int value);

  // Requests destruction of every child; they stay present (and counted) until the end of the
  // frame, so a caller that rebuilds at once sees old and new children together.
  static void RemoveAllChild(engine::Transform* parent);
  // Destroys every child at once: when it returns the parent has none.
  static void RemoveAllChildOnEditor(engine::Transform* parent);

  // The same text, re-decoded through UTF-16. Well-formed UTF-8 comes back unchanged. A
  // surrogate encoded on its own (as text from a UTF-16 source may carry) pairs with its partner
  // or, unpaired, becomes U+FFFD; any other malformed sequence becomes U+FFFD too.
  static std::string UTF8TOUnicode(std::string_view text);

  // Whole seconds from 1970-01-01 00:00 to now, both read on the device's local clock (local
  // wall-clock seconds, not UTC), truncated to 32 bits. The device clock of the running game's
  // services (IDeviceClock), else the system's.
  static int32_t CurrentTimeInSecond();

 private:
  [[noreturn]] static void ThrowNotMember(int value, int count);
};

template <class E>
E GameHelper::ToEnum(int value) {
  static_assert(std::is_enum_v<E>, "ToEnum converts to an enumeration");
  int count;
  if constexpr (engine::EnumNames<E>::known) {
    count = int(engine::EnumNames<E>::names.size());
  } else if constexpr (requires { E::Count; }) {
    count = int(E::Count);
  } else {
    static_assert(engine::EnumNames<E>::known,
                  "register the names with ENGINE_ENUM_NAMES or give the enum a last member Count");
  }
  if (value < 0 || value >= count) ThrowNotMember(value, count);
  return E(value);
}

}  // namespace kelvora
