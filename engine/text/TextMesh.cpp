#include "engine/text/TextMesh.h"

namespace engine {

ENGINE_COMPONENT(TextMesh);

}  // namespace engine
