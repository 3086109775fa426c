/*
 * Shows the running world through Dear ImGui and writes edits straight back into live objects.
 * Events go through ProcessEvent, which feeds ImGui and says whether the panel claims them; Draw
 * then builds the whole interface anew each frame. From the root objects it descends by recursion:
 * DrawObject walks the transform tree, DrawFields a type's reflected fields, and DrawValue picks a
 * widget by field kind, returning to DrawFields for nested structs. ImGui's context, created and
 * destroyed here, is shared by every method, and _ready guards all use of the two backends.
 */
#include "engine/platform/detail/DevPanel.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <cstdio>
#include <imgui.h>
#include <string>

#include "engine/core/PortableGlm.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/RenderStats.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"

namespace engine {

DevPanel::DevPanel(SDL_Window* window, void* glContext) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini left in the working folder
  ImGui::StyleColorsDark();
  ImGui::GetStyle().Alpha = 0.94f;
  // The OpenGL backend is tried only after the SDL one succeeds; if either fails, _ready stays
  // false and the panel neither takes events nor draws.
  _ready = ImGui_ImplSDL2_InitForOpenGL(window, glContext) && ImGui_ImplOpenGL3_Init("#version 330 core");
}

DevPanel::~DevPanel() {
  // The backends keep their data in the ImGui context, so they shut down before it is destroyed.
  if (_ready) {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
  }
  ImGui::DestroyContext();
}

bool DevPanel::ProcessEvent(const SDL_Event& event) {
  if (!_ready) return false;
  // ImGui gets the event even while the panel is hidden, so its view of pointer and keys is
  // current when it opens.
  ImGui_ImplSDL2_ProcessEvent(&event);
  if (!_visible) return false;
  const ImGuiIO& io = ImGui::GetIO();
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT: return io.WantCaptureKeyboard;
    default: return false;
  }
}

// Edits the value in place through its untyped address, so `type` must describe what `value`
// really points to. True means this call changed it; read-only kinds, lists and structs return
// false even if something nested was edited.
bool DevPanel::DrawValue(const char* label, const TypeInfo& type, void* value) {
  char text[256];
  switch (type.kind) {
    case FieldKind::Bool: return ImGui::Checkbox(label, static_cast<bool*>(value));
    case FieldKind::Int: return ImGui::DragInt(label, static_cast<int*>(value));
    case FieldKind::Int64: {
      ImGui::Text("%s: %lld", label, static_cast<long long>(*static_cast<int64_t*>(value)));
      return false;
    }
    case FieldKind::Float: return ImGui::DragFloat(label, static_cast<float*>(value), 0.05f);
    case FieldKind::String: ImGui::Text("%s: \"%s\"", label, static_cast<std::string*>(value)->c_str()); return false;
    case FieldKind::Vec2: return ImGui::DragFloat2(label, &(*static_cast<glm::vec2*>(value))[0], 0.05f);
    case FieldKind::Vec3: return ImGui::DragFloat3(label, &(*static_cast<glm::vec3*>(value))[0], 0.05f);
    case FieldKind::Vec4: return ImGui::DragFloat4(label, &(*static_cast<glm::vec4*>(value))[0], 0.05f);
    // ColorEdit4 reads and writes four floats starting at r, so Color must keep its channels
    // contiguous and in that order.
    case FieldKind::Color: return ImGui::ColorEdit4(label, &static_cast<Color*>(value)->r);
    case FieldKind::Rotation: {
      glm::vec3 e = glm::degrees(PortableGlm::EulerAngles(*static_cast<glm::quat*>(value)));
      ImGui::Text("%s: (%.1f, %.1f, %.1f) deg", label, e.x, e.y, e.z);
      return false;
    }
    case FieldKind::Enum: {
      const int v = type.enumGet ? type.enumGet(value) : 0;
      // A value outside the names shows as "?": with three names, 5 matches no entry, and picking
      // one stores its index, 0 to 2.
      const char* name = v >= 0 && size_t(v) < type.enumNames.size() ? type.enumNames[size_t(v)].c_str() : "?";
      if (type.enumNames.empty() || !type.enumSet) {
        ImGui::Text("%s: %d", label, v);
        return false;
      }
      bool changed = false;
      if (ImGui::BeginCombo(label, name)) {
        for (size_t i = 0; i < type.enumNames.size(); ++i)
          if (ImGui::Selectable(type.enumNames[i].c_str(), int(i) == v)) {
            type.enumSet(value, int(i));
            changed = true;
          }
        ImGui::EndCombo();
      }
      return changed;
    }
    case FieldKind::List: {
      const size_t n = type.listSize ? type.listSize(value) : 0;
      std::snprintf(text, sizeof text, "%s [%zu]", label, n);
      // The value's address is the node's identity, so the node stays open when the count in its
      // label changes. The label is already consumed here, which lets the loop reuse the buffer.
      if (type.element && ImGui::TreeNode(value, "%s", text)) {
        for (size_t i = 0; i < n; ++i) {
          std::snprintf(text, sizeof text, "[%zu]", i);
          ImGui::PushID(int(i));
          DrawValue(text, *type.element, type.listAt(value, i));
          ImGui::PopID();
        }
        ImGui::TreePop();
      }
      return false;
    }
    case FieldKind::Struct:
      if (ImGui::TreeNode(value, "%s", label)) {
        DrawFields(type, value);
        ImGui::TreePop();
      }
      return false;
    case FieldKind::Ref: {
      GameObject* target = type.refObject ? type.refObject(value) : nullptr;
      ImGui::Text("%s: %s", label, target ? target->name().c_str() : "(none)");
      return false;
    }
    case FieldKind::TemplateRef:
      ImGui::Text("%s: template %s", label, static_cast<TemplateRef*>(value)->name().c_str());
      return false;
    case FieldKind::Component: return false;
  }
  return false;
}

void DevPanel::DrawFields(const TypeInfo& type, void* owner) {
  for (const FieldInfo& f : type.fields) {
    if (!f.type || !f.access) continue;
    ImGui::PushID(f.name.c_str());
    // Secret fields never reach DrawValue; only the text SecretText returns is shown, with no
    // editing.
    if (f.secret)
      ImGui::Text("%s: %s", f.name.c_str(), SecretText(f, owner));
    else
      DrawValue(f.name.c_str(), *f.type, f.access(owner));
    ImGui::PopID();
  }
}

void DevPanel::DrawObject(GameObject& object) {
  ImGui::PushID(&object);
  // The transform is itself in components(), so a count of 1 means nothing more to unfold. ImGui
  // treats leaf nodes as open, so such objects show their transform controls at once.
  const ImGuiTreeNodeFlags flags = object.transform()->childCount() == 0 && object.components().size() <= 1
                                       ? ImGuiTreeNodeFlags_Leaf
                                       : ImGuiTreeNodeFlags_None;
  // Push and pop must pair up, so the active state may not change between the two checks; the
  // checkbox that changes it comes after the pop.
  if (!object.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(140, 140, 140, 255));
  const bool open = ImGui::TreeNodeEx("node", flags, "%s", object.name().c_str());
  if (!object.activeInHierarchy()) ImGui::PopStyleColor();
  if (open) {
    bool active = object.activeSelf();
    if (ImGui::Checkbox("active", &active)) object.SetActive(active);
    Transform* t = object.transform();
    // These are copies; the setters run only on an edit, so merely viewing an object never writes
    // its transform.
    glm::vec3 p = t->localPosition(), s = t->localScale(), e = t->localEulerAngles();
    if (ImGui::DragFloat3("position", &p[0], 0.05f)) t->setLocalPosition(p);
    if (ImGui::DragFloat3("rotation", &e[0], 0.5f)) t->setLocalEulerAngles(e);
    if (ImGui::DragFloat3("scale", &s[0], 0.01f)) t->setLocalScale(s);
    for (const auto& c : object.components()) {
      if (c.get() == t) continue;
      const TypeInfo* type = c->typeInfo();
      // Every component node uses the same "component" id, so the pointer keeps their open states
      // apart.
      ImGui::PushID(c.get());
      if (ImGui::TreeNode("component", "%s%s", type ? type->name.c_str() : "(unregistered)",
                          c->enabled() ? "" : " (disabled)")) {
        if (type) DrawFields(*type, static_cast<void*>(c.get()));
        ImGui::TreePop();
      }
      ImGui::PopID();
    }
    for (Transform* child : t->children()) DrawObject(*child->gameObject());
    ImGui::TreePop();
  }
  ImGui::PopID();
}

void DevPanel::Draw(Runtime& runtime, const RenderStats& stats, float renderMs) {
  const float frameMs = runtime.time().unscaledDeltaTime * 1000.0f;
  // Frame times are recorded before the visibility check, so the graph already has history when
  // the panel opens. The index wraps from 119 to 0 and afterwards points at the oldest sample,
  // which PlotLines takes as its starting offset.
  _frameMs[size_t(_frameIndex)] = frameMs;
  _frameIndex = (_frameIndex + 1) % int(_frameMs.size());
  if (!_visible || !_ready) return;

  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(420, 560), ImGuiCond_FirstUseEver);
  // The window's close button clears _visible through this pointer. Begin returns false when
  // collapsed, yet End must still be called.
  if (ImGui::Begin("Developer (F1)", &_visible)) {
    float average = 0;
    for (float ms : _frameMs) average += ms;
    average /= float(_frameMs.size());
    ImGui::Text("frame %.2f ms (%.0f fps)   render %.2f ms", average, average > 0 ? 1000.0f / average : 0.0f, renderMs);
    ImGui::PlotLines("##frames", _frameMs.data(), int(_frameMs.size()), _frameIndex, nullptr, 0, 40, ImVec2(-1, 40));
    ImGui::Text("draw calls %d (ui %d)  instances %d  triangles %d", stats.drawCalls, stats.uiDrawCalls,
                stats.instances, stats.triangles);
    World& world = runtime.world();
    ImGui::Text("objects %zu  scene %s  time scale %.2f", world.objectCount(), world.activeSceneName().c_str(),
                runtime.time().timeScale);
    ImGui::Separator();
    const char* sceneNames[2] = {"Persistent", "Scene"};
    // The loop index is both the label's position and the group passed to roots(); only group 1
    // starts unfolded.
    for (int scene = 0; scene < 2; ++scene) {
      if (!ImGui::CollapsingHeader(sceneNames[scene], scene == 1 ? ImGuiTreeNodeFlags_DefaultOpen : 0)) continue;
      for (GameObject* root : world.roots(scene))
        if (root) DrawObject(*root);
    }
  }
  ImGui::End();
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine
