/*
 * Owns the game objects of one world and takes their components from creation through waking,
 * starting and frame calls to destruction. _objects holds the objects and can be reordered;
 * _components lists components in attach order without owning them and gets null holes when some
 * die. A woken component goes to the start list and, once started, to the lists its moment bits
 * name. Destroy queues a request that RunEndOfFrame carries out. An object's _scene picks its root
 * list: 1 for ordinary objects, 0 for those moved by DontDestroyOnLoad, and -1 for dormant
 * prototypes, which have none.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <exception>
#include <future>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GuardedCall.h"
#include "engine/scene/detail/PendingLoad.h"
#include "engine/scene/detail/SceneLoader.h"

namespace engine {
namespace {
World* currentWorld = nullptr;
// Starts at 1 because a TemplateRef that has looked nothing up yet holds 0, which must not match a
// world.
uint64_t nextWorldSerial = 1;

// Children come before their parent: A with children B and C gives B, C, A. Walked backwards this
// is A, C, B, so parents come first but siblings run from last to first.
void CollectPostOrder(GameObject* go, std::vector<GameObject*>& out) {
  for (Transform* child : go->transform()->children()) CollectPostOrder(child->gameObject(), out);
  out.push_back(go);
}
}  // namespace

World::World(Runtime& runtime) : _runtime(runtime), _serial(nextWorldSerial++) {
  currentWorld = this;
  // Objects and components destroyed in one frame (coins collected, effects done) wait here for
  // the end of the frame; room up front keeps the first busy frame of a race from growing it.
  _pendingObjectDestroy.reserve(64);
  // A transform is on the moved list at most once: room for every collider of a level.
  _movedWatched.reserve(256);
  // The moment lists hold a level's updating components (racers, crossings, coins, effects,
  // animals); room for a race's worth up front so one that starts mid-race does not grow them.
  for (detail::MomentList* list : {&_startList, &_updateList, &_lateUpdateList, &_fixedUpdateList})
    list->Reserve(kMomentListRoom);
  ReadBuildScenes();
  SceneLoader::ReadLayers(_runtime.assetsDir());
  // Prototypes of templates live under one dormant root outside every scene.
  _prototypeRoot = new GameObject(*this, "[templates]");
  // Objects registered under this root take over its -1 and its inactive state, which keeps them
  // out of the root lists, Destroy, the tag search and waking.
  _prototypeRoot->_scene = -1;
  _prototypeRoot->_activeSelf = false;
  _prototypeRoot->_activeInHierarchy = false;
  _prototypeRoot->_index = _objects.size();
  _objects.emplace_back(_prototypeRoot);
}

World::~World() {
  // Runs before currentWorld is cleared, so an OnDestroy can still use World::Current().
  DestroyEverything();
  if (currentWorld == this) currentWorld = nullptr;
}

World* World::Current() { return currentWorld; }

// ---------------------------------------------------------------- creation

void World::Register(GameObject* go, Transform* parent) {
  go->_index = _objects.size();
  _objects.emplace_back(go);
  if (parent) {
    go->_scene = parent->gameObject()->_scene;
    parent->ClearFresh();  // a fresh transform's children are all fresh; a new one is not
    parent->_children.push_back(go->transform());
    go->transform()->_parent = parent;
    go->_activeInHierarchy = go->_activeSelf && parent->gameObject()->_activeInHierarchy;
  } else {
    go->_scene = 1;
    _roots[1].push_back(go);
  }
}

GameObject* World::CreateObject(std::string name, Transform* parent) {
  auto* go = new GameObject(*this, std::move(name));
  Register(go, parent);
  return go;
}

void World::SetRoot(GameObject* go, bool isRoot) {
  if (go->_scene < 0) return;
  auto& list = _roots[go->_scene];
  auto it = std::find(list.begin(), list.end(), go);
  if (isRoot && it == list.end()) list.push_back(go);
  if (!isRoot && it != list.end()) list.erase(it);
}

int World::RootIndex(const GameObject* go) const {
  if (go->_scene < 0) return 0;
  const auto& list = _roots[go->_scene];
  auto it = std::find(list.begin(), list.end(), go);
  return it == list.end() ? 0 : int(it - list.begin());
}

void World::SetRootSiblingIndex(GameObject* go, int index) {
  if (go->_scene < 0) return;
  auto& list = _roots[go->_scene];
  auto it = std::find(list.begin(), list.end(), go);
  if (it == list.end()) return;
  list.erase(it);
  index = std::clamp(index, 0, int(list.size()));
  list.insert(list.begin() + index, go);
}

void World::OnComponentAttached(Component* c, bool runLifecycle) {
  c->_order = _nextOrder++;
  _components.push_back(c);
  if (runLifecycle && c->gameObject()->activeInHierarchy()) ActivateComponent(c);
}

void World::ActivateComponent(Component* c) {
  GameObject* go = c->gameObject();
  if (c->_destroyed || !go->activeInHierarchy()) return;
  if (!c->_awoken) {
    // Set before the call, so an Awake that leads back here does not run twice. A disabled
    // component is still awoken; its OnEnable waits.
    c->_awoken = true;
    GuardedCall(c, "Awake", [c] { c->Awake(); });
  }
  if (c->_enabled && !c->_enabledCalled && go->activeInHierarchy() && !c->_destroyed) {
    c->_enabledCalled = true;
    GuardedCall(c, "OnEnable", [c] { c->OnEnable(); });
  }
  ListForMoments(c);
}

void World::ListForMoments(Component* c) {
  if (!c->_awoken || c->_order == 0 || !c->isActiveAndEnabled()) return;
  // An unstarted component waits in the start list, even with update bits set; RunStartAndUpdate
  // calls this again after Start to sort it by its bits.
  if (!c->_started) {
    if (c->_moments) _startList.Insert(c);
    return;
  }
  if (c->_moments & kMomentUpdate) _updateList.Insert(c);
  if (c->_moments & kMomentLateUpdate) _lateUpdateList.Insert(c);
  if (c->_moments & kMomentFixedUpdate) _fixedUpdateList.Insert(c);
}

void World::UnlistForMoments(Component* c) {
  if (!c->_listed) return;
  _startList.Erase(c);
  _updateList.Erase(c);
  _lateUpdateList.Erase(c);
  _fixedUpdateList.Erase(c);
}

void World::DeactivateComponent(Component* c) {
  // OnDisable answers an OnEnable that was sent: a component that had none gets none. The flag
  // drops before the callback, so a nested call cannot send it twice.
  if (!c->_enabledCalled) return;
  c->_enabledCalled = false;
  GuardedCall(c, "OnDisable", [c] { c->OnDisable(); });
}

void World::RunAwakeAndEnable(GameObject* root) {
  // Index loops: an Awake may add objects or components below this root.
  std::vector<GameObject*> order;
  CollectPostOrder(root, order);
  std::reverse(order.begin(), order.end());  // parents before children
  // An Awake can destroy objects further down the order; a Ref then yields null where a raw
  // pointer would dangle.
  std::vector<Ref<GameObject>> refs(order.begin(), order.end());
  for (auto& ref : refs) {
    GameObject* go = ref.get();
    if (!go || !go->activeInHierarchy()) continue;
    for (size_t i = 1; i < go->_components.size(); ++i) ActivateComponent(go->_components[i].get());
  }
}

// Links source objects, transforms and components to their copies by id slot, for redirecting
// references, and keeps the component pairs whose fields are still to be copied.
struct World::CloneMap {
  std::unordered_map<uint32_t, Object*> bySlot;
  std::vector<std::pair<const Component*, Component*>> components;
  Object* Find(const Object* o) const {
    if (!o) return nullptr;
    auto it = bySlot.find(o->id().slot);
    return it == bySlot.end() ? nullptr : it->second;
  }
};

namespace {
// Walks a field by its reflected type: lists and structs recurse down to single values. A plain
// type without a copy function leaves the destination as its constructor made it.
void CopyValue(const TypeInfo& type, void* dst, const void* src, const World::CloneMap& map) {
  switch (type.kind) {
    case FieldKind::List: {
      const size_t n = type.listSize(src);
      type.listResize(dst, n);
      for (size_t i = 0; i < n; ++i)
        CopyValue(*type.element, type.listAt(dst, i), type.listAt(const_cast<void*>(src), i), map);
      return;
    }
    case FieldKind::Struct:
      for (const FieldInfo& f : type.fields) CopyValue(*f.type, f.access(dst), f.access(const_cast<void*>(src)), map);
      return;
    case FieldKind::Ref: {
      Object* target = type.refGet(src);
      // A reference into the cloned tree is redirected: if the source points to its own child, the
      // copy points to its copied child. One that leads outside keeps its target, so copies share
      // it.
      if (Object* mapped = map.Find(target)) {
        type.refSet(dst, detail::GameObjectOf(mapped));
        return;
      }
      type.copy(dst, src);
      return;
    }
    default:
      if (type.copy) type.copy(dst, src);
  }
}
}  // namespace

GameObject* World::CloneTree(const GameObject& src, Transform* parent, CloneMap& map) {
  auto* go = new GameObject(*this, src._name);
  go->_tag = src._tag;
  go->_layer = src._layer;
  go->_activeSelf = src._activeSelf;
  // Register overwrites this when there is a parent; a parentless copy stays inactive until
  // Instantiate works out the flags.
  go->_activeInHierarchy = false;
  Register(go, parent);
  Transform* t = go->transform();
  t->_localPosition = src._transform->_localPosition;
  t->_localRotation = src._transform->_localRotation;
  t->_localScale = src._transform->_localScale;
  t->MarkDirty();
  map.bySlot[src.id().slot] = go;
  map.bySlot[src._transform->id().slot] = t;
  for (size_t i = 1; i < src._components.size(); ++i) {
    const Component* sc = src._components[i].get();
    // Skipped components get no map entry, so a reference to one is copied unchanged.
    if (sc->_destroyed || !sc->_type || !sc->_type->create) continue;
    auto dc = sc->_type->create();
    Component* raw = dc.get();
    raw->_enabled = sc->_enabled;
    go->AttachComponent(std::move(dc), sc->_type);
    map.bySlot[sc->id().slot] = raw;
    map.components.emplace_back(sc, raw);
  }
  for (Transform* child : src._transform->children()) CloneTree(*child->gameObject(), t, map);
  return go;
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent) {
  // A counter, not a flag, because the overload that places the copy suspends around this one;
  // waking is then left to the outermost call.
  ++_suspendLifecycle;
  CloneMap map;
  GameObject* go = CloneTree(original, parent, map);
  // A second pass over the finished tree, since a field may refer to an object that was cloned
  // after its holder.
  for (auto& [src, dst] : map.components)
    for (const FieldInfo& f : src->_type->fields)
      CopyValue(*f.type, f.access(dst), f.access(const_cast<Component*>(src)), map);
  --_suspendLifecycle;
  // Activity follows the new place in the hierarchy.
  std::vector<GameObject*> all;
  CollectPostOrder(go, all);
  // Backwards, so that a parent's flag is settled before its children read it. An active object
  // under an inactive parent stays inactive, as does a whole tree with _scene -1.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    GameObject* o = *it;
    const Transform* p = o->transform()->parent();
    o->_activeInHierarchy = o->_activeSelf && o->_scene >= 0 && (!p || p->gameObject()->_activeInHierarchy);
  }
  if (!lifecycleSuspended()) RunAwakeAndEnable(go);
  return go;
}

GameObject* World::Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                               Transform* parent) {
  // Place before waking, so Awake and OnEnable see the final pose.
  ++_suspendLifecycle;
  GameObject* go = Instantiate(original, parent);
  go->transform()->setPosition(position);
  go->transform()->setRotation(rotation);
  --_suspendLifecycle;
  if (!lifecycleSuspended()) RunAwakeAndEnable(go);
  return go;
}

GameObject* World::Instantiate(const Template& source, Transform* parent) {
  GameObject* go = Instantiate(*source.prototype(), parent);
  go->_template = &source;
  return go;
}

GameObject* World::Instantiate(const Template& source, const glm::vec3& position, const glm::quat& rotation,
                               Transform* parent) {
  GameObject* go = Instantiate(*source.prototype(), position, rotation, parent);
  go->_template = &source;
  return go;
}

// ---------------------------------------------------------------- destruction

void World::Destroy(GameObject* object) {
  if (!object || object->_destroyPending || object->_scene < 0) return;
  object->_destroyPending = true;
  _pendingObjectDestroy.emplace_back(object);
}

void World::Destroy(Component* component) {
  if (!component || component->_destroying) return;
  if (component == component->gameObject()->transform()) {
    Log::Error("a Transform cannot be destroyed; destroy its object instead");
    return;
  }
  component->_destroying = true;
  _pendingComponentDestroy.emplace_back(component);
}

void World::DestroyImmediate(GameObject* object) {
  if (object) DestroyNow(object);
}

void World::DestroyNow(GameObject* object) {
  // The outermost destroy works in lists the world keeps, so a pooled coin or effect destroyed
  // mid-race costs no allocation; one that an OnDestroy starts gets lists of its own.
  std::vector<GameObject*> ownOrder;
  std::vector<Ref<GameObject>> ownRefs;
  // True for the first DestroyNow on the stack. A nested one cannot share its lists, because the
  // outer loop is still iterating over them.
  const bool outer = !_destroyingNow;
  std::vector<GameObject*>& order = outer ? _destroyOrder : ownOrder;
  std::vector<Ref<GameObject>>& refs = outer ? _destroyRefs : ownRefs;
  // Resets the shared state on every way out, the early return included; a _destroyingNow left
  // true would make later calls count as nested.
  struct Done {
    World& world;
    bool outer;
    ~Done() {
      if (!outer) return;
      world._destroyOrder.clear();
      world._destroyRefs.clear();
      world._destroyingNow = false;
    }
  } done{*this, outer};
  _destroyingNow = true;
  order.clear();
  CollectPostOrder(object, order);
  refs.assign(order.begin(), order.end());
  // Callbacks first, while the whole tree is still in place.
  for (auto& ref : refs) {
    GameObject* go = ref.get();
    if (!go) continue;
    for (size_t i = 1; i < go->_components.size(); ++i) {
      Component* c = go->_components[i].get();
      if (c->_destroyed) continue;
      // The order is OnDisable, routines stopped, mark, OnDestroy. With the mark already set, a
      // destroy started inside OnDestroy skips this component instead of calling it again. One
      // that was not awoken gets no OnDestroy.
      DeactivateComponent(c);
      _runtime.routines().StopAllOf(c);
      c->_destroyed = true;
      if (c->_awoken) GuardedCall(c, "OnDestroy", [c] { c->OnDestroy(); });
    }
  }
  GameObject* root = Ref<GameObject>(object).get();
  if (!root) return;  // an OnDestroy destroyed it already
  if (Transform* p = root->transform()->parent()) {
    auto& siblings = p->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), root->transform()), siblings.end());
  } else if (root->_scene >= 0) {
    auto& list = _roots[root->_scene];
    list.erase(std::remove(list.begin(), list.end(), root), list.end());
  }
  // Collected afresh, because the callbacks may have added, moved or destroyed children and left
  // the first list out of date.
  order.clear();
  CollectPostOrder(root, order);
  // Mark every component of the tree (one added by an OnDestroy too); only marked components
  // of dying objects are still listed, so one pass clears them instead of a search for each.
  for (GameObject* go : order)
    for (auto& c : go->_components) {
      c->_destroyed = true;
      UnlistForMoments(c.get());
    }
  // Holes instead of erasing keep the indices steady for a loop over _components further up the
  // stack; RunEndOfFrame closes them.
  for (Component*& c : _components)
    if (c && c->_destroyed) {
      c = nullptr;
      _componentsHaveHoles = true;
    }
  for (GameObject* go : order) {
    // Swap with the last and pop, in constant time: of 5 objects, destroying index 1 moves the one
    // at index 4 into slot 1 and gives it that index. For the last object the swap changes
    // nothing.
    const size_t index = go->_index;
    std::swap(_objects[index], _objects.back());
    _objects[index]->_index = index;
    _objects.pop_back();  // deletes go
  }
}

void World::DestroyComponentNow(Component* c) {
  if (c->_destroyed) return;
  GameObject* go = c->gameObject();
  DeactivateComponent(c);
  _runtime.routines().StopAllOf(c);
  c->_destroyed = true;
  if (c->_awoken) GuardedCall(c, "OnDestroy", [c] { c->OnDestroy(); });
  UnlistForMoments(c);
  auto it = std::find(_components.begin(), _components.end(), c);
  if (it != _components.end()) {
    *it = nullptr;
    _componentsHaveHoles = true;
  }
  auto& list = go->_components;
  list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }), list.end());
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (!object || object->_scene < 0) return;
  GameObject* root = object->transform()->root()->gameObject();
  if (root->_scene == 0) return;
  // Before _scene changes, as SetRoot finds the list through it; later it would look in list 0 and
  // leave the old entry behind.
  SetRoot(root, false);
  std::vector<GameObject*> all;
  CollectPostOrder(root, all);
  for (GameObject* go : all) go->_scene = 0;
  _roots[0].push_back(root);
}

void World::DestroyEverything() {
  // Kept objects go last, and the loop runs until the list is empty, since an OnDestroy may create
  // new roots.
  for (int scene : {1, 0}) {
    while (!_roots[scene].empty()) DestroyNow(_roots[scene].back());
  }
  // After the instances, which hold plain pointers to their templates.
  _templates.clear();
  if (_prototypeRoot) {
    DestroyNow(_prototypeRoot);
    _prototypeRoot = nullptr;
  }
  _objects.clear();
  _components.clear();
  _startList.Clear();
  _updateList.Clear();
  _lateUpdateList.Clear();
  _fixedUpdateList.Clear();
}

// ---------------------------------------------------------------- queries

GameObject* World::Find(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (int scene : {1, 0}) {
    for (GameObject* root : _roots[scene]) {
      if (root->name() != rootName) continue;
      GameObject* go = root;
      if (slash != std::string_view::npos) {
        Transform* t = root->transform()->Find(path.substr(slash + 1));
        go = t ? t->gameObject() : nullptr;
      }
      // An inactive match or a missing child sends the search on to the next root of that name:
      // with two roots called Car, Car/Body can be found under the second.
      if (go && go->activeInHierarchy()) return go;
    }
  }
  return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  // Follows _objects, whose order changes when DestroyNow swaps, so among several objects with the
  // tag the result need not be the oldest.
  for (const auto& o : _objects)
    if (o->_scene >= 0 && o->activeInHierarchy() && o->tag() == tag) return o.get();
  return nullptr;
}

// ---------------------------------------------------------------- frame moments

// Each moment walks its own list, in attach order; a component is checked again when its turn
// comes, since an earlier one may have disabled or destroyed it.
namespace {
bool Due(const Component* c) { return c->isActiveAndEnabled(); }
}  // namespace

void World::RunFixedUpdate() {
  _fixedUpdateList.Walk(
      UINT64_MAX,
      [](Component* c) {
        if (c->_started && Due(c)) GuardedCall(c, "FixedUpdate", [c] { c->FixedUpdate(); });
      },
      Due);
}

// With _nextOrder at 12, a component attached by a Start takes order 12 and waits for the next
// call.
void World::RunStartAndUpdate() {
  // Components attached from here on start next frame.
  _startList.Walk(
      _nextOrder,
      [this](Component* c) {
        if (!c->_started && c->_awoken && Due(c)) {
          // Set before the call so that ListForMoments takes the update branch, also if Start
          // itself triggers it.
          c->_started = true;
          GuardedCall(c, "Start", [c] { c->Start(); });
          // Runs before the update walk below, so a component gets Start and its first Update in
          // the same frame, unless Start turned it off.
          ListForMoments(c);
        }
      },
      [](const Component* c) { return !c->_started && Due(c); });
  _updateList.Walk(
      UINT64_MAX,
      [](Component* c) {
        if (c->_started && Due(c)) GuardedCall(c, "Update", [c] { c->Update(); });
      },
      Due);
}

void World::RunLateUpdate() {
  _lateUpdateList.Walk(
      UINT64_MAX,
      [](Component* c) {
        if (c->_started && Due(c)) GuardedCall(c, "LateUpdate", [c] { c->LateUpdate(); });
      },
      Due);
}

void World::RunEndOfFrame() {
  // Destruction requested during destruction is carried out in the same pass.
  for (size_t i = 0; i < _pendingComponentDestroy.size(); ++i)
    if (Component* c = _pendingComponentDestroy[i].get()) DestroyComponentNow(c);
  _pendingComponentDestroy.clear();
  for (size_t i = 0; i < _pendingObjectDestroy.size(); ++i)
    if (GameObject* go = _pendingObjectDestroy[i].get()) DestroyNow(go);
  _pendingObjectDestroy.clear();
  ApplyPendingSceneLoad();
  if (_componentsHaveHoles) {
    _components.erase(std::remove(_components.begin(), _components.end(), nullptr), _components.end());
    _componentsHaveHoles = false;
  }
}

void World::SendApplicationPause(bool paused) {
  // The count is fixed up front: components attached by a callback get no message, and destroyed
  // ones leave null, so indices hold.
  const size_t n = _components.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = _components[i];
    if (c && c->_awoken && c->isActiveAndEnabled())
      GuardedCall(c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
  }
}

void World::SendApplicationQuit() {
  const size_t n = _components.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = _components[i];
    if (c && c->_awoken && c->isActiveAndEnabled())
      GuardedCall(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
  }
}

}  // namespace engine
