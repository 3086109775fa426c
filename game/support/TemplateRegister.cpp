/*
 * Builds an id lookup from the authored rows on enable and answers GetTemplate from it. Edits to
 * the rows therefore show only after the next enable.
 */
#include "game/support/TemplateRegister.h"

#include "engine/core/Log.h"

namespace kelvora {

ENGINE_COMPONENT(TemplateRegister);

void TemplateRegister::OnEnable() {
  // Without this, enabling again would report each id as a repeat.
  _dicTemplates.clear();
  for (size_t i = 0; i < templates.size(); ++i) {
    const ElementInfo& row = templates[i];
    // emplace leaves an existing entry untouched, so the first row wins.
    if (!_dicTemplates.emplace(row.id, row.template_).second)
      engine::Log::Error("TemplateRegister on '" + gameObject()->name() + "': templates[" + std::to_string(i) +
                         "] repeats id '" + row.id + "'; the first row with it is kept");
  }
}

const engine::Template* TemplateRegister::GetTemplate(std::string_view id) const {
  auto it = _dicTemplates.find(std::string(id));
  if (it == _dicTemplates.end()) {
    engine::Log::Info(std::string(id));
    return nullptr;
  }
  return it->second.get();
}

}  // namespace kelvora
