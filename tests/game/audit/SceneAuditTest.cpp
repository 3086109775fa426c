#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include "tests/support/ShippedGame.h"

namespace kelvora::test {
namespace {

bool IsPrototype(const engine::GameObject& go) {
  const engine::Transform* t = go.transform();
  while (t->parent()) t = t->parent();
  return t->gameObject()->name() == "[templates]";
}

std::string PathOf(const engine::GameObject& go) {
  std::string path = go.name();
  for (const engine::Transform* t = go.transform()->parent(); t; t = t->parent())
    path = t->gameObject()->name() + "/" + path;
  return path;
}

// How many live (not template) components of the named type the running game holds.
int Count(engine::World& world, const std::string& typeName) {
  const engine::TypeInfo* type = engine::TypeRegistry::FindByName(typeName);
  if (!type) return -1;
  int n = 0;
  for (engine::Component* c : world.components())
    if (type->isInstance(c) && !IsPrototype(*c->gameObject())) ++n;
  return n;
}

// Reference fields that may point at nothing in the shipped game, and why.
const std::set<std::string> kOptionalReferences = {
    "Button.targetGraphic",           // a button without one tints nothing
    "InputField.targetGraphic",       // the same for the name field
    "AutoChangeText.target",          // the text on the label's own object when unset
    "IsLandManager.FireworkEnd",      // only the end island sets off fireworks
    "IsLandManager.objBooster",       // not every island carries a booster pickup
    "PlayerController.mesh",          // only bots are painted in their lane's colour
    "CharacterEvent.main",            // a bot's model relays no kick or booster events
    "EmojiControl.transFollower",     // a bot's bubbles stay where they were placed
    "CanvasManager.panelAdsPopup_2",  // a second ad-notice slot no code uses
    "CanvasManager.panelRate",        // the rating popup, only while one is open
};

// Every reference of every live component that points at nothing and is not known optional.
std::vector<std::string> MissingReferences(engine::World& world) {
  std::vector<std::string> missing;
  for (engine::Component* c : world.components()) {
    if (IsPrototype(*c->gameObject())) continue;
    const engine::TypeInfo* type = engine::TypeRegistry::FindByType(typeid(*c));
    if (!type) continue;
    for (const engine::FieldInfo& f : type->fields) {
      if (f.type->kind != engine::FieldKind::Ref || kOptionalReferences.count(type->name + "." + f.name)) continue;
      if (!f.type->refGet(f.access(c)))
        missing.push_back(type->name + "." + f.name + " on " + PathOf(*c->gameObject()));
    }
  }
  return missing;
}

// The shipped scenes hold everything the screens, racers and managers look for at run time:
// checked on the running game, home screen shown over a level, and again once the race is on.
TEST(SceneAudit, TheShippedScenesHoldWhatTheGameNeeds) {
  struct Need {
    const char* type;
    int count;  // -1: at least one
  };
  // Two cameras: the level's and the skin preview stage's (shown only behind the shop and offer).
  const Need needs[] = {
      {"GlobalSetting", 1},    {"GlobalEventManager", 1}, {"DataManager", 1},    {"CanvasManager", 1},
      {"Panel_Loading", 1},    {"SwitchScene", 1},        {"ConsentManager", 1}, {"AdsManager", 1},
      {"AnalyticsManager", 1}, {"Panel_Home", 1},         {"panelInGame", 1},    {"PanelEndGame", 1},
      {"GameManager", 1},      {"ConnectorManager", 1},   {"MapManager", -1},    {"PlayerController", 1},
      {"AIPlayer", 3},         {"Joystick", 1},           {"Camera", 2},         {"Light", -1},
      {"SoundController", 1},  {"VibrationsManager", 1},  {"GameLanguage", 1},   {"InputManager", 1},
      {"HandleInput", 1},
  };
  ShippedGame game;
  game.BootToHome();
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "home screen" : "racing");
    for (const Need& n : needs) {
      const int found = Count(game.rt.world(), n.type);
      if (n.count < 0)
        EXPECT_GE(found, 1) << n.type << " is missing from the shipped scenes";
      else
        EXPECT_EQ(found, n.count) << n.type;
    }
    for (const std::string& m : MissingReferences(game.rt.world())) ADD_FAILURE() << "unset reference: " << m;
    if (pass == 0) {
      game.StartRace();
      game.rt.RunFrames(60);
    }
  }
}

}  // namespace
}  // namespace kelvora::test
