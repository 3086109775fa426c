// The desktop consent: asked once per data folder through the screens' form, then remembered.
#include <fstream>
#include <gtest/gtest.h>

#include "engine/core/Log.h"

#include "services/consent/LocalConsentService.h"

#include "tests/services/ServiceRun.h"

namespace services {
namespace {

// Checks that the answer given in the consent form is kept in consent.json and decides whether ads
// may be requested. Each test builds a service on the fixture's thread and folder, starts
// RequestInfoUpdate, calls LoadAndShowFormIfRequired from inside its callback, and runs three
// frames for both to answer. A second service on the same path plays the next start of the
// program.
class LocalConsentServiceTest : public test::ServiceRun {
 protected:
  // Runs both steps as the consent wrapper does and returns whether the form was shown.
  bool RunSteps(LocalConsentService& consent, bool answer) {
    bool shown = false;
    // The presenter replies before it returns, so no frame is spent waiting for a person; shown
    // stays false if the service never calls it.
    consent.SetFormPresenter([&](std::function<void(bool)> reply) {
      shown = true;
      reply(answer);
    });
    bool done = false;
    consent.RequestInfoUpdate({}, [&](const ConsentError& e) {
      EXPECT_FALSE(e);
      consent.LoadAndShowFormIfRequired([&](const ConsentError& e2) {
        EXPECT_FALSE(e2);
        done = true;
      });
    });
    rt->RunFrames(3);
    EXPECT_TRUE(done);
    return shown;
  }
};

TEST_F(LocalConsentServiceTest, TheAnswerIsAskedOnceAndRemembered) {
  {
    LocalConsentService consent(rt->mainThread(), folder.path("consent.json"));
    EXPECT_TRUE(RunSteps(consent, false));
    EXPECT_FALSE(consent.CanRequestAds());
  }
  // The first service is gone by now, so whatever this one knows came from the file. It is offered
  // true, the opposite of the stored false, so a second form would also change the final answer.
  LocalConsentService later(rt->mainThread(), folder.path("consent.json"));
  EXPECT_FALSE(RunSteps(later, true)) << "no second form";
  EXPECT_FALSE(later.CanRequestAds()) << "the remembered answer holds";
  EXPECT_EQ(ReadFile(folder.path("consent.json")), "{\"canRequestAds\":false}\n");
}

TEST_F(LocalConsentServiceTest, WithoutAFormAdsMayBeRequestedAndNothingIsRemembered) {
  LocalConsentService consent(rt->mainThread(), folder.path("consent.json"));
  bool done = false;
  consent.RequestInfoUpdate(
      {}, [&](const ConsentError&) { consent.LoadAndShowFormIfRequired([&](const ConsentError&) { done = true; }); });
  rt->RunFrames(3);
  EXPECT_TRUE(done);
  EXPECT_TRUE(consent.CanRequestAds());
  EXPECT_FALSE(std::filesystem::exists(folder.path("consent.json")));
}

TEST_F(LocalConsentServiceTest, AnUnreadableAnswerIsReportedAndAskedAgain) {
  // Valid JSON, but with a string where a boolean belongs.
  std::ofstream(folder.path("consent.json")) << "{\"canRequestAds\": \"maybe\"}";
  engine::Log::Capture log;
  LocalConsentService consent(rt->mainThread(), folder.path("consent.json"));
  EXPECT_TRUE(RunSteps(consent, true));
  EXPECT_TRUE(log.contains(folder.path("consent.json"))) << log.text();
  EXPECT_TRUE(consent.CanRequestAds());
}

}  // namespace
}  // namespace services
