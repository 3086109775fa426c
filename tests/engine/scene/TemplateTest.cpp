/*
 * Checks how JSON text becomes a template, how instances are cloned from it and how faulty JSON is
 * reported. Gadget and SubGadget declare their fields in reflect(), and the loader matches JSON
 * keys against those names. AddTemplate parses the text into a prototype, and Instantiate copies
 * it with references pointing into the copy. The error cases capture the log before loading, then
 * look for the file name and a telling fragment in it, and check that good values survived.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"

using namespace engine;

enum class Flavour { Plain = 0, Minty = 1, Spicy = 2 };
// The names stand in the order of the values 0, 1, 2. Loading accepts them in another case too:
// "spicy" gives Spicy.
ENGINE_ENUM_NAMES(Flavour, "Plain", "Minty", "Spicy");

namespace {
// A plain reflected struct, not a component, so it covers lists of nested objects. Its `prefab` is
// written in JSON as a template's name and looked up while loading.
struct Entry {
  std::string label;
  int weight = 0;
  TemplateRef prefab;
  static void reflect(Reflector& r) {
    r.field("label", &Entry::label).field("weight", &Entry::weight).field("prefab", &Entry::prefab);
  }
};

// Holds one field of each kind the tests load: numbers, text, vectors, colour, rotation, enum,
// lists and references. A new field must also be added to reflect(), or its JSON key is reported
// as unknown.
struct Gadget : Component {
  bool on = false;
  int count = 0;
  // Needs 64 bits: the test value 9000000000 is beyond the 32-bit range.
  int64_t big = 0;
  float speed = 1;
  std::string label;
  glm::vec3 offset{0};
  Color tint;
  glm::quat turn{1, 0, 0, 0};
  Flavour flavour = Flavour::Plain;
  std::vector<float> steps;
  std::vector<Entry> entries;
  // References are written in JSON as paths of child names starting at the component's own object.
  // The field's type decides what is taken there: the Transform, the GameObject or a component on
  // it.
  Ref<Transform> pivot;
  Ref<GameObject> other;
  Ref<Gadget> sibling;
  std::vector<Ref<Transform>> points;
  static void reflect(Reflector& r) {
    r.field("on", &Gadget::on).field("count", &Gadget::count).field("big", &Gadget::big);
    r.field("speed", &Gadget::speed).field("label", &Gadget::label).field("offset", &Gadget::offset);
    r.field("tint", &Gadget::tint).field("turn", &Gadget::turn).field("flavour", &Gadget::flavour);
    r.field("steps", &Gadget::steps).field("entries", &Gadget::entries).field("pivot", &Gadget::pivot);
    r.field("other", &Gadget::other).field("sibling", &Gadget::sibling).field("points", &Gadget::points);
  }
};
ENGINE_COMPONENT(Gadget);

struct SubGadget : Gadget {
  float extra = 0;
  static void reflect(Reflector& r) {
    // Registers the inherited fields as well; without this call only `extra` would be known for a
    // SubGadget and keys such as "count" would not load.
    Gadget::reflect(r);
    r.field("extra", &SubGadget::extra);
  }
};
ENGINE_COMPONENT(SubGadget);

// Sets the fields of Gadget and SubGadget to values unlike their defaults, so a skipped field
// shows up. "Arm" carries its own Gadget as the target of "sibling", and "Hand" is inactive to
// show that paths reach inactive objects too.
constexpr const char* kMachine = R"({
  "name": "Machine", "tag": "Player", "layer": "Ground", "position": [1, 2, 3], "rotation": [0, 90, 0],
  "components": [{
    "type": "SubGadget", "on": true, "count": 7, "big": 9000000000, "speed": 2.5, "label": "héllo \"q\"",
    "offset": [1, 0, -1], "tint": "#ff000080", "turn": [0, 180, 0], "flavour": "spicy", "extra": 4,
    "steps": [0.5, 1.5], "entries": [{"label": "a", "weight": 3}], "pivot": "Arm/Hand",
    "other": "Arm", "sibling": "Arm", "points": ["Arm", "Arm/Hand"]
  }],
  "children": [
    {"name": "Arm", "position": [0, 1, 0], "components": [{"type": "Gadget", "count": 1}],
     "children": [{"name": "Hand", "active": false}]}
  ]
})";

struct TemplateTest : ::testing::Test {
  Runtime rt{{.headless = true}};
};
}  // namespace

TEST_F(TemplateTest, EveryFieldKindLoads) {
  // The last argument is the file name that error messages quote; nothing is read from disk here.
  const Template* t = rt.world().AddTemplate("Machine", kMachine, "machine.json");
  ASSERT_NE(t, nullptr);
  GameObject* go = rt.world().Instantiate(*t);
  auto* g = go->GetComponent<SubGadget>();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(go->name(), "Machine");
  EXPECT_EQ(go->tag(), "Player");
  EXPECT_EQ(go->layer(), Layers::NameToLayer("Ground"));
  EXPECT_EQ(go->transform()->position(), glm::vec3(1, 2, 3));
  // Rotations are given in degrees and stored as quaternions, so reading them back needs a
  // tolerance.
  EXPECT_NEAR(go->transform()->eulerAngles().y, 90, 1e-3);
  EXPECT_TRUE(g->on);
  EXPECT_EQ(g->count, 7);
  EXPECT_EQ(g->big, 9000000000LL);
  EXPECT_FLOAT_EQ(g->speed, 2.5f);
  EXPECT_EQ(g->label, "héllo \"q\"");
  EXPECT_EQ(g->offset, glm::vec3(1, 0, -1));
  EXPECT_FLOAT_EQ(g->tint.r, 1);
  // The last two hex digits are alpha: 0x80 is 128 of 255, about 0.502, hence the tolerance around
  // 0.5.
  EXPECT_NEAR(g->tint.a, 0.5f, 0.01f);
  // A quaternion field takes three Euler angles in JSON, just as an object's "rotation" does.
  EXPECT_NEAR(QuatToEuler(g->turn).y, 180, 1e-3);
  EXPECT_EQ(g->flavour, Flavour::Spicy);
  EXPECT_FLOAT_EQ(g->extra, 4);
  EXPECT_EQ(g->steps, (std::vector<float>{0.5f, 1.5f}));
  ASSERT_EQ(g->entries.size(), 1u);
  EXPECT_EQ(g->entries[0].weight, 3);
  // References point inside the instance, not at the prototype.
  Transform* arm = go->transform()->Find("Arm");
  ASSERT_NE(arm, nullptr);
  EXPECT_EQ(g->pivot.get(), go->transform()->Find("Arm/Hand"));
  EXPECT_EQ(g->other.get(), arm->gameObject());
  EXPECT_EQ(g->sibling.get(), arm->gameObject()->GetComponent<Gadget>());
  ASSERT_EQ(g->points.size(), 2u);
  EXPECT_EQ(g->points[1].get(), go->transform()->Find("Arm/Hand"));
  EXPECT_FALSE(go->transform()->Find("Arm/Hand")->gameObject()->activeSelf());
}

TEST_F(TemplateTest, InstancesAreIndependentClones) {
  const Template* t = rt.world().AddTemplate("Machine", kMachine, "machine.json");
  // The position passed in replaces the template's own (1, 2, 3).
  GameObject* a = rt.world().Instantiate(*t, glm::vec3(5, 0, 0), glm::quat(1, 0, 0, 0));
  // Clones the live object rather than the template, so it starts with the state `a` has now:
  // position (5, 0, 0) and count 7. The change to 100 below comes after the copy and must not
  // reach it.
  GameObject* b = rt.world().Instantiate(*a);
  a->GetComponent<SubGadget>()->count = 100;
  EXPECT_EQ(b->GetComponent<SubGadget>()->count, 7);
  EXPECT_EQ(b->transform()->position(), glm::vec3(5, 0, 0));
  // The copied reference must lead to b's own Hand; a plain copy of the field would still point
  // into `a`.
  EXPECT_EQ(b->GetComponent<SubGadget>()->pivot.get(), b->transform()->Find("Arm/Hand"));
  EXPECT_EQ(a->sourceTemplate(), t);
  std::vector<SubGadget*> found;
  rt.world().FindObjectsOfType(found);
  // The Gadget on each Arm is not a SubGadget, so it does not count either.
  EXPECT_EQ(found.size(), 2u);  // the prototype is never found
}

// One faulty JSON text and a fragment its log message must contain. Where the text has a Gadget,
// the first one sets count to 5, which the test reads back afterwards.
struct ErrorCase {
  const char* json;
  const char* message;
};

class TemplateErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(TemplateErrorTest, ErrorNamesTheFileAndFieldAndLoadingGoesOn) {
  Runtime rt{{.headless = true}};
  Log::Capture capture;
  const Template* t = rt.world().AddTemplate("Broken", GetParam().json, "broken.json");
  EXPECT_TRUE(capture.contains("broken.json")) << capture.text();
  EXPECT_TRUE(capture.contains(GetParam().message)) << capture.text();
  // Text that is not JSON may yield no template, and an unknown component type leaves no Gadget,
  // so both are checked before the count is read.
  if (t) {
    GameObject* go = rt.world().Instantiate(*t);
    if (auto* g = go->GetComponent<Gadget>()) {
      EXPECT_EQ(g->count, 5);  // the good values stay
    }
  }
}

// The number cases probe separate limits: 1e400 overflows a double, 1e300 and 1e39 fit a double
// but not a float (about 3.4e38 at most), and 4294967296 is 2^32, just past 32 bits. That last one
// sits on a second Gadget, so the first keeps its 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateErrorTest,
    ::testing::Values(
        ErrorCase{R"({"components":[{"type":"Nope"}]})", "unknown component 'Nope'"},
        ErrorCase{R"({"components":[{"type":"Gadget","count":5,"speeed":1}]})", "speeed"},
        ErrorCase{R"({"components":[{"type":"Gadget","count":5,"speed":"fast"}]})", "Gadget.speed"},
        ErrorCase{R"({"components":[{"type":"Gadget","count":5,"pivot":"Missing/Part"}]})", "Missing/Part"},
        ErrorCase{R"({"components":[{"type":"Gadget","count":5,"flavour":"Sour"}]})", "unknown member 'Sour'"},
        ErrorCase{R"({"components":[{"type":"Gadget","count":5,"entries":[{"prefab":"NoSuchThing"}]}]})",
                  "unknown template 'NoSuchThing'"},
        ErrorCase{R"({"components":[{"type":"Gadget","count":5}], "layer":"Lava"})", "unknown layer"},
        ErrorCase{R"({"components":[{"type":"Gadget","count":5}], "positon":[0,0,0]})", "positon"},
        ErrorCase{R"({"name": "X", )", "not valid JSON"},
        // Numbers beyond their fields, and beyond a double, once aborted the process.
        ErrorCase{R"({"components":[{"type":"Gadget","count":5,"speed":1e400}]})", "the number 1e400 at byte"},
        ErrorCase{R"({"components":[{"type":"Gadget","count":5,"speed":1e300}]})", "within float range"},
        ErrorCase{R"({"components":[{"type":"Gadget","count":5}, {"type":"Gadget","count":4294967296}]})",
                  "fits 32 bits"},
        ErrorCase{R"({"components":[{"type":"Gadget","count":5}], "scale":1e39})", "scale"},
        ErrorCase{R"({"components":[{"type":"Gadget","count":5,"override":1}]})", "override"},
        ErrorCase{R"({"components":[{"type":"Gadget","count":5}],"comment":{"a":1,"a":2}})", "repeated"},
        ErrorCase{R"({"components":[{"type":"Gadget","count":5}],"children":[{"children":[{"children":[{"children":[
                  [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]
                  ]}]}]}]})",
                  "nests deeper than 64 levels"}));

TEST(TemplateFiles, MissingTemplateIsReportedOnceAndYieldsNothing) {
  Runtime rt{{.headless = true}};
  Log::Capture capture;
  EXPECT_EQ(rt.world().LoadTemplate("does/not/exist"), nullptr);
  EXPECT_EQ(rt.world().LoadTemplate("does/not/exist"), nullptr);
  EXPECT_TRUE(capture.contains("does/not/exist.json"));
  // The first and last occurrence being the same means the path was logged once for the two loads.
  // The check above is needed as well, since both searches would also agree if it were absent.
  EXPECT_EQ(capture.text().find("does/not/exist.json"), capture.text().rfind("does/not/exist.json"));
  EXPECT_EQ(rt.world().LoadTemplate("../../etc/passwd"), nullptr);
}
