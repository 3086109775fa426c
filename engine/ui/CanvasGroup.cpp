#include "engine/ui/CanvasGroup.h"

namespace engine {

ENGINE_COMPONENT(CanvasGroup);

}  // namespace engine
