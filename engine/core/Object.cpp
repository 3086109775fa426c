#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
// Slot 0 is a sentinel so a default ObjectId never resolves.
std::vector<Slot>& Slots() {
  static std::vector<Slot> slots(1);
  return slots;
}
std::vector<uint32_t>& FreeSlots() {
  static std::vector<uint32_t> free;
  return free;
}
size_t liveCount = 0;
}  // namespace

Object::Object() {
  auto& slots = Slots();
  auto& free = FreeSlots();
  uint32_t slot;
  if (!free.empty()) {
    slot = free.back();
    free.pop_back();
  } else {
    slot = uint32_t(slots.size());
    slots.emplace_back();
    // Room for every slot to come free at once, taken while the slots grow anyway, so that
    // destroying objects never allocates.
    if (free.capacity() < slots.capacity()) free.reserve(slots.capacity());
  }
  slots[slot].object = this;
  _id = {slot, slots[slot].generation};
  ++liveCount;
}

Object::~Object() {
  auto& slots = Slots();
  Slot& s = slots[_id.slot];
  s.object = nullptr;
  // The first object gets {1, 1}; after its death slot 1 stands at 2, so its successor is {1, 2}
  // and the old id yields null.
  ++s.generation;
  FreeSlots().push_back(_id.slot);
  --liveCount;
}

Object* Object::Resolve(ObjectId id) {
  auto& slots = Slots();
  if (id.slot == 0 || id.slot >= slots.size()) return nullptr;
  const Slot& s = slots[id.slot];
  return s.generation == id.generation ? s.object : nullptr;
}

size_t Object::LiveCount() { return liveCount; }

}  // namespace engine
