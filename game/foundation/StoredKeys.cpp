/*
 * Gives typed access to the settings store of the current Runtime, with a StoredKey describing
 * each value. Getters and setters pass Expect before they touch the store, and flags go through
 * the integer pair. Has and OtherKindValue skip that check, as they ask what is stored whatever
 * its kind. Merge rules and reload listeners are handed on to the store. Calls that reach the
 * store need a current Runtime; StopListening alone tests for one.
 */
#include "game/foundation/StoredKeys.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/store/SettingsStore.h"
#include "engine/text/Utf8.h"

namespace kelvora {
namespace {
engine::SettingsStore& Store() { return engine::Runtime::Current()->settings(); }

bool Expect(const StoredKey& key, bool isText, const char* accessor) {
  // Int and Flag both count as not text, so GetInt on a Flag key passes.
  const bool ok = (key.type == StoredType::Text) == isText;
  if (!ok) {
    engine::Log::Error(std::string("StoredKeys::") + accessor + " used on \"" + std::string(key.name) +
                       "\", which is " + (key.type == StoredType::Text ? "a text" : "an integer") + " key");
    ENGINE_ASSERT(ok, "stored key used with the accessor of another type");
  }
  return ok;
}
}  // namespace

// Names must match exactly: "level" does not find "Level".
const StoredKey* StoredKeys::Find(std::string_view name) {
  for (const StoredKey* k : all)
    if (k->name == name) return k;
  return nullptr;
}

int StoredKeys::GetInt(const StoredKey& key) {
  if (!Expect(key, false, "GetInt")) return key.intDefault;
  return Store().GetInt(key.name, key.intDefault);
}

void StoredKeys::SetInt(const StoredKey& key, int value) {
  if (Expect(key, false, "SetInt")) Store().SetInt(key.name, value);
}

bool StoredKeys::GetFlag(const StoredKey& key) { return GetInt(key) == 1; }
void StoredKeys::SetFlag(const StoredKey& key, bool on) { SetInt(key, on ? 1 : 0); }

std::string StoredKeys::GetText(const StoredKey& key) {
  if (!Expect(key, true, "GetText")) return std::string(key.textDefault);
  std::string text = Store().GetString(key.name, key.textDefault);
  // size() counts bytes, and a character takes at least one, so a text of no more than maxChars
  // bytes needs no walk.
  if (key.maxChars > 0 && text.size() > size_t(key.maxChars)) {
    size_t end = 0;
    // Steps over whole characters, so the cut never splits one. With a limit of 16, sixteen
    // two-byte letters end at byte 32, the full size, and stay; a seventeenth makes 34 bytes and
    // is cut back to 32.
    for (int n = 0; n < key.maxChars && end < text.size(); ++n) engine::utf8::Next(text, end);
    if (end < text.size()) {
      // A million-character name would be laid out whole on the racer's label.
      engine::Log::Warning("StoredKeys: the stored \"" + std::string(key.name) + "\" is " +
                           std::to_string(engine::utf8::Length(text)) + " characters; its first " +
                           std::to_string(key.maxChars) + " are used");
      text.resize(end);
    }
  }
  return text;
}

void StoredKeys::SetText(const StoredKey& key, std::string_view value) {
  if (Expect(key, true, "SetText")) Store().SetString(key.name, value);
}

bool StoredKeys::Has(const StoredKey& key) { return Store().HasKey(key.name); }

std::string StoredKeys::OtherKindValue(const StoredKey& key) {
  engine::SettingsStore& store = Store();
  if (!store.HasKey(key.name)) return {};
  // The store's kinds are strict: a getter of another kind answers its default. Two defaults
  // that differ tell whether the value answered or the default did.
  constexpr std::string_view kSentinel = "\x01not-a-text";
  // A stored text answers in place of the sentinel, even when it is empty.
  const bool isText = store.GetString(key.name, kSentinel) != kSentinel;
  // A stored 0 fails the first test but passes the second, as 0 is not 1. A value of another kind
  // answers 0, then 1, and fails both.
  const bool isInt = store.GetInt(key.name, 0) != 0 || store.GetInt(key.name, 1) != 1;
  const bool isFloat = !isText && !isInt;
  if (key.type == StoredType::Text) {
    if (isText) return {};
    return isInt ? std::to_string(store.GetInt(key.name, 0)) : std::to_string(store.GetFloat(key.name, 0.0f));
  }
  if (isInt) return {};
  // The quotes show that a number-like value was stored as text.
  return isFloat ? std::to_string(store.GetFloat(key.name, 0.0f)) : "\"" + store.GetString(key.name) + "\"";
}

void StoredKeys::SeedIfAbsent(const StoredKey& key) {
  // A stored value is left alone, even a 0. INTER_TIME reads 0 while absent and 25 once seeded.
  if (!key.seededAtStart || Has(key)) return;
  if (key.type == StoredType::Text)
    SetText(key, key.textDefault);
  else
    SetInt(key, key.seedValue);
}

bool StoredKeys::CannotSave() { return Store().cannotSave(); }
bool StoredKeys::StoreWasRead() { return Store().fileRead(); }

void StoredKeys::SetIntMerge(const StoredKey& key, std::function<int(int, int)> merge) {
  if (!Expect(key, false, "SetIntMerge")) return;
  using Value = engine::SettingsStore::Value;
  // The rule owns the moved function, so it can run after this call has returned.
  Store().SetMergeRule(std::string(key.name), [merge = std::move(merge)](const Value& stored, const Value& session) {
    if (stored.kind != engine::SettingsStore::Kind::Int || session.kind != stored.kind) return session;
    Value merged = session;
    // merged starts as a copy of the run's value, so it keeps the Int kind and only the number
    // changes.
    merged.i = merge(stored.i, session.i);
    return merged;
  });
}

void StoredKeys::SetTextMerge(const StoredKey& key,
                              std::function<std::string(const std::string&, const std::string&)> merge) {
  if (!Expect(key, true, "SetTextMerge")) return;
  using Value = engine::SettingsStore::Value;
  Store().SetMergeRule(std::string(key.name), [merge = std::move(merge)](const Value& stored, const Value& session) {
    // Unless both values are texts, the run's value wins and merge is not called.
    if (stored.kind != engine::SettingsStore::Kind::String || session.kind != stored.kind) return session;
    Value merged = session;
    merged.s = merge(stored.s, session.s);
    return merged;
  });
}

int StoredKeys::ListenForStoredProgress(std::function<void()> listener) {
  return Store().AddReloadListener(std::move(listener));
}

void StoredKeys::StopListening(int id) {
  // A listener's owner may stop after the Runtime is gone, when Store() would dereference null.
  if (engine::Runtime::Current()) Store().RemoveReloadListener(id);
}

int StoredKeys::StoredProgressTakenUp() { return Store().reloads(); }

}  // namespace kelvora
