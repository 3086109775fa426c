/*
 * Collects module factories in one process-wide list, sorted again by order after each
 * registration.
 */
#include "engine/core/EngineModule.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace detail {
struct ModuleFactory {
  int order;
  std::function<std::unique_ptr<EngineModule>(Runtime&)> create;
};
std::vector<ModuleFactory>& ModuleFactories() {
  // Built on first use, so registrations made during static initialisation find it ready.
  static std::vector<ModuleFactory> factories;
  return factories;
}
}  // namespace detail

ModuleRegistration::ModuleRegistration(int order, std::function<std::unique_ptr<EngineModule>(Runtime&)> factory) {
  auto& list = detail::ModuleFactories();
  list.push_back({order, std::move(factory)});
  // The stable sort keeps modules of equal order in the sequence they registered.
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.order < b.order; });
}

}  // namespace engine
