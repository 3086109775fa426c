#pragma once

namespace engine {

// Anything whose opacity a fade tween may drive (the UI's element group implements it).
// Opacity runs from 0 (invisible) to 1 (opaque).
class Fadeable {
 public:
  virtual ~Fadeable() = default;
  virtual float alpha() const = 0;
  virtual void setAlpha(float alpha) = 0;
};

}  // namespace engine
