/*
 * Drives the popup manager in a headless runtime and checks how popups open, queue, stack and
 * hide. The fixture gives the world three templates and points the manager at them; Make creates a
 * popup from one, and a test then shows, queues or hides it and runs frames until its clips have
 * ended. What the tests read is mostly the manager's own state: the stack, the queue, the showing
 * flag and the backdrop's place among its siblings. Popups without an animator hide at once, which
 * lets several tests do without running time.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"

#include "game/popups/BasePopup.h"
#include "game/popups/PopupManager.h"
#include "game/popups/SingletonPopup.h"

namespace kelvora::test {

// Popups of the framework's own tests: one with the shipped show and hide clips (0.25 s and
// 0.2 s), one with no animator at all, one of which only one instance exists.
class ClipPopup : public PopupSystem::BasePopup {
 public:
  // Forwarding to BasePopup keeps its reflected members, among them the two clip names that the
  // template sets.
  static void reflect(engine::Reflector& r) { BasePopup::reflect(r); }
};
class PlainPopup : public PopupSystem::BasePopup {
 public:
  static void reflect(engine::Reflector& r) { BasePopup::reflect(r); }
};
class OnlyPopup : public PopupSystem::SingletonPopup<OnlyPopup> {
 public:
  static void reflect(engine::Reflector& r) { BasePopup::reflect(r); }
};
// Registered as a component but placed in no template, so creating one has to fail.
class NoTemplatePopup : public PopupSystem::BasePopup {
 public:
  static void reflect(engine::Reflector& r) { BasePopup::reflect(r); }
};
// Registration ties the class to the name that the templates below give as "type".
ENGINE_COMPONENT(ClipPopup);
ENGINE_COMPONENT(PlainPopup);
ENGINE_COMPONENT(OnlyPopup);
ENGINE_COMPONENT(NoTemplatePopup);

namespace {

using PopupSystem::BasePopup;
using PopupSystem::PopupManager;

// Waits and expected delays are worked out from these, so they have to change together with the
// clips in the asset.
constexpr float kShowClip = 0.25f, kHideClip = 0.2f;  // assets/anim/Popup.json

class PopupManagerTest : public ::testing::Test {
 protected:
  PopupManagerTest() {
    engine::Log::SetEcho(false);
    const std::string rect =
        R"({"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})";
    // Unscaled time keeps the clips running at time scale 0, which the paused-game test depends
    // on.
    const std::string clips = R"({"type": "Animator", "controller": "Popup", "unscaledTime": true})";
    world().AddTemplate(
        "test/ClipPopup",
        R"({"name": "ClipPopup", "components": [)" + rect + "," + clips +
            R"(, {"type": "ClipPopup", "showAnimationClip": "PopupShow", "hideAnimationClip": "PopupHide"}]})",
        "test");
    world().AddTemplate("test/PlainPopup",
                        R"({"name": "PlainPopup", "components": [)" + rect + R"(, {"type": "PlainPopup"}]})", "test");
    world().AddTemplate("test/OnlyPopup",
                        R"({"name": "OnlyPopup", "components": [)" + rect + R"(, {"type": "OnlyPopup"}]})", "test");
    manager = PopupManager::Instance();
    // Set after the templates are added and before any Make call, because new popups are looked up
    // through this list.
    manager->popupTemplates = {engine::TemplateRef("test/ClipPopup"), engine::TemplateRef("test/PlainPopup"),
                               engine::TemplateRef("test/OnlyPopup")};
  }
  // The echo switch is shared by the whole process, so it is put back for the tests that follow.
  ~PopupManagerTest() override { engine::Log::SetEcho(true); }

  engine::World& world() { return rt.world(); }
  template <class T>
  T* Make() {
    T* p = PopupManager::CreateNewInstance<T>();
    EXPECT_TRUE(p);
    rt.Frame();  // created in one frame, used in the next, as a button press would
    return p;
  }
  // Bottom first: the back entry is the popup on top.
  std::vector<BasePopup*> Stack() const {
    std::vector<BasePopup*> out;
    for (const auto& p : manager->popupStacks) out.push_back(p.get());
    return out;
  }
  int BackdropIndex() const { return manager->transparent->transform()->GetSiblingIndex(); }
  bool BackdropShown() const { return manager->transparent->gameObject()->activeSelf(); }

  engine::Runtime rt{{.headless = true, .seed = 1, .assetsDir = engine::DefaultAssetsDir()}};
  PopupManager* manager = nullptr;
};

TEST_F(PopupManagerTest, ManagerComesFromItsResourceOnce) {
  ASSERT_TRUE(manager);
  EXPECT_EQ(manager->gameObject()->name(), "[PopupManager]");
  EXPECT_EQ(manager->gameObject()->sceneIndex(), 0);  // kept across scene loads
  EXPECT_EQ(PopupManager::Instance(), manager);
  EXPECT_EQ(manager->defaultSortingOrder, manager->canvas->sortingOrder);
  EXPECT_FALSE(BackdropShown());
}

TEST_F(PopupManagerTest, QueuedPopupOpensAtOnceOrWaitsHiddenUntilTheOneShowingStartsToHide) {
  std::vector<std::string> order;
  ClipPopup* first = Make<ClipPopup>();
  first->Queue([&] { order.push_back("init first"); });
  EXPECT_TRUE(first->IsShowed());  // nothing was showing: at once
  EXPECT_TRUE(manager->hasPopupShowing);

  PlainPopup* second = Make<PlainPopup>();
  second->Queue([&] { order.push_back("init second"); });
  EXPECT_FALSE(second->IsShowed());
  EXPECT_FALSE(second->gameObject()->activeSelf());  // waits hidden
  ASSERT_EQ(manager->popupQueue.size(), 1u);

  first->Hide([&] { order.push_back("hidden first"); });
  // The next queued popup opens when the first starts to hide, before its clip ends.
  EXPECT_TRUE(second->IsShowed());
  EXPECT_TRUE(second->gameObject()->activeSelf());
  EXPECT_TRUE(manager->popupQueue.empty());
  EXPECT_EQ(order, (std::vector<std::string>{"init first", "init second"}));
  // The reference turns false when its popup is destroyed, whereas the raw pointer would be left
  // dangling and could not be tested.
  engine::Ref<ClipPopup> firstRef(first);
  // 0.2 s for the clip and 0.05 s, three frames at 60 a second, to spare.
  rt.RunFor(kHideClip + 0.05);
  EXPECT_EQ(order.back(), "hidden first");
  EXPECT_FALSE(firstRef);  // its instance is gone
}

struct OverlayCase {
  const char* name;
  bool overlay;
  int openBefore;
  // One hide clip for each popup that has to go first: two give 2 * 0.2 = 0.4 s, none gives 0.
  float showDelay;  // seconds until the new popup's show clip starts
  size_t stackAfter;
};

class PopupOverlayTest : public PopupManagerTest, public ::testing::WithParamInterface<OverlayCase> {};

TEST_P(PopupOverlayTest, OverlayKeepsWhatIsOpenAndReplacingHidesItFirst) {
  const OverlayCase c = GetParam();
  std::vector<std::string> hidden;
  std::vector<BasePopup*> open;
  for (int i = 0; i < c.openBefore; ++i) {
    ClipPopup* p = Make<ClipPopup>();
    // Opened as overlays so that the earlier ones stay; the last callback notes when a popup has
    // finished hiding.
    p->Show(nullptr, true, [&hidden, i] { hidden.push_back("open " + std::to_string(i)); });
    open.push_back(p);
  }
  std::vector<BasePopup*> closing;
  manager->EvtPopupClose.Add([&](BasePopup* p) { closing.push_back(p); });
  rt.RunFor(kShowClip + 0.05);
  ClipPopup* next = Make<ClipPopup>();
  double openedAt = -1;
  // Taken after Make, whose own frame would otherwise count towards the delay.
  const double start = rt.time().unscaledTime;
  manager->EvtPopupOpen.Add([&](BasePopup* p) {
    if (p == next) openedAt = rt.time().unscaledTime - start;
  });
  next->Show(nullptr, c.overlay, nullptr);
  rt.RunFor(0.6);
  // The tolerance is one and a half frames, 0.025 s, far below one 0.2 s hide clip, so waiting for
  // one clip instead of two would fail.
  EXPECT_NEAR(openedAt, c.showDelay, 1.5 / 60) << c.name;
  EXPECT_EQ(Stack().size(), c.stackAfter);
  EXPECT_EQ(Stack().back(), next);
  // Told to hide top first; each one's callback runs once its own hide clip has ended.
  if (!c.overlay) {
    // By now these popups are gone; the pointers are compared as addresses and must not be
    // followed.
    EXPECT_EQ(closing, std::vector<BasePopup*>(open.rbegin(), open.rend()));
    EXPECT_EQ(hidden.size(), open.size());
  }
  if (c.overlay) {
    EXPECT_TRUE(hidden.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PopupOverlayTest,
                         ::testing::Values(OverlayCase{"OverTwo", true, 2, 0, 3},
                                           OverlayCase{"ReplacingTwo", false, 2, 2 * kHideClip, 1},
                                           OverlayCase{"ReplacingNone", false, 0, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupManagerTest, BackdropSitsUnderTheTopPopupAndGoesWithTheLast) {
  // Raised first, since otherwise the final check of the default order would pass without any
  // reset.
  manager->SetSortingOrder(manager->defaultSortingOrder + 30);
  PlainPopup* lower = Make<PlainPopup>();
  lower->Show();
  PlainPopup* upper = Make<PlainPopup>();
  upper->Show();
  EXPECT_TRUE(BackdropShown());
  // Siblings run lower, backdrop, upper here, so the backdrop lies over everything but the top
  // popup; once upper goes it has to move below lower.
  EXPECT_EQ(BackdropIndex(), upper->transform()->GetSiblingIndex() - 1);
  EXPECT_GT(BackdropIndex(), lower->transform()->GetSiblingIndex());

  upper->Hide();  // no clip: gone at once
  EXPECT_EQ(Stack(), std::vector<BasePopup*>{lower});
  EXPECT_TRUE(BackdropShown());
  EXPECT_EQ(BackdropIndex(), lower->transform()->GetSiblingIndex() - 1);

  lower->Hide();
  EXPECT_TRUE(Stack().empty());
  EXPECT_FALSE(BackdropShown());
  EXPECT_FALSE(manager->hasPopupShowing);
  EXPECT_EQ(manager->canvas->sortingOrder, manager->defaultSortingOrder);
}

TEST_F(PopupManagerTest, ShowingAShownPopupReplaysItAndBringsItToTheTop) {
  ClipPopup* a = Make<ClipPopup>();
  a->Show();
  ClipPopup* b = Make<ClipPopup>();
  b->Show();
  // Lets both show clips end, so the second Show meets popups that are fully open.
  rt.RunFor(kShowClip + 0.05);
  int shows = 0;
  a->Show([&] { ++shows; });  // already showing: no second entry
  EXPECT_EQ(Stack(), (std::vector<BasePopup*>{b, a}));
  EXPECT_GT(a->SortOrder(), b->SortOrder());
  EXPECT_GT(a->transform()->GetSiblingIndex(), b->transform()->GetSiblingIndex());
  EXPECT_EQ(BackdropIndex(), a->transform()->GetSiblingIndex() - 1);
  EXPECT_EQ(a->animator->currentStateName(), "PopupShow");
}

TEST_F(PopupManagerTest, PopupsShowAndHideWhileTheGameIsPaused) {
  engine::Time::setTimeScale(0);
  ClipPopup* p = Make<ClipPopup>();
  bool shown = false, hidden = false;
  p->Show([&] { shown = true; }, true, [&] { hidden = true; });
  rt.RunFor(kShowClip + 0.05);
  EXPECT_TRUE(shown);
  // Closing this way, without a callback of its own, still has to run the one given to Show.
  p->OnCloseClick();
  rt.RunFor(kHideClip + 0.05);
  EXPECT_TRUE(hidden);
}

struct ClipCase {
  bool animated;
  const char* clip;
  float seconds;
};

class ClipDurationTest : public PopupManagerTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(ClipDurationTest, LengthComesFromTheAnimatorsController) {
  const ClipCase c = GetParam();
  // The cast gives the conditional a common type; two sibling pointer types have none.
  BasePopup* p = c.animated ? static_cast<BasePopup*>(Make<ClipPopup>()) : Make<PlainPopup>();
  EXPECT_FLOAT_EQ(p->GetAnimationClipDuration(c.clip), c.seconds);
}

// An unknown clip, an empty name and a popup without an animator all give 0 rather than an error.
INSTANTIATE_TEST_SUITE_P(Clips, ClipDurationTest,
                         ::testing::Values(ClipCase{true, "PopupShow", kShowClip},
                                           ClipCase{true, "PopupHide", kHideClip}, ClipCase{true, "NoSuchClip", 0},
                                           ClipCase{true, "", 0}, ClipCase{false, "PopupShow", 0}));

TEST_F(PopupManagerTest, OneInstancePopupIsFoundOrMadeAndMadeAgainAfterHiding) {
  OnlyPopup* only = OnlyPopup::Instance();
  ASSERT_TRUE(only);
  EXPECT_EQ(OnlyPopup::Instance(), only);
  engine::Ref<OnlyPopup> first(only);
  only->Show();
  only->Hide();
  rt.Frame();
  EXPECT_FALSE(first);
  OnlyPopup* again = OnlyPopup::Instance();
  ASSERT_TRUE(again);
  // Ids are compared because a new popup may be given the old one's address.
  EXPECT_NE(engine::Ref<OnlyPopup>(again).id(), first.id());
}

// Both refusals return null and name what was missing, so a wrong name shows up in the log.
TEST_F(PopupManagerTest, MissingTemplateOrResourceIsRefusedWithAMessage) {
  engine::Log::Capture log;
  EXPECT_EQ(PopupManager::CreateNewInstance<NoTemplatePopup>(), nullptr);
  EXPECT_TRUE(log.contains("no popup template holds a NoTemplatePopup"));
  EXPECT_EQ(PopupManager::LoadResource<PopupManager>("NoSuchPopupResource"), nullptr);
  EXPECT_TRUE(log.contains("no resource named 'NoSuchPopupResource'"));
}

TEST_F(PopupManagerTest, CloseAllHidesEveryPopupAndTheBackdrop) {
  Make<PlainPopup>()->Show();
  Make<PlainPopup>()->Show();
  Make<PlainPopup>()->Show();
  manager->CloseAllPopup();
  EXPECT_TRUE(Stack().empty());
  EXPECT_FALSE(BackdropShown());
  // False means that nothing was left to hide.
  EXPECT_FALSE(manager->SequenceHidePopup());
}

}  // namespace
}  // namespace kelvora::test
