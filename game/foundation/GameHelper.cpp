#include "game/foundation/GameHelper.h"

#include <ctime>
#include <vector>

#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/text/Utf8.h"

#include "services/ServiceHub.h"
#include "services/clock/LocalDeviceClock.h"

namespace kelvora {

std::string GameHelper::ConvetIndex(int index) {
  std::string digits = std::to_string(index);
  if (index < 10) return "00" + digits;
  if (index < 100) return "0" + digits;
  return digits;
}

void GameHelper::ThrowNotMember(int value, int count) {
  throw std::invalid_argument("GameHelper.ToEnum: " + std::to_string(value) +
                              " is no member of the enumeration (members are 0 to " + std::to_string(count - 1) + ")");
}

void GameHelper::RemoveAllChild(engine::Transform* parent) {
  if (!parent) return;
  engine::World& world = parent->gameObject()->world();
  // Deferred destruction leaves the child list as it is, so indexing stays valid.
  for (int i = 0; i < parent->childCount(); ++i) world.Destroy(parent->GetChild(i)->gameObject());
}

void GameHelper::RemoveAllChildOnEditor(engine::Transform* parent) {
  if (!parent) return;
  engine::World& world = parent->gameObject()->world();
  const int count = parent->childCount();
  for (int i = 0; i < count && parent->childCount() > 0; ++i) world.DestroyImmediate(parent->GetChild(0)->gameObject());
}

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Decodes UTF-8 into code units the way a UTF-16 string would hold them: surrogates written on
// their own as three bytes are kept as surrogates (so a pair split that way joins up again);
// every other malformed sequence gives one U+FFFD per maximal bad prefix.
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    const unsigned char b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) {
      out.push_back(b0);
      ++i;
      continue;
    }
    int length;
    char32_t cp;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      length = 2;
      cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      length = 3;
      cp = b0 & 0x0F;
      if (b0 == 0xE0) lo = 0xA0;  // no overlong forms
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      length = 4;
      cp = b0 & 0x07;
      if (b0 == 0xF0) lo = 0x90;
      if (b0 == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
    } else {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    int taken = 1;
    bool ok = true;
    for (; taken < length; ++taken) {
      if (i + size_t(taken) >= n) {
        ok = false;
        break;
      }
      const unsigned char b = static_cast<unsigned char>(text[i + size_t(taken)]);
      const bool inRange = taken == 1 ? (b >= lo && b <= hi) : IsContinuation(b);
      if (!inRange) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (b & 0x3F);
    }
    out.push_back(ok ? cp : kReplacement);
    i += size_t(taken);
  }
}

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::string GameHelper::UTF8TOUnicode(std::string_view text) {
  std::vector<char32_t> units;
  units.reserve(text.size());
  DecodeUtf8(text, units);

  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < units.size(); ++i) {
    const char32_t c = units[i];
    if (IsHighSurrogate(c) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
      engine::utf8::Append(out, 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00));
      ++i;
    } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
      engine::utf8::Append(out, kReplacement);
    } else {
      engine::utf8::Append(out, c);
    }
  }
  return out;
}

int32_t GameHelper::CurrentTimeInSecond() {
  // The running game's device clock (set by --now and by tests); the system's local clock when
  // no engine runs.
  if (engine::Runtime* rt = engine::Runtime::Current())
    if (services::ServiceHub* hub = services::ServiceHub::Find(*rt))
      return static_cast<int32_t>(hub->clock().LocalSeconds());
  return static_cast<int32_t>(services::LocalDeviceClock::SystemLocalSeconds());
}

}  // namespace kelvora
