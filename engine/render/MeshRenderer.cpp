/*
 * Gives the reflector a string name for each public field of MeshRenderer, while the batcher's
 * private lookup cache stays unlisted.
 */
#include "engine/render/MeshRenderer.h"

namespace engine {

ENGINE_COMPONENT(MeshRenderer);

void MeshRenderer::reflect(Reflector& r) {
  r.field("mesh", &MeshRenderer::mesh);
  r.field("material", &MeshRenderer::material);
  r.field("color", &MeshRenderer::color);
  r.field("castShadow", &MeshRenderer::castShadow);
  r.field("shadowSize", &MeshRenderer::shadowSize);
  r.field("visible", &MeshRenderer::visible);
}

}  // namespace engine
