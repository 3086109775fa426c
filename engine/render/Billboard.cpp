#include "engine/render/Billboard.h"

namespace engine {

ENGINE_COMPONENT(Billboard);

}  // namespace engine
