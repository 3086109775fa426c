#include "game/touch/Element.h"

namespace kelvora {

ENGINE_COMPONENT(Element);

}  // namespace kelvora
