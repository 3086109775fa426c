#pragma once
#include <memory>

namespace kelvora {

// A plain object created on first use and kept for the life of the application. For state that
// is not a scene component; managers that live on scene objects use SceneSingleton instead.
template <class T>
class Singleton {
 public:
  static T& Instance() {
    if (!instance) instance = std::make_unique<T>();
    return *instance;
  }

  // Replaces the instance with a freshly constructed one (references to the old one dangle).
  static void ResetKey() { instance = std::make_unique<T>(); }

 private:
  static inline std::unique_ptr<T> instance;
};

}  // namespace kelvora
