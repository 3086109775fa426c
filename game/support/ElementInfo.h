#pragma once
#include <string>

#include "engine/reflect/Reflect.h"
#include "engine/scene/Template.h"

namespace kelvora {

// One row of the template registry: an id and the template it names.
struct ElementInfo {
  std::string id;
  engine::TemplateRef template_;  // "template" in data files

  static void reflect(engine::Reflector& r) {
    r.field("id", &ElementInfo::id);
    r.field("template", &ElementInfo::template_);
  }
};

}  // namespace kelvora
