#include <gtest/gtest.h>
#include <tuple>

#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"

#include "tests/support/TapControl.h"

using namespace engine;

namespace {

// A home screen in miniature on a 1080 x 1920 screen (scale 1, so screen pixels are reference
// pixels): a joystick area under everything, a start button, a disabled button, a name field,
// and a full-screen cover that a test may raise over all of it.
constexpr const char* kHome = R"({"name": "Home", "objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Stick", "components": [{"type": "Joystick", "radius": 150}]},
    {"name": "Home", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
     "children": [
       {"name": "BtnStart", "components": [
          {"type": "RectTransform", "anchoredPosition": [0, -400], "sizeDelta": [400, 160]},
          {"type": "Image", "color": "#3080ff", "cornerRadius": 40}, {"type": "Button"}],
        "children": [{"name": "Label", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
           "sizeDelta": [0, 0]}, {"type": "Text", "text": "Start", "alignment": "MiddleCenter"}]}]},
       {"name": "BtnShop", "components": [
          {"type": "RectTransform", "anchoredPosition": [0, -700], "sizeDelta": [400, 160]},
          {"type": "Image"}, {"type": "Button", "interactable": false}]},
       {"name": "Name", "components": [
          {"type": "RectTransform", "anchoredPosition": [0, 400], "sizeDelta": [600, 100]},
          {"type": "Image"}, {"type": "InputField", "textComponent": "Value", "placeholder": "Hint", "characterLimit": 5}],
        "children": [
          {"name": "Value", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                          {"type": "Text", "wrap": false}]},
          {"name": "Hint", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                         {"type": "Text", "text": "Your name"}]}]},
       {"name": "Music", "components": [
          {"type": "RectTransform", "anchoredPosition": [300, 0], "sizeDelta": [120, 120]},
          {"type": "Image"}, {"type": "Toggle", "isOn": true, "graphic": "Tick"}],
        "children": [{"name": "Tick", "components": [{"type": "Image", "color": "#00ff00"}]}]},
       {"name": "Volume", "components": [
          {"type": "RectTransform", "anchoredPosition": [0, 200], "sizeDelta": [500, 60]},
          {"type": "Image"}, {"type": "Slider", "value": 0.5, "fillRect": "Fill"}],
        "children": [{"name": "Fill", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.5, 1],
           "sizeDelta": [0, 0]}, {"type": "Image", "color": "#ffcc00"}]}]}]},
    {"name": "Cover", "active": false, "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       {"type": "Image", "color": "#000000"}, {"type": "CanvasGroup", "alpha": 0}]}
  ]}
]})";

// Screen centres of the elements above.
constexpr glm::vec2 kStart{540, 1360};
constexpr glm::vec2 kShop{540, 1660};
constexpr glm::vec2 kName{540, 560};
constexpr glm::vec2 kVolume{540, 760};  // 500 wide: from x 290 to 790
constexpr glm::vec2 kEmpty{200, 900};   // the play area: only the joystick's

class UiSystemTest : public ::testing::Test {
 protected:
  Runtime rt{{.headless = true}};
  int clicks = 0;

  void SetUp() override {
    UiSystem::SetScreenSize(1080, 1920);
    ASSERT_TRUE(rt.world().LoadSceneFromJson("Home", kHome));
    Button* start = UiSystem::FindButton("Canvas/Home/BtnStart");
    ASSERT_NE(start, nullptr);
    start->onClick.AddListener([this] { ++clicks; });
    rt.Frame();
  }

  // Inactive objects are not found by World::Find; reach the cover through its parent.
  GameObject* cover() { return rt.world().Find("Canvas")->transform()->Find("Cover")->gameObject(); }

  template <class T>
  T* Get(const char* path) {
    GameObject* go = rt.world().Find(path);
    return go ? go->GetComponent<T>() : nullptr;
  }

  void Pointer(PointerAction action, glm::vec2 at) {
    Input::InjectPointer(0, action, at);
    rt.Frame();
  }
  void Tap(glm::vec2 at) {
    Pointer(PointerAction::Down, at);
    Pointer(PointerAction::Up, at);
  }
  void Key(engine::Key key) {
    Input::InjectKey(key, true);
    Input::InjectKey(key, false);
    rt.Frame();
  }
};

}  // namespace

TEST_F(UiSystemTest, RaycastFindsTheTopMostTargetAndItsControl) {
  // The label over the button is not a target, so the press belongs to the button.
  UiSystem::Hit hit = UiSystem::Current()->Raycast(kStart + glm::vec2(0, 10));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.object->name(), "BtnStart");
  EXPECT_EQ(hit.selectable, Get<Button>("Canvas/Home/BtnStart"));

  // A target drawn later (the cover) is on top and has no control: it swallows the press.
  cover()->SetActive(true);
  hit = UiSystem::Current()->Raycast(kStart);
  EXPECT_EQ(hit.object, cover());
  EXPECT_EQ(hit.selectable, nullptr);

  // Nothing but the joystick's area under an empty spot.
  cover()->SetActive(false);
  hit = UiSystem::Current()->Raycast(kEmpty);
  EXPECT_EQ(hit.joystick, Get<Joystick>("Canvas/Stick"));
}

TEST_F(UiSystemTest, PointerClicksOnlyOnPressAndReleaseInsideAnInteractableButton) {
  struct Case {
    const char* name;
    glm::vec2 down, up;
    int clicks;
  };
  const Case cases[] = {
      {"press and release inside", kStart, kStart + glm::vec2(150, 50), 1},
      {"release outside", kStart, kEmpty, 0},
      {"press outside, release inside", kEmpty, kStart, 0},
      {"not interactable", kShop, kShop, 0},
  };
  // The shop button has a listener too, which must never run.
  int shopClicks = 0;
  Get<Button>("Canvas/Home/BtnShop")->onClick.AddListener([&] { ++shopClicks; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clicks = 0;
    Pointer(PointerAction::Down, c.down);
    EXPECT_EQ(UiSystem::Current()->pressed() != nullptr, c.down == kStart);
    Pointer(PointerAction::Up, c.up);
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(UiSystem::Current()->pressed(), nullptr);
  }
  EXPECT_EQ(shopClicks, 0);

  // A press and release within one frame is a click as well.
  clicks = 0;
  Input::InjectPointer(0, PointerAction::Down, kStart);
  Input::InjectPointer(0, PointerAction::Up, kStart);
  rt.Frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiSystemTest, ClickByPathActsLikeAFingerOnTheButton) {
  EXPECT_TRUE(TapControl("Canvas/Home/BtnStart"));
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(TapControl("Canvas/Home/BtnShop"));  // not interactable
  EXPECT_FALSE(TapControl("Canvas/Home/Missing"));  // no such object
  EXPECT_EQ(UiSystem::FindButton("Canvas/Home/Missing"), nullptr);

  // A group that is not interactable disables every control below it.
  auto* group = rt.world().Find("Canvas/Home")->AddComponent<CanvasGroup>();
  group->interactable = false;
  EXPECT_FALSE(TapControl("Canvas/Home/BtnStart"));
  Tap(kStart);
  EXPECT_EQ(clicks, 1);
  group->interactable = true;

  // An inactive panel's button cannot be clicked.
  rt.world().Find("Canvas/Home")->SetActive(false);
  EXPECT_FALSE(TapControl("Canvas/Home/BtnStart"));
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiSystemTest, ABlockingCoverStopsPressesEvenWhenInvisible) {
  GameObject* cover = this->cover();
  auto* group = cover->GetComponent<CanvasGroup>();
  cover->SetActive(true);  // opacity 0, blocking: the scene switch's first moment

  EXPECT_FALSE(TapControl("Canvas/Home/BtnStart"));
  Tap(kStart);
  Tap(kEmpty);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(Get<Joystick>("Canvas/Stick")->isDragging());

  // The same cover not blocking lets the finger through to the button.
  group->blocksRaycasts = false;
  Tap(kStart);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(TapControl("Canvas/Home/BtnStart"));
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiSystemTest, GroupOpacityMultipliesIntoVertexAlpha) {
  auto* start = Get<Image>("Canvas/Home/BtnStart");
  start->color.a = 0.8f;
  auto alphaOfStart = [&] {
    const UiDrawList& list = *UiSystem::Current()->BuildUiDrawList(1080, 1920);
    // The start button's rectangle is the only quad that covers its centre with its colour.
    for (size_t i = 0; i + 5 < list.vertices.size(); i += 6) {
      const UiVertex& v = list.vertices[i];
      if (v.mode == 0 && v.color.r == start->color.r && v.color.b == start->color.b && v.shape.x == 200)
        return v.color.a;
    }
    return -1.0f;
  };
  EXPECT_FLOAT_EQ(alphaOfStart(), 0.8f);
  auto* home = rt.world().Find("Canvas/Home")->AddComponent<CanvasGroup>();
  home->setAlpha(0.5f);
  EXPECT_FLOAT_EQ(alphaOfStart(), 0.4f);
  auto* button = rt.world().Find("Canvas/Home/BtnStart")->AddComponent<CanvasGroup>();
  button->setAlpha(0.5f);
  EXPECT_FLOAT_EQ(alphaOfStart(), 0.2f);  // nested groups multiply
  home->setAlpha(0);
  EXPECT_EQ(alphaOfStart(), -1.0f);  // fully faded shapes are left out
}

TEST_F(UiSystemTest, ImageFillShowsOnlyTheLeftPart) {
  auto* bar = Get<Image>("Canvas/Home/BtnStart");
  auto quad = [&](float fill, const char* picture) {
    bar->fillAmount = fill;
    bar->picture = picture;
    const UiDrawList& list = *UiSystem::Current()->BuildUiDrawList(1080, 1920);
    glm::vec2 lo(1e9f), hi(-1e9f), uvHi(0);
    for (const UiVertex& v : list.vertices) {
      if (v.shape.z != 40 && v.mode != 2) continue;  // the bar: radius 40, or the only picture
      lo = glm::min(lo, v.pos);
      hi = glm::max(hi, v.pos);
      uvHi = glm::max(uvHi, v.uv);
    }
    return std::make_tuple(lo, hi, uvHi);
  };
  auto [lo, hi, uv] = quad(0.25f, "");
  EXPECT_FLOAT_EQ(lo.x, 340);
  EXPECT_FLOAT_EQ(hi.x, 440);  // a quarter of 400
  EXPECT_FLOAT_EQ(hi.y - lo.y, 160);
  std::tie(lo, hi, uv) = quad(0.6f, "bar_fill");
  EXPECT_FLOAT_EQ(hi.x, 340 + 240);
  EXPECT_FLOAT_EQ(uv.x, 0.6f);  // a picture is cut, not squeezed
  EXPECT_FLOAT_EQ(uv.y, 1);
  std::tie(lo, hi, uv) = quad(0, "");
  EXPECT_GT(lo.x, hi.x);  // nothing drawn
}

TEST_F(UiSystemTest, DrawListHoldsTheScreenInHierarchyOrder) {
  const UiDrawList& list = *UiSystem::Current()->BuildUiDrawList(1080, 1920);
  ASSERT_FALSE(list.batches.empty());
  uint32_t covered = 0;
  for (const UiBatch& b : list.batches) {
    EXPECT_EQ(b.firstVertex, covered);
    covered += b.vertexCount;
    EXPECT_TRUE(b.texture != UiBatch::Texture::FontAtlas || b.font != nullptr);
  }
  EXPECT_EQ(covered, list.vertices.size());
  // The start button's rounded rectangle: screen pixels, half size and radius in the shape.
  bool found = false;
  for (const UiVertex& v : list.vertices) {
    if (v.mode != 0 || v.shape != glm::vec3(200, 80, 40)) continue;
    found = true;
    EXPECT_GE(v.pos.x, 340 - 0.01f);
    EXPECT_LE(v.pos.x, 740 + 0.01f);
    EXPECT_GE(v.pos.y, 1280 - 0.01f);
    EXPECT_LE(v.pos.y, 1440 + 0.01f);
  }
  EXPECT_TRUE(found);
  // Its label's glyphs come after it (drawn on top) and inside it.
  size_t firstGlyph = list.vertices.size(), lastButton = 0;
  for (size_t i = 0; i < list.vertices.size(); ++i) {
    const UiVertex& v = list.vertices[i];
    if (v.mode == 0 && v.shape == glm::vec3(200, 80, 40)) lastButton = i;
    if (v.mode == 1 && v.pos.y > 1280 && v.pos.y < 1440) firstGlyph = std::min(firstGlyph, i);
  }
  EXPECT_LT(lastButton, firstGlyph);
  EXPECT_LT(firstGlyph, list.vertices.size());
}

TEST_F(UiSystemTest, InputFieldTakesTypingAndBackspace) {
  auto* field = Get<InputField>("Canvas/Home/Name");
  auto* shown = Get<Text>("Canvas/Home/Name/Value");
  auto* hint = Get<Text>("Canvas/Home/Name/Hint");
  std::vector<std::string> changes, ends;
  field->onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
  field->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });

  Input::InjectText("x");  // typing before the field has focus goes nowhere
  rt.Frame();
  EXPECT_EQ(field->text, "");
  Tap(kName);
  ASSERT_TRUE(field->isFocused());

  Input::InjectText("Añ");
  rt.Frame();
  EXPECT_EQ(field->text, "Añ");
  EXPECT_EQ(shown->text, "Añ");
  EXPECT_FALSE(hint->enabled());
  Key(Key::Backspace);  // removes the whole two-byte character
  EXPECT_EQ(field->text, "A");
  Input::InjectText("bcdefg");  // the limit is five characters
  rt.Frame();
  EXPECT_EQ(field->text, "Abcde");
  Key(Key::Home);
  Key(Key::Delete);
  EXPECT_EQ(field->text, "bcde");
  EXPECT_EQ((std::vector<std::string>{"Añ", "A", "Abcde", "bcde"}), changes);

  Key(Key::Enter);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ((std::vector<std::string>{"bcde"}), ends);
  Key(Key::Backspace);  // no longer editing
  EXPECT_EQ(field->text, "bcde");

  // Focus again, then a press elsewhere ends the edit.
  Tap(kName);
  EXPECT_TRUE(field->isFocused());
  Tap(kEmpty);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends.size(), 2u);
}

TEST_F(UiSystemTest, ToggleFlipsAndShowsItsTick) {
  auto* toggle = Get<Toggle>("Canvas/Home/Music");
  auto* tick = Get<Image>("Canvas/Home/Music/Tick");
  std::vector<bool> heard;
  toggle->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
  EXPECT_TRUE(tick->enabled());
  EXPECT_TRUE(TapControl("Canvas/Home/Music"));
  EXPECT_FALSE(toggle->isOn);
  EXPECT_FALSE(tick->enabled());
  Tap({840, 960});
  EXPECT_TRUE(toggle->isOn);
  EXPECT_EQ((std::vector<bool>{false, true}), heard);
}

TEST_F(UiSystemTest, SliderFollowsThePointerAlongItsWidth) {
  auto* slider = Get<Slider>("Canvas/Home/Volume");
  auto* fill = Get<RectTransform>("Canvas/Home/Volume/Fill");
  std::vector<float> heard;
  slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
  Pointer(PointerAction::Down, {290 + 125, kVolume.y});
  EXPECT_FLOAT_EQ(slider->value, 0.25f);
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.25f);
  Pointer(PointerAction::Move, {1000, kVolume.y + 300});  // past the end, off the bar: clamped
  EXPECT_FLOAT_EQ(slider->value, 1.0f);
  Pointer(PointerAction::Up, {1000, kVolume.y + 300});
  EXPECT_EQ((std::vector<float>{0.25f, 1.0f}), heard);
  slider->wholeNumbers = true;
  slider->maxValue = 10;
  slider->SetValue(3.4f);
  EXPECT_FLOAT_EQ(slider->value, 3);
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.3f);
}

TEST_F(UiSystemTest, CanvasWithTheHigherSortingOrderIsOnTop) {
  // A popup canvas covering the screen, enabled after the home canvas.
  GameObject* popup = rt.world().CreateObject("Popup");
  auto* canvas = popup->AddComponent<Canvas>();
  popup->AddComponent<Image>();
  canvas->sortingOrder = -1;  // below the home canvas (order 0): the button still takes presses
  EXPECT_EQ(UiSystem::Current()->Raycast(kStart).object->name(), "BtnStart");
  EXPECT_TRUE(TapControl("Canvas/Home/BtnStart"));
  canvas->sortingOrder = 1;
  EXPECT_EQ(UiSystem::Current()->Raycast(kStart).object, popup);
  EXPECT_FALSE(TapControl("Canvas/Home/BtnStart"));
  // Drawn last as well.
  const UiDrawList& list = *UiSystem::Current()->BuildUiDrawList(1080, 1920);
  ASSERT_GE(list.vertices.size(), 6u);
  EXPECT_EQ(list.vertices.back().shape, glm::vec3(540, 960, 0));
  popup->SetActive(false);
  EXPECT_TRUE(TapControl("Canvas/Home/BtnStart"));
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiSystemTest, JoystickFollowsADragOnThePlayArea) {
  auto* stick = Get<Joystick>("Canvas/Stick");
  struct Case {
    glm::vec2 offset;  // from where the finger went down, screen pixels (y down)
    glm::vec2 axes;
  };
  const Case cases[] = {
      {{0, 0}, {0, 0}},
      {{75, 0}, {0.5f, 0}},
      {{0, -150}, {0, 1}},  // up the screen is up
      {{75, 75}, {0.5f, -0.5f}},
      {{600, 0}, {1, 0}},  // beyond the radius: clamped to the rim
      {{-300, 300}, {-0.70710678f, -0.70710678f}},
  };
  Pointer(PointerAction::Down, kEmpty);
  ASSERT_TRUE(stick->isDragging());
  EXPECT_EQ(stick->dragOrigin(), kEmpty);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offset.x << ", " << c.offset.y);
    Pointer(PointerAction::Move, kEmpty + c.offset);
    EXPECT_NEAR(stick->Horizontal(), c.axes.x, 1e-5f);
    EXPECT_NEAR(stick->Vertical(), c.axes.y, 1e-5f);
    EXPECT_LE(std::abs(stick->Horizontal()), 1.0f);
    EXPECT_LE(std::abs(stick->Vertical()), 1.0f);
  }
  // Drawn while held: the base at the press, the knob at the rim toward the finger.
  const UiDrawList& list = *UiSystem::Current()->BuildUiDrawList(1080, 1920);
  bool knob = false;
  for (const UiVertex& v : list.vertices) {
    if (v.shape == glm::vec3(60, 60, 60))
      knob = knob || glm::distance(v.pos - v.local, kEmpty + glm::vec2(-106.066f, 106.066f)) < 0.01f;
  }
  EXPECT_TRUE(knob);

  Pointer(PointerAction::Up, kEmpty);
  EXPECT_FALSE(stick->isDragging());
  EXPECT_EQ(stick->Direction(), glm::vec2(0));

  // A press on a button does not start the stick.
  Pointer(PointerAction::Down, kStart);
  Pointer(PointerAction::Move, kStart + glm::vec2(100, 0));
  EXPECT_FALSE(stick->isDragging());
  EXPECT_EQ(stick->Horizontal(), 0);
  Pointer(PointerAction::Up, kStart + glm::vec2(100, 0));
}

TEST_F(UiSystemTest, JoystickReadsArrowKeysAndWasd) {
  auto* stick = Get<Joystick>("Canvas/Stick");
  struct Case {
    std::vector<engine::Key> held;
    glm::vec2 axes;
  };
  const Case cases[] = {
      {{Key::W}, {0, 1}},
      {{Key::A}, {-1, 0}},
      {{Key::Down}, {0, -1}},
      {{Key::Right}, {1, 0}},
      {{Key::W, Key::D}, {0.70710678f, 0.70710678f}},
      {{Key::Left, Key::Right}, {0, 0}},
      {{}, {0, 0}},
  };
  for (const Case& c : cases) {
    for (engine::Key k : c.held) Input::InjectKey(k, true);
    rt.Frame();
    EXPECT_NEAR(stick->Horizontal(), c.axes.x, 1e-5f);
    EXPECT_NEAR(stick->Vertical(), c.axes.y, 1e-5f);
    EXPECT_EQ(stick->isHeld(), c.axes != glm::vec2(0));  // opposite keys cancel out
    for (engine::Key k : c.held) Input::InjectKey(k, false);
    rt.Frame();
  }
  stick->keyboard = false;
  Input::InjectKey(Key::W, true);
  rt.Frame();
  EXPECT_EQ(stick->Vertical(), 0);
}
