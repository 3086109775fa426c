/*
 * Switches fixed GL state on in the constructor and off in the destructor without saving anything,
 * so an inner instance's end would also undo an outer one's.
 */
#include "engine/render/detail/GroundDecalState.h"

#include <epoxy/gl.h>

namespace engine {

GroundDecalState::GroundDecalState() {
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1, -2);
}

GroundDecalState::~GroundDecalState() {
  glDisable(GL_POLYGON_OFFSET_FILL);
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace engine
