#pragma once

namespace engine {

// The GL state of things lying flat on the ground (blob shadows, trail furrows) for as long as
// it lives: blended over what is there, no depth written and no faces culled, with a polygon
// offset toward the camera so they win against the ground they lie on without being lifted
// off it. Gives back the state the queues expect (blending off, depth writes and culling on).
class GroundDecalState {
 public:
  GroundDecalState();
  ~GroundDecalState();
  GroundDecalState(const GroundDecalState&) = delete;
  GroundDecalState& operator=(const GroundDecalState&) = delete;
};

}  // namespace engine
