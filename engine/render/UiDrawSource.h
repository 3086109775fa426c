#pragma once

namespace engine {

class UiDrawList;

// Implemented by the engine module that lays out the screen-space interface. Each rendered frame
// the renderer asks every runtime module that is also a UiDrawSource, in module order, and draws
// the lists over the 3D view; null means nothing to draw. The list stays owned by the source and
// must stay valid until the next call.
class UiDrawSource {
 public:
  virtual ~UiDrawSource() = default;
  virtual const UiDrawList* BuildUiDrawList(int screenW, int screenH) = 0;
};

}  // namespace engine
