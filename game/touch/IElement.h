#pragma once

namespace kelvora {

// Something in the scene a finger can press (see HandleInput).
class IElement {
 public:
  virtual ~IElement() = default;
  virtual void Press() = 0;
};

}  // namespace kelvora
