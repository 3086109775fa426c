#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"

namespace engine {

class Component;
template <class T>
std::unique_ptr<T> MakeComponent();  // engine/scene/Component.h
class GameObject;
class Transform;
class TemplateRef;

// What a reflected value is; the template loader, the cloner, the inspector and the trace all
// switch on this, so a component lists its fields once (its `reflect` function) and nowhere else.
enum class FieldKind {
  Bool,
  Int,
  Int64,
  Float,
  String,
  Vec2,
  Vec3,
  Vec4,
  Color,
  Rotation,     // glm::quat, written as Euler degrees [x, y, z]
  Enum,         // by name or by value
  List,         // std::vector of any reflected kind
  Struct,       // a plain record with its own reflect function
  Ref,          // Ref<GameObject>, Ref<Transform> or Ref<SomeComponent>: a relative object path
  TemplateRef,  // a template by name
  Component,    // a component type (not a field kind; the type of a component)
};

struct TypeInfo;
struct FieldInfo;
// What is shown of a secret field's value in place of it: whether it is set, never what it is.
const char* SecretText(const FieldInfo& field, void* owner);

struct FieldInfo {
  std::string name;
  const TypeInfo* type = nullptr;
  std::function<void*(void*)> access;  // owner (Component* or struct*) -> field address
  // A secret (a service's key): its value is never shown (the inspector) nor written to the log
  // or the trace; only that it is set.
  bool secret = false;
};

struct TypeInfo {
  std::string name;
  FieldKind kind = FieldKind::Int;
  std::type_index cppType = typeid(void);
  void (*copy)(void* dst, const void* src) = nullptr;  // plain values, refs and templates

  // Enum: names by value (value = index).
  std::vector<std::string> enumNames;
  int (*enumGet)(const void*) = nullptr;
  void (*enumSet)(void*, int) = nullptr;

  // List.
  const TypeInfo* element = nullptr;
  size_t (*listSize)(const void*) = nullptr;
  void (*listResize)(void*, size_t) = nullptr;
  void* (*listAt)(void*, size_t) = nullptr;

  // Struct and Component: fields, bases first.
  std::vector<FieldInfo> fields;

  // Ref: read the target, or point at `target` (the object itself, its transform or its
  // component of the referenced type); false when the object has no such component.
  Object* (*refGet)(const void*) = nullptr;
  bool (*refSet)(void*, GameObject* target) = nullptr;
  GameObject* (*refObject)(const void*) = nullptr;

  // Component.
  std::unique_ptr<Component> (*create)() = nullptr;
  bool (*isInstance)(const Component*) = nullptr;

  const FieldInfo* FindField(std::string_view fieldName) const;
};

// Names of an enumeration's members by value, given once next to the enum:
//   ENGINE_ENUM_NAMES(BridgeType, "Normal", "Ice", ...)
template <class E>
struct EnumNames {
  static constexpr bool known = false;
};
#define ENGINE_ENUM_NAMES(E, ...)                                                                           \
  template <>                                                                                               \
  struct engine::EnumNames<E> {                                                                             \
    static constexpr bool known = true;                                                                     \
    static constexpr std::array<const char*, std::initializer_list<const char*>{__VA_ARGS__}.size()> names{ \
        __VA_ARGS__};                                                                                       \
  }

class Reflector;

template <class T>
concept HasReflect = requires(Reflector& r) {
  T::reflect(r);
};

template <class T>
const TypeInfo& TypeOf();

// Handed to a type's `static void reflect(engine::Reflector& r)`; records its fields.
// A derived component calls its base's reflect first.
class Reflector {
 public:
  explicit Reflector(TypeInfo& type) : _type(type) {}
  template <class C, class V>
  Reflector& field(std::string name, V C::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.type = &TypeOf<V>();
    if constexpr (std::is_base_of_v<Component, C>) {
      f.access = [member](void* owner) -> void* { return &(static_cast<C*>(static_cast<Component*>(owner))->*member); };
    } else {
      f.access = [member](void* owner) -> void* { return &(static_cast<C*>(owner)->*member); };
    }
    _type.fields.push_back(std::move(f));
    return *this;
  }
  // Marks the field just recorded as secret: r.field("DevKey", &T::DevKey).secret();
  Reflector& secret() {
    if (!_type.fields.empty()) _type.fields.back().secret = true;
    return *this;
  }

 private:
  TypeInfo& _type;
};

// Component types by name; filled once per type by ENGINE_COMPONENT in the type's .cpp.
class TypeRegistry {
 public:
  static const TypeInfo* FindByName(std::string_view name);
  template <class T>
  static const TypeInfo* Find() {
    return FindByType(typeid(T));
  }
  static const TypeInfo* FindByType(std::type_index type);
  static const TypeInfo& Register(std::unique_ptr<TypeInfo> type);
  static std::vector<const TypeInfo*> All();
};

template <class T>
struct ComponentRegistration {
  explicit ComponentRegistration(const char* name) {
    auto type = std::make_unique<TypeInfo>();
    type->name = name;
    type->kind = FieldKind::Component;
    type->cppType = typeid(T);
    if constexpr (!std::is_abstract_v<T>)
      type->create = []() -> std::unique_ptr<Component> { return MakeComponent<T>(); };
    type->isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
    if constexpr (HasReflect<T>) {
      Reflector r(*type);
      T::reflect(r);
    }
    TypeRegistry::Register(std::move(type));
  }
};

// Registers a component type under its class name. Put it in the type's .cpp, inside the
// type's namespace.
#define ENGINE_COMPONENT(T) static const ::engine::ComponentRegistration<T> componentRegistration_##T(#T)

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class E>
struct IsVector<std::vector<E>> : std::true_type {
  using Element = E;
};
template <class T>
struct IsRef : std::false_type {};
template <class X>
struct IsRef<Ref<X>> : std::true_type {
  using Target = X;
};
GameObject* GameObjectOf(Object* o);
Transform* TransformOf(GameObject* go);
Component* FindComponentIf(GameObject* go, bool (*matches)(const Component*));
}  // namespace detail

template <class T>
const TypeInfo& TypeOf() {
  static const TypeInfo info = [] {
    TypeInfo t;
    t.cppType = typeid(T);
    if constexpr (!detail::IsVector<T>::value && std::is_copy_assignable_v<T>)
      t.copy = [](void* d, const void* s) { *static_cast<T*>(d) = *static_cast<const T*>(s); };
    if constexpr (std::is_same_v<T, bool>) {
      t.kind = FieldKind::Bool;
      t.name = "bool";
    } else if constexpr (std::is_same_v<T, int>) {
      t.kind = FieldKind::Int;
      t.name = "int";
    } else if constexpr (std::is_same_v<T, int64_t>) {
      t.kind = FieldKind::Int64;
      t.name = "int64";
    } else if constexpr (std::is_same_v<T, float>) {
      t.kind = FieldKind::Float;
      t.name = "float";
    } else if constexpr (std::is_same_v<T, std::string>) {
      t.kind = FieldKind::String;
      t.name = "string";
    } else if constexpr (std::is_same_v<T, glm::vec2>) {
      t.kind = FieldKind::Vec2;
      t.name = "vec2";
    } else if constexpr (std::is_same_v<T, glm::vec3>) {
      t.kind = FieldKind::Vec3;
      t.name = "vec3";
    } else if constexpr (std::is_same_v<T, glm::vec4>) {
      t.kind = FieldKind::Vec4;
      t.name = "vec4";
    } else if constexpr (std::is_same_v<T, Color>) {
      t.kind = FieldKind::Color;
      t.name = "color";
    } else if constexpr (std::is_same_v<T, glm::quat>) {
      t.kind = FieldKind::Rotation;
      t.name = "rotation";
    } else if constexpr (std::is_same_v<T, TemplateRef>) {
      t.kind = FieldKind::TemplateRef;
      t.name = "template";
    } else if constexpr (std::is_enum_v<T>) {
      t.kind = FieldKind::Enum;
      t.name = "enum";
      if constexpr (EnumNames<T>::known)
        for (const char* n : EnumNames<T>::names) t.enumNames.emplace_back(n);
      t.enumGet = [](const void* p) { return int(*static_cast<const T*>(p)); };
      t.enumSet = [](void* p, int v) { *static_cast<T*>(p) = T(v); };
    } else if constexpr (detail::IsVector<T>::value) {
      using E = typename detail::IsVector<T>::Element;
      t.kind = FieldKind::List;
      t.name = "list";
      t.element = &TypeOf<E>();
      t.listSize = [](const void* p) { return static_cast<const T*>(p)->size(); };
      t.listResize = [](void* p, size_t n) { static_cast<T*>(p)->resize(n); };
      t.listAt = [](void* p, size_t i) -> void* { return &(*static_cast<T*>(p))[i]; };
    } else if constexpr (detail::IsRef<T>::value) {
      using X = typename detail::IsRef<T>::Target;
      t.kind = FieldKind::Ref;
      t.name = "ref";
      t.refGet = [](const void* p) -> Object* { return static_cast<const T*>(p)->get(); };
      t.refObject = [](const void* p) -> GameObject* { return detail::GameObjectOf(static_cast<const T*>(p)->get()); };
      t.refSet = [](void* p, GameObject* target) -> bool {
        auto& ref = *static_cast<T*>(p);
        if (!target) {
          ref.reset();
          return true;
        }
        if constexpr (std::is_same_v<X, GameObject>)
          ref = target;
        else if constexpr (std::is_same_v<X, Transform>)
          ref = detail::TransformOf(target);
        else
          ref = static_cast<X*>(
              detail::FindComponentIf(target, [](const Component* c) { return dynamic_cast<const X*>(c) != nullptr; }));
        return bool(ref);
      };
    } else if constexpr (HasReflect<T>) {
      t.kind = FieldKind::Struct;
      t.name = "struct";
      Reflector r(t);
      T::reflect(r);
    } else {
      static_assert(sizeof(T) == 0, "this field type cannot be reflected");
    }
    return t;
  }();
  return info;
}

}  // namespace engine
