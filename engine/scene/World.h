#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/MomentList.h"
#include "engine/scene/Template.h"

namespace engine {

class Runtime;
class SceneLoader;
struct WorldFrame;

// Progress of a scene load started in the background.
struct SceneLoadOperation {
  bool isDone = false;
  float progress = 0;
  std::string sceneName;
};

// Owns every object of the running game, the scenes, the template cache, and runs the
// component moments of the frame. Scene 0 is the persistent scene (objects kept across loads),
// scene 1 the loaded one ("Loading" or "Main").
class World {
 public:
  explicit World(Runtime& runtime);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* Current();
  Runtime& runtime() const { return _runtime; }
  uint64_t serial() const { return _serial; }

  // Creating and destroying.
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  GameObject* Instantiate(const Template& source, Transform* parent = nullptr);
  GameObject* Instantiate(const Template& source, const glm::vec3& position, const glm::quat& rotation,
                          Transform* parent = nullptr);
  // Clones a live object (or a prototype) with its reflected fields; references inside the
  // cloned tree point at the clones, references outside keep their targets.
  GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
  GameObject* Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                          Transform* parent = nullptr);
  // Destroys at the end of this frame; until then the object is still present and counted.
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  // Destroys at once, children included.
  void DestroyImmediate(GameObject* object);
  void DontDestroyOnLoad(GameObject* object);

  // Queries over the loaded and persistent scenes (never prototypes).
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  // Finds an active object by name, or by a path from a root ("Canvas/Home/Start").
  GameObject* Find(std::string_view path) const;
  GameObject* FindWithTag(std::string_view tag) const;
  const std::vector<GameObject*>& roots(int scene) const { return _roots[scene]; }

  // Templates.
  const Template* LoadTemplate(std::string_view name);
  // Builds a template from JSON text (tests, tools); `source` names it in error messages.
  const Template* AddTemplate(std::string_view name, std::string_view json, std::string_view source);

  // Scenes. Build positions come from assets/scenes/scenes.json ("Loading" 0, "Main" 1).
  void LoadScene(std::string_view name);
  void LoadScene(int buildIndex);
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex);
  const std::string& activeSceneName() const { return _activeScene; }
  int activeSceneBuildIndex() const;
  const std::vector<std::string>& buildScenes() const { return _buildScenes; }
  // Why a scene load failed (a scene file missing or unreadable, no scene at a build position);
  // empty while none has. A failure also asks the runtime to quit.
  const std::string& sceneLoadFailure() const { return _sceneLoadFailure; }
  // Builds a scene from JSON text at once (tests); replaces the loaded scene.
  bool LoadSceneFromJson(std::string_view name, std::string_view json);

  // Every live component in creation order (entries may be null after immediate destruction).
  const std::vector<Component*>& components() const { return _components; }
  size_t objectCount() const { return _objects.size(); }

  struct CloneMap;

 private:
  // The lifecycle's inside, for the scene's own classes only: objects, components and the
  // scene loader drive it; nothing outside engine/scene calls it.
  friend class SceneLoader;
  friend class GameObject;
  friend class Component;
  // The frame's calls, for the runtime and the physics sync only (engine/scene/WorldFrame.h).
  friend struct WorldFrame;
  // Frame moments, called by Runtime in the fixed order.
  void RunFixedUpdate();
  void RunStartAndUpdate();
  void RunLateUpdate();
  void RunEndOfFrame();  // deferred destruction, then pending scene loads
  void SendApplicationPause(bool paused);
  void SendApplicationQuit();
  void DestroyEverything();
  // Watched transforms (Transform::_watchers) that moved since their watcher last took them.
  std::vector<Ref<Transform>>& movedWatchedTransforms() { return _movedWatched; }
  void OnComponentAttached(Component* c, bool runLifecycle);
  void ActivateComponent(Component* c);    // Awake if needed, then OnEnable
  void DeactivateComponent(Component* c);  // OnDisable, routines stopped by the caller
  // The component may have become due for its moments (awoken, enabled, activated, started):
  // it joins the moment lists it belongs in.
  void ListForMoments(Component* c);
  bool lifecycleSuspended() const { return _suspendLifecycle > 0; }
  GameObject* prototypeRoot() const { return _prototypeRoot; }

  void Register(GameObject* go, Transform* parent);
  friend class Transform;
  void SetRoot(GameObject* go, bool isRoot);
  int RootIndex(const GameObject* go) const;
  void SetRootSiblingIndex(GameObject* go, int index);
  GameObject* CloneTree(const GameObject& src, Transform* parent, CloneMap& map);
  void DestroyNow(GameObject* object);
  void DestroyComponentNow(Component* c);
  void RunAwakeAndEnable(GameObject* root);
  void ApplyPendingSceneLoad();
  bool BuildScene(const std::string& name, const std::string& json, const std::string& source);
  std::string ScenePath(const std::string& name) const;
  void ReadBuildScenes();
  void FailSceneLoad(const std::string& why);
  std::string NoBuildScene(int buildIndex) const;

  Runtime& _runtime;
  uint64_t _serial;
  std::vector<std::unique_ptr<GameObject>> _objects;
  std::vector<GameObject*> _roots[2];
  std::vector<Component*> _components;
  bool _componentsHaveHoles = false;
  // Per-moment lists: what each frame moment walks instead of every component.
  uint64_t _nextOrder = 1;
  static constexpr size_t kMomentListRoom = 128;
  detail::MomentList _startList{kMomentStart};
  detail::MomentList _updateList{kMomentUpdate};
  detail::MomentList _lateUpdateList{kMomentLateUpdate};
  detail::MomentList _fixedUpdateList{kMomentFixedUpdate};
  void UnlistForMoments(Component* c);
  std::vector<Ref<Transform>> _movedWatched;
  // DestroyNow's lists, kept between calls.
  std::vector<GameObject*> _destroyOrder;
  std::vector<Ref<GameObject>> _destroyRefs;
  bool _destroyingNow = false;
  std::vector<Ref<GameObject>> _pendingObjectDestroy;
  std::vector<Ref<Component>> _pendingComponentDestroy;
  std::map<std::string, std::unique_ptr<Template>, std::less<>> _templates;
  GameObject* _prototypeRoot = nullptr;
  int _suspendLifecycle = 0;
  std::string _activeScene;
  std::vector<std::string> _buildScenes;
  std::string _sceneLoadFailure;
  struct PendingLoad;
  std::unique_ptr<PendingLoad> _pendingLoad;
};

template <class T>
void World::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
  for (Component* c : _components) {
    if (!c || c->_destroyed) continue;
    GameObject* go = c->gameObject();
    if (go->_scene < 0) continue;  // prototypes
    if (!includeInactive && !go->activeInHierarchy()) continue;
    if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  }
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
  for (Component* c : _components) {
    if (!c || c->_destroyed) continue;
    GameObject* go = c->gameObject();
    if (go->_scene < 0) continue;
    if (!includeInactive && !go->activeInHierarchy()) continue;
    if (auto* t = dynamic_cast<T*>(c)) return t;
  }
  return nullptr;
}

// Shorthands for game code: the current world's operations.
inline GameObject* Instantiate(const Template& t, Transform* parent = nullptr) {
  return World::Current()->Instantiate(t, parent);
}
inline GameObject* Instantiate(const Template& t, const glm::vec3& p, const glm::quat& r, Transform* parent = nullptr) {
  return World::Current()->Instantiate(t, p, r, parent);
}
inline void Destroy(GameObject* o) { World::Current()->Destroy(o); }
inline void Destroy(Component* c) { World::Current()->Destroy(c); }
inline void DestroyImmediate(GameObject* o) { World::Current()->DestroyImmediate(o); }
inline void DontDestroyOnLoad(GameObject* o) { World::Current()->DontDestroyOnLoad(o); }

}  // namespace engine
