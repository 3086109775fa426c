#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/Browser.h"
#include "engine/runtime/Runtime.h"

namespace engine::test {
namespace {

struct AddressCase {
  const char* url;
  bool opened;
};

class BrowserTest : public ::testing::TestWithParam<AddressCase> {};

// Only plain web addresses go to the desktop's opener; nothing that another program could read
// as an option, a second argument or a local file.
TEST_P(BrowserTest, OpensPlainWebAddressesOnly) {
  const AddressCase c = GetParam();
  Runtime rt({.headless = true});
  Log::Capture log;
  EXPECT_EQ(Browser::OpenURL(c.url), c.opened) << c.url;
  EXPECT_EQ(Browser::Current()->opened().size(), c.opened ? 1u : 0u);
  EXPECT_EQ(log.contains("refused"), !c.opened);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, BrowserTest,
    ::testing::Values(AddressCase{"https://play.google.com/store/apps/details?id=com.kelvora.snowrace", true},
                      AddressCase{"http://localhost:8080/page", true}, AddressCase{"file:///etc/passwd", false},
                      AddressCase{"--help", false}, AddressCase{"https://a.example/x y", false},
                      AddressCase{"https://a.example/$(reboot)'", false}, AddressCase{"https://a.example/\n", false},
                      AddressCase{"https://", false}, AddressCase{"javascript:alert(1)", false}));

}  // namespace
}  // namespace engine::test
