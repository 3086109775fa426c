#pragma once
#include "engine/scene/Component.h"

namespace kelvora {

// A marker that templates may carry; it has no fields and no behaviour.
class MatrixPoint : public engine::Component {};

}  // namespace kelvora
