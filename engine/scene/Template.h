#pragma once
#include <cstdint>
#include <string>

namespace engine {

class GameObject;

// A template: an object tree authored as JSON under assets/templates/<name>.json. It is loaded
// once into a dormant prototype tree (never awake, never seen by queries or physics); each
// instance is a clone of that tree, so spawning is a copy of typed fields, not a parse.
class Template {
 public:
  Template(std::string name, GameObject* prototype) : _name(std::move(name)), _prototype(prototype) {}
  const std::string& name() const { return _name; }
  GameObject* prototype() const { return _prototype; }

 private:
  std::string _name;
  GameObject* _prototype;
};

// A field that names a template; resolved (and loaded) on first use.
class TemplateRef {
 public:
  TemplateRef() = default;
  explicit TemplateRef(std::string name) : _name(std::move(name)) {}
  TemplateRef(const Template* t) : _name(t ? t->name() : std::string()), _cached(t) {}

  const std::string& name() const { return _name; }
  const Template* get() const;
  const Template* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const TemplateRef& other) const { return _name == other._name; }

 private:
  std::string _name;
  mutable const Template* _cached = nullptr;
  mutable uint64_t _cachedWorld = 0;  // which world's cache _cached came from
};

}  // namespace engine
