/*
 * Checks that locale strings, language codes and some country codes map to English language names,
 * and that the runtime's deviceLanguage option decides the reported name.
 */
#include <gtest/gtest.h>

#include "engine/platform/DeviceLanguage.h"
#include "engine/runtime/Runtime.h"

namespace engine::test {
namespace {

TEST(DeviceLanguage, CodesAndLocalesNameTheirLanguage) {
  // The table mixes language and country codes, so ja and JP both give Japanese. Region, script
  // and encoding suffixes do not change the result, and empty or unrecognised input gives Unknown.
  const std::pair<const char*, const char*> cases[] = {
      {"vi_VN.UTF-8", "Vietnamese"},
      {"de_DE.UTF-8", "German"},
      {"sv_SE.UTF-8", "Swedish"},
      {"pt_BR", "Portuguese"},
      {"zh-Hant", "Chinese"},
      {"ja", "Japanese"},
      {"JP", "Japanese"},
      {"KR", "Korean"},
      {"VI", "Vietnamese"},
      {"en", "English"},
      {"C.UTF-8", "Unknown"},
      {"POSIX", "Unknown"},
      {"", "Unknown"},
      {"xx_YY", "Unknown"},
      {"ru_RU@euro", "Russian"},
  };
  for (const auto& [code, name] : cases) EXPECT_EQ(DeviceLanguage::FromCode(code), name) << code;
}

TEST(DeviceLanguage, TheRunsOverrideWinsOverTheDesktop) {
  Runtime rt({.headless = true, .deviceLanguage = "KR"});
  EXPECT_EQ(DeviceLanguage::Name(), "Korean");
}

}  // namespace
}  // namespace engine::test
