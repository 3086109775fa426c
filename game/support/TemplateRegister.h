#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/Template.h"

#include "game/foundation/SceneSingleton.h"
#include "game/support/ElementInfo.h"

namespace kelvora {

// Templates by id, filled from the authored rows each time the registry is enabled.
class TemplateRegister : public SceneSingleton<TemplateRegister> {
 public:
  // Editor aids; no code reads them.
  std::string linkTemplates;
  std::string links = "Assets/Game";
  // The rows; ids must be unique.
  std::vector<ElementInfo> templates;

  static void reflect(engine::Reflector& r) {
    SceneSingleton::reflect(r);
    r.field("linkTemplates", &TemplateRegister::linkTemplates);
    r.field("links", &TemplateRegister::links);
    r.field("templates", &TemplateRegister::templates);
  }

  void OnEnable() override;

  // The template under that id, or null (the id is logged).
  const engine::Template* GetTemplate(std::string_view id) const;

 private:
  std::unordered_map<std::string, engine::TemplateRef> _dicTemplates;
};

}  // namespace kelvora
