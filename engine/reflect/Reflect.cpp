/*
 * Holds the process-wide table of component types and the plain functions that the header's
 * templates call. Register hands each TypeInfo over to the table, which owns it, and the lookups
 * by name or C++ type return bare pointers into that table. No entry is ever removed, so a pointer
 * found once can be kept while the program runs.
 */
#include "engine/reflect/Reflect.h"

#include <map>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {
struct Registry {
  std::vector<std::unique_ptr<TypeInfo>> types;
  std::map<std::string, const TypeInfo*, std::less<>> byName;
  std::unordered_map<std::type_index, const TypeInfo*> byType;
};
// Built on first use, because registrations run from static objects in several .cpp files and the
// language does not fix the order between those.
Registry& TheRegistry() {
  static Registry r;
  return r;
}
}  // namespace

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
  for (const FieldInfo& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

const TypeInfo* TypeRegistry::FindByName(std::string_view name) {
  auto& r = TheRegistry();
  auto it = r.byName.find(name);
  return it == r.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::FindByType(std::type_index type) {
  auto& r = TheRegistry();
  auto it = r.byType.find(type);
  return it == r.byType.end() ? nullptr : it->second;
}

const TypeInfo& TypeRegistry::Register(std::unique_ptr<TypeInfo> type) {
  auto& r = TheRegistry();
  // The first registration of a name wins: the caller gets that entry back, and the newcomer is
  // freed when `type` goes out of scope.
  if (auto it = r.byName.find(type->name); it != r.byName.end()) {
    Log::Error("component type '" + type->name + "' is registered twice");
    return *it->second;
  }
  const TypeInfo* raw = type.get();
  r.byName[raw->name] = raw;
  // Both maps point at the heap object itself, so growth of the `types` vector does not disturb
  // them.
  r.byType[raw->cppType] = raw;
  r.types.push_back(std::move(type));
  return *raw;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
  std::vector<const TypeInfo*> out;
  for (auto& t : TheRegistry().types) out.push_back(t.get());
  return out;
}

namespace detail {
GameObject* GameObjectOf(Object* o) {
  if (!o) return nullptr;
  if (auto* go = dynamic_cast<GameObject*>(o)) return go;
  if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject();
  return nullptr;
}
Transform* TransformOf(GameObject* go) { return go ? go->transform() : nullptr; }
Component* FindComponentIf(GameObject* go, bool (*matches)(const Component*)) {
  if (!go) return nullptr;
  for (auto& c : go->components())
    if (matches(c.get())) return c.get();
  return nullptr;
}
}  // namespace detail

const char* SecretText(const FieldInfo& field, void* owner) {
  if (field.type && field.access && field.type->kind == FieldKind::String)
    return static_cast<const std::string*>(field.access(owner))->empty() ? "(secret, empty)" : "(secret, set)";
  return "(secret)";
}

}  // namespace engine
