#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include "game/ads/HouseAdOverlay.h"
#include "game/lang/GameLanguage.h"
#include "game/ui/PanelMotion.h"

#include "tests/support/ShippedGameFixture.h"
#include "tests/support/TapControl.h"

namespace kelvora::test {
namespace {

// Clear space between a button's label and its edge, reference pixels: at least this much, and
// half the corner radius where the ends are rounded, so letters keep off the curve.
constexpr float kMinButtonPadding = 14;
constexpr float kRoundEndShare = 0.5f;
constexpr float kSlack = 0.5f;  // layout rounding
// The smallest letters a label may be drawn with, in screen pixels per em on a phone 540 pixels
// wide (the window's default size): smaller reads as noise.
constexpr float kSmallestPixels = 12;
constexpr float kPhoneWidth = 540;

std::string PathOf(const engine::GameObject* go, const engine::GameObject* top) {
  std::string path = go->name();
  for (const engine::Transform* t = go->transform()->parent(); t && t->gameObject() != top; t = t->parent())
    path = t->gameObject()->name() + "/" + path;
  return path;
}

// The button a label is drawn on: the nearest picture above it (or its own), when that picture
// is a button's. A label on a badge over a button (the AD tag) belongs to the badge.
const engine::GameObject* ButtonOf(const engine::GameObject* label, const engine::GameObject* top) {
  for (const engine::Transform* t = label->transform(); t && t->gameObject() != top; t = t->parent()) {
    const engine::GameObject* go = t->gameObject();
    if (go->GetComponent<engine::Image>()) return go->GetComponent<engine::Button>() ? go : nullptr;
  }
  return nullptr;
}

class TextFitTest : public ShippedGameFixture {
 protected:
  // Every problem of the labels shown under `screen` in the current language.
  void CheckScreen(engine::GameObject* screen, const std::string& lang, std::vector<std::string>& problems) {
    engine::UiSystem* ui = engine::UiSystem::Current();
    std::vector<engine::Text*> labels;
    screen->GetComponentsInChildren<engine::Text>(labels);
    for (engine::Text* label : labels) {
      engine::GameObject* go = label->gameObject();
      engine::UiPlacement at;
      if (label->text.empty() || !go->activeInHierarchy() || !ui->Locate(*go, at)) continue;
      const engine::TextLayout& layout = label->Layout(at.rect.size);
      const glm::vec2 extent = layout.extent();
      std::ostringstream where;
      where << "screen " << screen->name() << ", label " << PathOf(go, screen) << " \"" << label->text
            << "\", language " << lang;
      // Reference pixels to the phone's screen pixels: the canvas scale (and any scale of the
      // label's parents) at this screen, then this screen's width to the phone's.
      const float screenWidth = float(engine::Input::screenWidth());
      const float pixels = label->resolvedSize() * at.scale().y * kPhoneWidth / screenWidth;
      if (pixels + 0.01f < kSmallestPixels) {
        problems.push_back(where.str() + ": drawn at " + std::to_string(pixels) + " px on a phone " +
                           std::to_string(int(kPhoneWidth)) + " wide, below " + std::to_string(int(kSmallestPixels)));
        continue;
      }
      if (extent.x > at.rect.size.x + kSlack || extent.y > at.rect.size.y + kSlack || layout.splitWord()) {
        problems.push_back(where.str() + ": text " + std::to_string(int(extent.x)) + "x" +
                           std::to_string(int(extent.y)) + " overflows its rectangle " +
                           std::to_string(int(at.rect.size.x)) + "x" + std::to_string(int(at.rect.size.y)));
        continue;
      }
      const engine::GameObject* button = ButtonOf(go, screen);
      engine::UiPlacement bat;
      if (!button || !ui->Locate(*button, bat)) continue;
      const auto* picture = button->GetComponent<engine::Image>();
      const float radius = std::min(picture->cornerRadius, 0.5f * std::min(bat.rect.size.x, bat.rect.size.y));
      const float pad = std::max(kMinButtonPadding, kRoundEndShare * radius);
      // Both rectangles on screen, then back in the button's reference pixels.
      glm::vec2 blo, bhi;
      bat.ScreenBounds(blo, bhi);
      const float perPixel = bat.scale().x > 0 ? 1 / bat.scale().x : 1;
      for (const engine::TextLine& line : layout.lines()) {
        if (line.width <= 0) continue;
        const float left = at.ToScreen({at.rect.min.x + line.left, at.rect.min.y}).x;
        const float right = at.ToScreen({at.rect.min.x + line.left + line.width, at.rect.min.y}).x;
        const float room = std::min(left - blo.x, bhi.x - right) * perPixel;
        if (room + kSlack < pad) {
          problems.push_back(where.str() + ": " + std::to_string(int(room)) + " px from the edge of button " +
                             PathOf(button, screen) + ", wants " + std::to_string(int(pad)));
          break;
        }
      }
    }
  }
};

// Every screen under the shipped canvases, in every language of the table: each label's text
// fits its rectangle at a readable size, and a button's label keeps clear of the button's
// (rounded) ends.
TEST_F(TextFitTest, EveryLabelFitsInEveryLanguage) {
  Launch();
  ASSERT_TRUE(RevealLevelTestButtons());  // the developer's row is hidden until asked for
  // The house ads' overlay switches its banner and full-screen ad by the ad provider's state
  // every frame; held still, they are measured like the other screens.
  HouseAdOverlay* overlay = rt->world().FindObjectOfType<HouseAdOverlay>();
  ASSERT_TRUE(overlay);
  overlay->setEnabled(false);
  GameLanguage* language = GameLanguage::Instance();
  ASSERT_TRUE(language);
  ASSERT_GE(GameLanguage::dictionary.size(), 11u);

  // The screens: every child of a root object that carries a canvas.
  std::vector<engine::GameObject*> screens;
  for (int scene = 0; scene < 2; ++scene)
    for (engine::GameObject* root : rt->world().roots(scene)) {
      if (!root->GetComponent<engine::Canvas>()) continue;
      for (engine::Transform* child : root->transform()->children()) screens.push_back(child->gameObject());
    }
  ASSERT_GE(screens.size(), 10u);
  // Dialogs a screen opens over itself (a panel with its own motion inside a screen, as the
  // booster question on the race's overlay) are screens too, measured with their screen shown.
  std::vector<std::pair<engine::GameObject*, engine::GameObject*>> shown;  // (screen, its screen)
  for (engine::GameObject* screen : screens) {
    shown.emplace_back(screen, nullptr);
    std::vector<PanelMotion*> dialogs;
    screen->GetComponentsInChildren<PanelMotion>(dialogs, true);
    for (PanelMotion* dialog : dialogs)
      if (dialog->gameObject() != screen) shown.emplace_back(dialog->gameObject(), screen);
  }

  std::vector<std::string> problems;
  for (const auto& [code, texts] : GameLanguage::dictionary) {
    language->SetLanguage(code);
    GameLanguage::evtChangeFont.Invoke();  // every label that started re-reads, also without a font asset
    for (const auto& [screen, outer] : shown) {
      const bool outerWas = outer && outer->activeSelf(), was = screen->activeSelf();
      if (outer) outer->SetActive(true);
      screen->SetActive(true);
      // Labels shown for the first time start and read their text; a panel with an opening
      // motion is measured once it has grown to its size.
      rt->RunFrames(screen->GetComponent<PanelMotion>() ? 16 : 1);
      CheckScreen(screen, code, problems);
      screen->SetActive(was);
      if (outer) outer->SetActive(outerWas);
    }
    engine::Time::setTimeScale(1);  // the ad notice stops time while it is up
  }
  std::string all;
  for (const std::string& p : problems) all += "\n  " + p;
  EXPECT_TRUE(problems.empty()) << problems.size() << " labels do not fit:" << all;
}

}  // namespace
}  // namespace kelvora::test
