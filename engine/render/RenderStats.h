#pragma once

namespace engine {

// What the last frame cost the GPU side, for the developer panel and the benchmark.
struct RenderStats {
  int drawCalls = 0;      // every glDraw* call: scene, post pass, interface
  int uiDrawCalls = 0;    // of which the user interface
  int postDrawCalls = 0;  // of which the full-screen pass after the scene (edge smoothing)
  int instances = 0;      // mesh instances drawn (after culling)
  int triangles = 0;
  int cameras = 0;
  int shadowBlobs = 0;
  int trails = 0;     // ribbons of TrailRenderers
  int particles = 0;  // particle quads
  int labels = 0;     // text labels and billboards in the scene
  int sceneDrawCalls() const { return drawCalls - uiDrawCalls - postDrawCalls; }
  void reset() { *this = {}; }
};

}  // namespace engine
