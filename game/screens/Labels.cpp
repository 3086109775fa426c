/*
 * Serves label texts from a JSON file, read on the first Get and again when the runtime's assets
 * folder changes. One table is shared by the whole process. A missing label comes back as its own
 * id, so Get still returns a text. The returned reference points into the table and lasts only
 * until the next reload clears it.
 */
#include "game/screens/Labels.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/SafeJson.h"
#include "engine/core/Runtime.h"

namespace kelvora {

namespace {

struct Table {
  std::string assetsDir;
  bool loaded = false;
  // The transparent std::less<> lets find take a string_view without building a string first.
  std::map<std::string, std::string, std::less<>> texts;
};

Table& table() {
  static Table t;
  return t;
}

void Load(Table& t, const std::string& assetsDir) {
  t.assetsDir = assetsDir;
  // Set before reading, so a file that cannot be read or parsed is not tried again on every Get.
  t.loaded = true;
  t.texts.clear();
  const std::string path = Labels::PathIn(assetsDir);
  std::ifstream in(path);
  if (!in) {
    engine::Log::Error(path + ": cannot read the label table; labels show their ids");
    return;
  }
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json doc;
  const engine::SafeJson::Result parsed = engine::SafeJson::Parse(text.str(), doc);
  for (const std::string& w : parsed.warnings) engine::Log::Error(path + ": " + w);
  if (!parsed.ok) engine::Log::Error(path + ": " + parsed.error);
  if (!parsed.ok || !doc.is_object() || !doc.contains("labels") || !doc["labels"].is_object()) {
    engine::Log::Error(path + ": labels: expected an object of label id to text; labels show their ids");
    return;
  }
  for (auto it = doc["labels"].begin(); it != doc["labels"].end(); ++it) {
    if (it->is_string()) t.texts.emplace(it.key(), it->get<std::string>());
    else engine::Log::Error(path + ": labels." + it.key() + ": expected a text; the label shows its id");
  }
}

}  // namespace

std::string Labels::PathIn(const std::string& assetsDir) { return assetsDir + "/lang/labels.json"; }

const std::string& Labels::Get(std::string_view id) {
  Table& t = table();
  const engine::Runtime* rt = engine::Runtime::Current();
  // With no runtime the last folder is kept, so a table already loaded stays in use.
  const std::string& dir = rt ? rt->assetsDir() : t.assetsDir;
  if (!t.loaded || dir != t.assetsDir) Load(t, dir);
  if (auto it = t.texts.find(id); it != t.texts.end()) return it->second;
  engine::Log::Error(PathIn(t.assetsDir) + ": no label '" + std::string(id) + "'; showing the id");
  // Remembered as its own text, so the error is written once.
  return t.texts.emplace(std::string(id), std::string(id)).first->second;
}

}  // namespace kelvora
