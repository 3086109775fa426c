#pragma once
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"

namespace engine {

// Runs one of a component's moments (an update, a trigger callback) so that a component that
// throws cannot take the frame, or the other components' moments, down with it: the exception
// is logged with the moment and the component, as an engine would, and the frame goes on.
template <class F>
void GuardedCall(Component* c, const char* moment, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error(std::string(moment) + " of '" + c->name() + "' threw: " + e.what());
  } catch (...) {
    Log::Error(std::string(moment) + " of '" + c->name() + "' threw an unknown exception");
  }
}

}  // namespace engine
