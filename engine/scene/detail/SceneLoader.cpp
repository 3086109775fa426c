/*
 * Turns the JSON of scenes and templates into objects of a World, and reads the scene build list
 * and the layer names. Work comes in two stages: parsing yields a document without touching the
 * World, so it can run on a worker, and building walks that document on the main thread. During a
 * build, the object builder recurses through children and writes component fields through their
 * reflected types, while references to other objects are queued in a shared context and resolved
 * once the whole tree stands. The component lifecycle stays suspended until then; a scene is woken
 * afterwards, a prototype is not. A bad value is logged with its place in the file and the build
 * goes on.
 */
#include "engine/scene/detail/SceneLoader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/CappedFile.h"
#include "engine/core/Log.h"
#include "engine/core/SafeJson.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"

namespace engine {

using json = nlohmann::json;

// The parsed form handed from the parsing stage to the building stage. A null pointer to it means
// the text could not be read or parsed, which BuildScene takes as failure.
struct SceneLoader::Document {
  json root;
};

namespace {

// Scenes, templates, maps and registries: no more than their parser takes. A file that is there
// but refused (a link, a pipe, too large) is named in the log even where a missing one is not.
CappedFile::Status ReadFile(const std::string& path, std::string& out, std::string& error) {
  const CappedFile::Status status = CappedFile::Read(path, SafeJson::Limits{}.maxBytes, out, error);
  if (status == CappedFile::Status::Refused) Log::Error(error);
  return status;
}
// Drops the error text, so a missing file is silent here and the caller decides: ReadLayers keeps
// its defaults, ParseSceneFile reports it.
bool ReadFile(const std::string& path, std::string& out) {
  std::string error;
  return ReadFile(path, out, error) == CappedFile::Status::Read;
}

// Returns null when the text does not parse. Warnings are logged even for a text that is accepted.
std::shared_ptr<SceneLoader::Document> Parse(const std::string& text, const std::string& source) {
  auto doc = std::make_shared<SceneLoader::Document>();
  SafeJson::Result r = SafeJson::Parse(text, doc->root);
  for (const std::string& w : r.warnings) Log::Error(source + ": " + w);
  ENGINE_CHECK_DATA_OR_RETURN(r.ok, source + ": " + r.error, nullptr);
  return doc;
}

// Numbers of a file go into int and float fields; one beyond them is an error, not a wrap.
bool ToInt(const json& v, int& out) {
  // The unsigned case must come first, because nlohmann's is_number_integer is also true for
  // unsigned numbers: 18446744073709551615 read as int64_t would become -1 and pass the range test
  // below. A number written as 3.0 is a float to the parser and is refused.
  if (v.is_number_unsigned()) {
    if (v.get<uint64_t>() > uint64_t(std::numeric_limits<int>::max())) return false;
  } else if (v.is_number_integer()) {
    const int64_t value = v.get<int64_t>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return false;
  } else {
    return false;
  }
  out = int(v.get<int64_t>());
  return true;
}

bool ToFloat(const json& v, float& out) {
  if (!v.is_number()) return false;
  // The range is tested as a double, before narrowing: 1e39 is finite here but above the largest
  // float (about 3.4e38), so it is refused and out keeps its value.
  const double value = v.get<double>();
  if (!std::isfinite(value) || std::fabs(value) > double(std::numeric_limits<float>::max())) return false;
  out = float(value);
  return true;
}

// Names of templates and scenes become file paths: keep them inside the assets folder.
bool SafeAssetName(const std::string& name) {
  // Two dots in a row are refused anywhere, so "a..b" fails too. A slash inside is allowed:
  // "ui/Button" names a file in a subfolder.
  if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) return false;
  // The parameter is unsigned char because std::isalnum is undefined for negative values, which
  // bytes above 127 can be as plain char.
  return std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '-' || c == '/' || c == ' ' || c == '.';
  });
}

// An object reference read from the file but not yet looked up, since its target may be listed
// later. The field is a raw address inside a component, so that storage must stay in place until
// ResolveRefs runs; base is a Ref so that an object gone by then can be noticed.
struct PendingRef {
  Ref<GameObject> base;
  void* field;
  const TypeInfo* type;
  std::string path;
  std::string where;
};

// State of one file's build. A template met on the way is built with a context of its own, so its
// references resolve among its own objects and its errors name its own file.
struct BuildContext {
  World& world;
  std::string source;
  std::vector<PendingRef> refs;
  std::vector<Ref<GameObject>> roots;  // what "/" paths start from
  void Error(const std::string& where, const std::string& what) const {
    Log::Error(source + ": " + where + ": " + what);
  }
};

// Names of the templates being built right now, outermost first. BuildPrototype pushes and pops
// them to notice a template nested in itself.
std::vector<std::string>& LoadingTemplates() {
  static std::vector<std::string> stack;
  return stack;
}

// The length must match exactly. Elements are written as they are read, so a bad third element
// leaves the first two already in out; callers that need all or nothing pass a scratch vector.
bool ReadFloats(const json& v, float* out, size_t n) {
  if (!v.is_array() || v.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (!ToFloat(v[i], out[i])) return false;
  return true;
}

bool ReadColor(const json& v, Color& c) {
  if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    // Alpha starts at 1, so a list of three numbers gives an opaque color. Numbers are taken as
    // they are, with no clamping.
    float f[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < v.size(); ++i)
      if (!ToFloat(v[i], f[i])) return false;
    c = {f[0], f[1], f[2], f[3]};
    return true;
  }
  if (v.is_string()) {
    std::string s = v.get<std::string>();
    if (!s.empty() && s[0] == '#') s.erase(0, 1);
    if (s.size() != 6 && s.size() != 8) return false;
    // std::stoi throws on text without digits and stops quietly at the first bad character, so the
    // digits are checked beforehand.
    if (!std::all_of(s.begin(), s.end(), [](unsigned char ch) { return std::isxdigit(ch); })) return false;
    // Takes two hex digits from position i to 0..1: "#ff8000" loses its '#' and gives 255/255,
    // 128/255 and 0/255, about (1, 0.502, 0), with alpha 1 because there is no fourth pair.
    auto byte = [&](size_t i) { return float(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f; };
    c = {byte(0), byte(2), byte(4), s.size() == 8 ? byte(6) : 1.0f};
    return true;
  }
  return false;
}

std::string Describe(const json& v) { return SafeJson::Describe(v); }

// `secret`: the field is marked secret (a key): its value never goes into a message.
void SetValue(BuildContext& ctx, const TypeInfo& type, void* ptr, const json& v, GameObject* go,
              const std::string& where, bool secret = false) {
  auto shown = [&] { return secret ? std::string("a secret value (not shown)") : Describe(v); };
  auto bad = [&](const char* expected) { ctx.Error(where, std::string("expected ") + expected + ", got " + shown()); };
  // The kind alone decides what ptr is cast to, so type and ptr must belong to the same field. A
  // number, bool or text of the wrong kind leaves the field as it was, which on a template
  // instance is the template's value.
  switch (type.kind) {
    case FieldKind::Bool:
      if (v.is_boolean())
        *static_cast<bool*>(ptr) = v.get<bool>();
      else
        bad("true or false");
      return;
    case FieldKind::Int:
      if (!ToInt(v, *static_cast<int*>(ptr))) bad("an integer that fits 32 bits");
      return;
    case FieldKind::Int64:
      // Unsigned numbers count as integers too, so those above INT64_MAX are excluded here;
      // 9223372036854775808 would otherwise turn negative.
      if (v.is_number_integer() && !(v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(INT64_MAX)))
        *static_cast<int64_t*>(ptr) = v.get<int64_t>();
      else
        bad("an integer that fits 64 bits");
      return;
    case FieldKind::Float:
      if (!ToFloat(v, *static_cast<float*>(ptr))) bad("a number within float range");
      return;
    case FieldKind::String:
      if (v.is_string())
        *static_cast<std::string*>(ptr) = v.get<std::string>();
      else
        bad("a text");
      return;
    case FieldKind::Vec2:
      if (!ReadFloats(v, &(*static_cast<glm::vec2*>(ptr))[0], 2)) bad("[x, y]");
      return;
    case FieldKind::Vec3:
      if (!ReadFloats(v, &(*static_cast<glm::vec3*>(ptr))[0], 3)) bad("[x, y, z]");
      return;
    case FieldKind::Vec4:
      if (!ReadFloats(v, &(*static_cast<glm::vec4*>(ptr))[0], 4)) bad("[x, y, z, w]");
      return;
    case FieldKind::Color:
      if (!ReadColor(v, *static_cast<Color*>(ptr))) bad("[r, g, b, a] or \"#rrggbb\"");
      return;
    case FieldKind::Rotation: {
      // Read into a local first, so a half-read list never reaches the stored rotation.
      glm::vec3 e;
      if (ReadFloats(v, &e[0], 3))
        *static_cast<glm::quat*>(ptr) = EulerToQuat(e);
      else
        bad("Euler degrees [x, y, z]");
      return;
    }
    case FieldKind::Enum: {
      if (v.is_number_integer()) {
        int value = -1;
        // With three names, values 0 to 2 pass. A type without names has nothing to check against,
        // so it takes whatever fits an int.
        if (!ToInt(v, value) || (!type.enumNames.empty() && (value < 0 || value >= int(type.enumNames.size()))))
          ctx.Error(where, "no member with value " + shown());
        else
          type.enumSet(ptr, value);
        return;
      }
      if (v.is_string()) {
        const std::string name = v.get<std::string>();
        for (size_t i = 0; i < type.enumNames.size(); ++i) {
          const std::string& n = type.enumNames[i];
          // Case is ignored, and the position in enumNames is the value stored: "red" matches a
          // "Red" at index 2 and stores 2. This holds only for enums numbered from 0 without gaps.
          if (n.size() == name.size() && std::equal(n.begin(), n.end(), name.begin(), [](char a, char b) {
                return std::tolower(a) == std::tolower(b);
              })) {
            type.enumSet(ptr, int(i));
            return;
          }
        }
        ctx.Error(where, "unknown member '" + name + "'");
        return;
      }
      bad("a member name or value");
      return;
    }
    case FieldKind::List: {
      if (!v.is_array()) return bad("a list");
      // The file's list sets the length, so a shorter list on a template instance drops the
      // template's extra elements. Resizing comes before the elements are written because a queued
      // reference keeps its element's address.
      type.listResize(ptr, v.size());
      for (size_t i = 0; i < v.size(); ++i)
        SetValue(ctx, *type.element, type.listAt(ptr, i), v[i], go, where + "[" + std::to_string(i) + "]", secret);
      return;
    }
    case FieldKind::Struct: {
      if (!v.is_object()) return bad("an object");
      // Only the keys present are written; the other members keep their values.
      for (auto it = v.begin(); it != v.end(); ++it) {
        const FieldInfo* f = type.FindField(it.key());
        if (!f) {
          ctx.Error(where + "." + it.key(), "unknown field");
          continue;
        }
        // Secrecy passes downwards: once a struct is marked secret, the fields inside it are
        // treated as secret too.
        SetValue(ctx, *f->type, f->access(ptr), it.value(), go, where + "." + it.key(), secret || f->secret);
      }
      return;
    }
    case FieldKind::Ref:
      if (v.is_null()) {
        type.refSet(ptr, nullptr);
        return;
      }
      if (!v.is_string()) return bad("an object path");
      // A path is only queued, with the owning object as the start for relative paths. Null needs
      // no lookup and is applied at once above.
      ctx.refs.push_back({go, ptr, &type, v.get<std::string>(), where});
      return;
    case FieldKind::TemplateRef: {
      if (v.is_null()) {
        *static_cast<TemplateRef*>(ptr) = TemplateRef();
        return;
      }
      if (!v.is_string()) return bad("a template name");
      const std::string name = v.get<std::string>();
      const std::string path = SceneLoader::TemplatePath(ctx.world.runtime().assetsDir(), name);
      // This only looks for the file and does not load the template. The name is tested first, so
      // a refused name never reaches the file system. After an error the name is stored all the
      // same.
      if (!SafeAssetName(name) || !std::filesystem::exists(path))
        ctx.Error(where, "unknown template '" + name + "' (no " + path + ")");
      *static_cast<TemplateRef*>(ptr) = TemplateRef(name);
      return;
    }
    case FieldKind::Component: return;
  }
}

GameObject* BuildObject(BuildContext& ctx, const json& j, Transform* parent, const std::string& where);

void ApplyComponents(BuildContext& ctx, const json& list, GameObject* go, const std::string& where) {
  if (!list.is_array()) {
    ctx.Error(where + ".components", "expected a list");
    return;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const json& cj = list[i];
    const std::string at = where + ".components[" + std::to_string(i) + "]";
    if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
      ctx.Error(at, "a component needs a \"type\"");
      continue;
    }
    const std::string typeName = cj["type"].get<std::string>();
    const TypeInfo* info = TypeRegistry::FindByName(typeName);
    // Transform is refused because an object already has one, set through the position, rotation
    // and scale keys. A type without a create function cannot be added.
    if (!info || !info->create || typeName == "Transform") {
      ctx.Error(at, "unknown component '" + typeName + "'");
      continue;
    }
    // On a template instance, a listed component that the template already has is tuned in
    // place rather than added twice.
    Component* c = nullptr;
    if (cj.contains("override") && !cj["override"].is_boolean()) ctx.Error(at + ".override", "expected true or false");
    const bool override = cj.contains("override") && cj["override"].is_boolean() && cj["override"].get<bool>();
    // Takes the first component of exactly this type. On a template instance two entries of one
    // type therefore both tune the same component, while on a plain object they add two unless
    // "override" is true. With no match, the component is added even under "override".
    if (go->sourceTemplate() || override)
      for (auto& existing : go->components())
        if (existing->typeInfo() == info) {
          c = existing.get();
          break;
        }
    if (!c) c = go->AddComponent(*info);
    // nlohmann::json keeps object keys sorted, so fields are set in alphabetical order, not in the
    // order of the file.
    for (auto it = cj.begin(); it != cj.end(); ++it) {
      const std::string& key = it.key();
      if (key == "type" || key == "override") continue;
      if (key == "enabled") {
        if (it->is_boolean())
          c->setEnabled(it->get<bool>());
        else
          ctx.Error(at + ".enabled", "expected true or false");
        continue;
      }
      const FieldInfo* f = info->FindField(key);
      if (!f) {
        ctx.Error(at + "." + key, "unknown field of " + typeName);
        continue;
      }
      SetValue(ctx, *f->type, f->access(c), it.value(), go, typeName + "." + key + " (" + at + ")", f->secret);
    }
  }
}

GameObject* BuildObject(BuildContext& ctx, const json& j, Transform* parent, const std::string& where) {
  if (!j.is_object()) {
    ctx.Error(where, "expected an object");
    return nullptr;
  }
  GameObject* go = nullptr;
  if (j.contains("template")) {
    const std::string name = j["template"].is_string() ? j["template"].get<std::string>() : "";
    // May read and build another template file in the middle of this one, which is why the
    // suspension of the lifecycle is a counter and not a flag.
    const Template* t = name.empty() ? nullptr : ctx.world.LoadTemplate(name);
    if (t) {
      go = ctx.world.Instantiate(*t, parent);
    } else {
      ctx.Error(where + ".template", "unknown template '" + name + "'");
      // A plain object takes the missing template's place, so the rest of the entry, its children
      // included, is still built and checked.
      go = ctx.world.CreateObject(name.empty() ? "GameObject" : name, parent);
    }
  } else {
    go = ctx.world.CreateObject("GameObject", parent);
  }
  if (j.contains("name")) {
    if (j["name"].is_string())
      go->setName(j["name"].get<std::string>());
    else
      ctx.Error(where + ".name", "expected a text");
  }
  // Made after the name is set, so messages show the final name: a child "Start" under
  // "Canvas/Home" reports as "Canvas/Home/Start". At the top level there is no prefix.
  const std::string here = where.empty() ? go->name() : where + "/" + go->name();
  if (j.contains("tag")) {
    if (j["tag"].is_string())
      go->setTag(j["tag"].get<std::string>());
    else
      ctx.Error(here + ".tag", "expected a text");
  }
  if (j.contains("layer")) {
    const json& l = j["layer"];
    // -1 stands for no layer, so one range test covers a value of the wrong type, a number too
    // large for int and a number such as 32, just past the last layer.
    int layer = -1;
    if (l.is_string())
      layer = Layers::NameToLayer(l.get<std::string>());
    else if (!ToInt(l, layer))
      layer = -1;
    if (layer < 0 || layer > 31)
      ctx.Error(here + ".layer", "unknown layer " + Describe(l));
    else
      go->setLayer(layer);
  }
  Transform* t = go->transform();
  // Scratch for the three vectors below; the transform is set only after all three numbers were
  // read.
  glm::vec3 v;
  if (j.contains("position")) {
    if (ReadFloats(j["position"], &v[0], 3))
      t->setLocalPosition(v);
    else
      ctx.Error(here + ".position", "expected [x, y, z]");
  }
  if (j.contains("rotation")) {
    if (ReadFloats(j["rotation"], &v[0], 3))
      t->setLocalEulerAngles(v);
    else
      ctx.Error(here + ".rotation", "expected Euler degrees [x, y, z]");
  }
  if (j.contains("scale")) {
    float uniform = 0;
    // A single number scales evenly: 2 gives (2, 2, 2).
    if (ToFloat(j["scale"], uniform))
      t->setLocalScale(glm::vec3(uniform));
    else if (ReadFloats(j["scale"], &v[0], 3))
      t->setLocalScale(v);
    else
      ctx.Error(here + ".scale", "expected [x, y, z] or a number");
  }
  if (j.contains("components")) ApplyComponents(ctx, j["components"], go, here);
  if (j.contains("children")) {
    // Children are added to those a template instance already brought along; they are not matched
    // by name.
    const json& children = j["children"];
    if (!children.is_array())
      ctx.Error(here + ".children", "expected a list");
    else
      for (const json& child : children) BuildObject(ctx, child, t, here);
  }
  // Without this key a template instance keeps the active state it came with.
  if (j.contains("active")) {
    if (j["active"].is_boolean())
      go->SetActive(j["active"].get<bool>());
    else
      ctx.Error(here + ".active", "expected true or false");
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    // A new key has to be added here as well as read above, or it is reported as unknown although
    // it works. "comment" is listed but not read, so files can carry notes.
    static const char* known[] = {"name",       "tag",      "layer",  "position", "rotation", "scale",
                                  "components", "children", "active", "template", "comment"};
    if (std::none_of(std::begin(known), std::end(known), [&](const char* k) { return it.key() == k; }))
      ctx.Error(here + "." + it.key(), "unknown key");
  }
  return go;
}

// Runs after the whole tree is built, so the order of objects in the file does not matter. Paths
// starting with '/' search only the roots this file built, not objects of the persistent scene;
// others start at the object owning the field.
void ResolveRefs(BuildContext& ctx) {
  for (const PendingRef& r : ctx.refs) {
    GameObject* base = r.base.get();
    // The owner was destroyed during the build, so the field's address may no longer be valid and
    // must not be written.
    if (!base) continue;
    GameObject* target = nullptr;
    if (!r.path.empty() && r.path[0] == '/') {
      // From the roots of what this file built: "/Player/Body".
      std::string_view rest = std::string_view(r.path).substr(1);
      const size_t slash = rest.find('/');
      // For "/Player/Body" rest is "Player/Body", the slash is at 6, the root name is "Player" and
      // Find gets "Body". If several roots share the name, the search goes on until one of them
      // has the path.
      const std::string_view rootName = rest.substr(0, slash);
      for (auto& root : ctx.roots) {
        if (!root || root->name() != rootName) continue;
        Transform* t =
            slash == std::string_view::npos ? root->transform() : root->transform()->Find(rest.substr(slash + 1));
        if (t) {
          target = t->gameObject();
          break;
        }
      }
    } else {
      Transform* t = base->transform()->Find(r.path);
      target = t ? t->gameObject() : nullptr;
    }
    if (!target) {
      ctx.Error(r.where, "no object at path '" + r.path + "'");
      continue;
    }
    if (!r.type->refSet(r.field, target))
      ctx.Error(r.where, "object at '" + r.path + "' has no component of the referenced type");
  }
  ctx.refs.clear();
}

}  // namespace

// The position in the returned list is the build index, so a skipped entry moves the later ones
// down: ["Loading", 5, "Main"] puts Main at 1. A missing or malformed file gives the fallback, but
// an empty list is returned empty, and then no build index is valid.
std::vector<std::string> SceneLoader::ReadBuildScenes(const std::string& assetsDir) {
  const std::string path = assetsDir + "/scenes/scenes.json";
  std::vector<std::string> fallback = {"Loading", "Main"};
  std::string text;
  if (!ReadFile(path, text)) return fallback;
  auto doc = Parse(text, path);
  ENGINE_CHECK_DATA_OR_RETURN(doc && doc->root.contains("build") && doc->root["build"].is_array(),
                              path + ": build: expected a list of scene names; using Loading, Main", fallback);
  std::vector<std::string> names;
  for (const json& n : doc->root["build"]) {
    if (n.is_string() && SafeAssetName(n.get<std::string>()))
      names.push_back(n.get<std::string>());
    else
      Log::Error(path + ": build: " + Describe(n) + " is not a scene name; skipped");
  }
  if (names.empty()) Log::Error(path + ": build: the list holds no scene");
  return names;
}

void SceneLoader::ReadLayers(const std::string& assetsDir) {
  const std::string path = assetsDir + "/config/layers.json";
  std::string text;
  if (!ReadFile(path, text)) return;  // the built-in names stay
  auto doc = Parse(text, path);
  if (!doc || !doc->root.contains("layers") || !doc->root["layers"].is_array()) {
    Log::Error(path + ": layers: expected a list of layer names");
    return;
  }
  std::vector<std::string> names;
  // The index is the layer number, so an entry that is not a text becomes an empty name instead of
  // being skipped: ["Default", null, "UI"] keeps UI at 2.
  for (const json& n : doc->root["layers"]) names.push_back(n.is_string() ? n.get<std::string>() : "");
  Layers::SetNames(std::move(names));
}

std::string SceneLoader::ScenePath(const std::string& assetsDir, const std::string& name) {
  return assetsDir + "/scenes/" + name + ".json";
}

std::string SceneLoader::TemplatePath(const std::string& assetsDir, const std::string& name) {
  return assetsDir + "/templates/" + name + ".json";
}

// LoadSceneAsync runs this on a worker thread, so it must not touch the World.
SceneLoader::ParsedScene SceneLoader::ParseSceneFile(std::string path) {
  ParsedScene scene;
  // Set before reading, so that a failed scene still tells ApplyPendingSceneLoad which file to
  // name.
  scene.source = path;
  std::string text;
  ENGINE_CHECK_DATA_OR_RETURN(ReadFile(path, text), path + ": cannot read the scene file", scene);
  scene.document = Parse(text, path);
  return scene;
}

SceneLoader::ParsedScene SceneLoader::ParseSceneText(std::string text, std::string source) {
  ParsedScene scene;
  scene.source = source;
  scene.document = Parse(text, source);
  return scene;
}

// False means that there was no document or no "objects" list. Errors inside single objects are
// logged and still count as success. The caller clears the old scene first; nothing is removed
// here.
bool SceneLoader::BuildScene(World& world, const ParsedScene& scene) {
  if (!scene.document) return false;
  const json& root = scene.document->root;
  BuildContext ctx{world, scene.source, {}, {}};
  if (!root.is_object() || !root.contains("objects") || !root["objects"].is_array()) {
    ctx.Error("objects", "expected a list of objects");
    return false;
  }
  // Holds back Awake and OnEnable until the references are set, so that no component wakes with a
  // reference still unresolved.
  world._suspendLifecycle++;
  for (const json& o : root["objects"])
    if (GameObject* go = BuildObject(ctx, o, nullptr, "")) ctx.roots.emplace_back(go);
  ResolveRefs(ctx);
  world._suspendLifecycle--;
  // Only the outermost build wakes objects. Each root is fetched anew from its Ref, since the
  // Awake of an earlier root may have destroyed a later one.
  if (!world.lifecycleSuspended())
    for (auto& r : ctx.roots)
      if (GameObject* go = r.get()) world.RunAwakeAndEnable(go);
  return true;
}

GameObject* SceneLoader::LoadTemplatePrototype(World& world, const std::string& name) {
  const std::string path = TemplatePath(world.runtime().assetsDir(), name);
  // Comes before the read: until here the path is only a string.
  ENGINE_CHECK_DATA_OR_RETURN(SafeAssetName(name), "template name '" + name + "' is not a valid asset name", nullptr);
  std::string text;
  ENGINE_CHECK_DATA_OR_RETURN(ReadFile(path, text), path + ": cannot read template '" + name + "'", nullptr);
  return BuildPrototype(world, name, text, path);
}

GameObject* SceneLoader::BuildPrototype(World& world, const std::string& name, std::string_view text,
                                        const std::string& source) {
  auto& loading = LoadingTemplates();
  // LoadTemplate makes an empty cache slot before building, so a nested request for the same name
  // gets null from the cache and does not come here. AddTemplate fills its slot only afterwards,
  // so its self-nesting is caught by this test.
  ENGINE_CHECK_DATA_OR_RETURN(std::find(loading.begin(), loading.end(), name) == loading.end(),
                              source + ": template '" + name + "' contains itself", nullptr);
  auto doc = Parse(std::string(text), source);
  if (!doc) return nullptr;
  // Pushed only after parsing succeeded, so the early returns above leave the stack balanced.
  loading.push_back(name);
  BuildContext ctx{world, source, {}, {}};
  world._suspendLifecycle++;
  // Built below the prototype root, which keeps it out of the scenes, and not woken at the end as
  // a scene's objects are.
  GameObject* go = BuildObject(ctx, doc->root, world.prototypeRoot()->transform(), "");
  if (go) {
    ctx.roots.emplace_back(go);
    // Has to happen before ResolveRefs, which compares root names: in a template "Door" without a
    // "name", "/Door/Handle" is found only once the root is called Door.
    if (!doc->root.contains("name")) go->setName(name);
  }
  ResolveRefs(ctx);
  world._suspendLifecycle--;
  loading.pop_back();
  return go;
}

}  // namespace engine
