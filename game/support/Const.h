#pragma once

namespace kelvora {

// Shared constant names that are not stored keys (those are all in StoredKeys).
struct Const {
  // The scene that holds one level run.
  static constexpr const char* SCENE_MAIN = "Main";
  static constexpr const char* SCENE_LOADING = "Loading";
};

}  // namespace kelvora
