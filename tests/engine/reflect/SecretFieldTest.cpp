#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

struct Keyed : Component {
  std::string serviceKey;
  std::vector<std::string> spareKeys;
  std::string label;
  static void reflect(Reflector& r) {
    r.field("serviceKey", &Keyed::serviceKey).secret();
    r.field("spareKeys", &Keyed::spareKeys).secret();
    r.field("label", &Keyed::label);
  }
};
ENGINE_COMPONENT(Keyed);

// What stands in for a secret says whether it is set, never what it is.
TEST(SecretField, ShowsWhetherItIsSetAndNothingMore) {
  Runtime rt{{.headless = true}};
  Keyed* keyed = rt.world().CreateObject("Keyed")->AddComponent<Keyed>();
  const TypeInfo* type = TypeRegistry::Find<Keyed>();
  ASSERT_TRUE(type);
  const FieldInfo* key = type->FindField("serviceKey");
  ASSERT_TRUE(key && key->secret);
  EXPECT_FALSE(type->FindField("label")->secret);
  EXPECT_STREQ(SecretText(*key, keyed), "(secret, empty)");
  keyed->serviceKey = "k-123456";
  EXPECT_STREQ(SecretText(*key, keyed), "(secret, set)");
  EXPECT_STREQ(SecretText(*type->FindField("spareKeys"), keyed), "(secret)");
}

// A malformed secret in a scene file is reported by its place, and its value stays out of the
// log; a plain field's bad value is quoted, as always.
TEST(SecretField, ABadSecretValueIsReportedWithoutTheValue) {
  Runtime rt{{.headless = true}};
  Log::Capture log;
  ASSERT_TRUE(rt.world().LoadSceneFromJson("Main", R"({"name": "Main", "objects": [{"name": "Keyed", "components": [
      {"type": "Keyed", "serviceKey": 987654321, "spareKeys": [true], "label": 24681357}]}]})"));
  EXPECT_TRUE(log.contains("Keyed.serviceKey")) << log.text();
  EXPECT_TRUE(log.contains("Keyed.spareKeys")) << log.text();
  EXPECT_FALSE(log.contains("987654321")) << log.text();
  EXPECT_FALSE(log.contains("true")) << log.text();
  EXPECT_TRUE(log.contains("24681357")) << "a plain field's value is quoted";
}

// Every text field of the game that holds a service's key is marked secret (walks every
// registered component, so a new key field cannot be forgotten).
TEST(SecretField, EveryKeyFieldOfEveryComponentIsMarked) {
  int keys = 0;
  for (const TypeInfo* type : TypeRegistry::All()) {
    if (!type || type->kind != FieldKind::Component) continue;
    for (const FieldInfo& f : type->fields) {
      std::string name = f.name;
      std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
      const bool looksLikeAKey = name.find("devkey") != std::string::npos ||
                                 name.find("dev_key") != std::string::npos ||
                                 name.find("apikey") != std::string::npos || name.find("secret") != std::string::npos;
      if (!looksLikeAKey || type->name == "Keyed") continue;
      ++keys;
      EXPECT_TRUE(f.secret) << type->name << "." << f.name << " holds a key but is not marked secret";
    }
  }
  EXPECT_GE(keys, 1) << "the attribution diagnostic's DevKey was not found";
}

}  // namespace
