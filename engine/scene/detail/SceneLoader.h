#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;
class GameObject;

// Reads scenes and templates from their JSON form and builds objects through the component
// registry. Every problem (unreadable file, unknown component, field or path, wrong value type)
// is logged as an error naming the file and the field, and loading goes on without that value.
class SceneLoader {
 public:
  struct Document;
  struct ParsedScene {
    std::string name;
    std::string source;                  // file path or a test's label, for messages
    std::shared_ptr<Document> document;  // null when unreadable
  };

  static std::vector<std::string> ReadBuildScenes(const std::string& assetsDir);
  static void ReadLayers(const std::string& assetsDir);
  static std::string ScenePath(const std::string& assetsDir, const std::string& name);
  static std::string TemplatePath(const std::string& assetsDir, const std::string& name);
  // Safe to run on a worker thread.
  static ParsedScene ParseSceneFile(std::string path);
  static ParsedScene ParseSceneText(std::string text, std::string source);

  static bool BuildScene(World& world, const ParsedScene& scene);
  static GameObject* LoadTemplatePrototype(World& world, const std::string& name);
  static GameObject* BuildPrototype(World& world, const std::string& name, std::string_view json,
                                    const std::string& source);
};

}  // namespace engine
