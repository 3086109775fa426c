/*
 * Checks how material files are read, cached and reported, with JSON written to a temporary
 * folder. Each test writes its files, builds a library on that folder, opens a log capture and
 * then asks for materials, so the captured text holds just what the reading said. A bad field or
 * file costs a log line and falls back to defaults instead of failing the call. The last test
 * reads the shipped materials the same way and expects silence.
 */
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/runtime/Runtime.h"

#include "tests/engine/store/TempFolder.h"

namespace engine {
namespace {

class MaterialLibraryTest : public ::testing::Test {
 protected:
  // The echo setting is shared by the whole process, so TearDown turns it on again for the tests
  // that follow. The folder is made here because an output stream creates a file but not its
  // directory.
  void SetUp() override {
    Log::SetEcho(false);
    std::filesystem::create_directories(assets.path("materials"));
  }
  void TearDown() override { Log::SetEcho(true); }
  void Write(const std::string& name, const std::string& json) {
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before a library reads it.
    std::ofstream(assets.path("materials/" + name + ".json")) << json;
  }
  test::TempFolder assets;
};

TEST_F(MaterialLibraryTest, ReadsEveryField) {
  Write("Lava", R"({"color": [1, 0.4, 0.1], "emissive": "#ff6020", "glossiness": 0.8,
                   "transparent": true, "opacity": 0.5, "unlit": true, "style": "Lava",
                   "wobble": 0.1, "pulseSpeed": 1.5,
                   "sky": {"top": [0, 0, 1], "horizon": [1, 1, 1, 1]}})");
  MaterialLibrary lib(assets.root());
  Log::Capture log;
  const Material* m = lib.Get("Lava");
  EXPECT_EQ(log.text(), "");
  EXPECT_EQ(m->name, "Lava");
  // Three numbers are enough for a colour; its alpha is then 1.
  EXPECT_EQ(m->color, (Color{1, 0.4f, 0.1f, 1}));
  // The middle byte of the hex colour is green: 0x60 is 96, and 96 / 255 is about 0.376.
  EXPECT_NEAR(m->emissive.g, 0x60 / 255.0f, 1e-6f);
  EXPECT_FLOAT_EQ(m->glossiness, 0.8f);
  EXPECT_TRUE(m->transparent);
  EXPECT_FLOAT_EQ(m->alpha(), 0.5f);
  EXPECT_TRUE(m->unlit);
  EXPECT_EQ(m->style, MaterialStyle::Lava);
  EXPECT_FLOAT_EQ(m->wobble, 0.1f);
  EXPECT_FLOAT_EQ(m->pulseSpeed, 1.5f);
  EXPECT_TRUE(m->hasSky);
  EXPECT_EQ(m->skyTop, (Color{0, 0, 1, 1}));
  EXPECT_EQ(lib.Get("Lava"), m) << "loaded once, then cached";
}

TEST_F(MaterialLibraryTest, BadFieldsAreNamedAndKeepTheirDefaults) {
  const Material defaults;
  struct Case {
    const char* json;
    const char* mustMention;
  };
  // Each case spoils one thing, and the message must name it: a nested field by its full path, as
  // 'sky.top', and text that is no JSON object as a whole.
  const Case cases[] = {
      {R"({"color": [1, "red", 0]})", "field 'color'"},     {R"({"color": "#12345"})", "field 'color'"},
      {R"({"glossiness": "shiny"})", "field 'glossiness'"}, {R"({"transparent": 1})", "field 'transparent'"},
      {R"({"style": "Metal"})", "field 'style'"},           {R"({"sky": [1, 2, 3]})", "field 'sky'"},
      {R"({"sky": {"top": 4}})", "field 'sky.top'"},        {R"({"opacity": 3})", "field 'opacity'"},
      {R"({"color": [0.2, 0.2)", "not a JSON object"},      {R"([1, 2])", "not a JSON object"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const std::string name = "Bad" + std::to_string(n++);
    Write(name, c.json);
    MaterialLibrary lib(assets.root());
    Log::Capture log;
    const Material* m = lib.Get(name);
    EXPECT_TRUE(log.contains("materials/" + name + ".json")) << log.text();
    EXPECT_TRUE(log.contains(c.mustMention)) << log.text();
    EXPECT_EQ(m->style, defaults.style);
    EXPECT_FALSE(m->transparent);
    // The opacity of 3 is what this guards against: it must not reach the material as an alpha
    // above 1.
    EXPECT_LE(m->alpha(), 1.0f);
  }
}

TEST_F(MaterialLibraryTest, GoodFieldsSurviveABadNeighbour) {
  Write("Half", R"({"color": [0, 1, 0], "glossiness": "very"})");
  MaterialLibrary lib(assets.root());
  Log::Capture log;
  const Material* m = lib.Get("Half");
  EXPECT_TRUE(log.contains("glossiness"));
  EXPECT_EQ(m->color, (Color{0, 1, 0, 1}));
}

TEST_F(MaterialLibraryTest, MissingMaterialIsNamedOnceAndDrawsAsDefault) {
  MaterialLibrary lib(assets.root());
  Log::Capture log;
  const Material* m = lib.Get("Chrome");
  EXPECT_TRUE(log.contains("material 'Chrome' not found")) << log.text();
  EXPECT_EQ(m->color, lib.defaultMaterial().color);
  log.clear();
  lib.Get("Chrome");
  EXPECT_EQ(log.text(), "") << "the error is reported once";
  // The same object, not a copy, so the addresses are compared; for the missing material above
  // only the colour is.
  EXPECT_EQ(lib.Get(""), &lib.defaultMaterial());
  EXPECT_EQ(log.text(), "") << "an empty name is the default, not an error";
}

// The loading screen reads every material file ahead: each file once, a bad one named then
// (not again at its first use), and what was read stays when the files go away.
TEST_F(MaterialLibraryTest, LoadAllReadsEveryFileOnceAheadOfUse) {
  Write("Ice", R"({"color": [0.5, 0.8, 1]})");
  Write("Wood", R"({"color": "#8a5a2b"})");
  Write("Bad", "{not json");
  std::ofstream(assets.path("materials/notes.txt")) << "not a material";
  MaterialLibrary lib(assets.root());
  // Ice is read before the count, so of the three JSON files two are left for LoadAll.
  lib.Get("Ice");
  Log::Capture log;
  EXPECT_EQ(lib.LoadAll(), 2) << "Bad and Wood; Ice was read already, notes.txt is no material";
  EXPECT_TRUE(log.contains("materials/Bad.json")) << log.text();
  EXPECT_EQ(lib.LoadAll(), 0);
  // With the folder gone, Wood can come only from memory: its red is 0x8a, 138 / 255 or about
  // 0.541. A second try at reading Bad would show up in the cleared log.
  std::filesystem::remove_all(assets.path("materials"));
  log.clear();
  EXPECT_NEAR(lib.Get("Wood")->color.r, 0x8a / 255.0f, 1e-6f);
  lib.Get("Bad");
  EXPECT_EQ(log.text(), "") << "read ahead, named once";
  EXPECT_EQ(MaterialLibrary(assets.root()).LoadAll(), 0) << "no folder, nothing read, no failure";
}

TEST_F(MaterialLibraryTest, ShippedMaterialsAllReadCleanly) {
  const std::string dir = DefaultAssetsDir() + "/materials";
  ASSERT_TRUE(std::filesystem::is_directory(dir));
  MaterialLibrary lib(DefaultAssetsDir());
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".json") continue;
    SCOPED_TRACE(entry.path().string());
    Log::Capture log;
    lib.Get(entry.path().stem().string());
    EXPECT_EQ(log.text(), "");
    ++count;
  }
  // An empty folder would pass the loop without checking anything.
  EXPECT_GT(count, 0);
}

}  // namespace
}  // namespace engine
