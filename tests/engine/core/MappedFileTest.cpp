#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "engine/core/MappedFile.h"

#include "tests/engine/store/TempFolder.h"
#include "tests/support/HostileFile.h"

namespace engine {
namespace {

TEST(MappedFile, MapsTheWholeFile) {
  test::TempFolder folder;
  const std::string path = folder.path("font.bin");
  const std::string bytes("\x00\x01\x00\x00glyphs", 10);
  std::ofstream(path, std::ios::binary) << bytes;
  MappedFile file;
  std::string error;
  ASSERT_TRUE(file.Open(path, 1 << 20, error)) << error;
  ASSERT_EQ(file.size(), bytes.size());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data()), file.size()), bytes);
}

// What cannot be mapped is a plain failure whose message names the file and the reason.
TEST(MappedFile, WhatCannotBeMappedIsNamed) {
  test::TempFolder folder;
  std::ofstream(folder.path("empty.ttf")).flush();
  const struct {
    std::string path;
    const char* reason;
  } cases[] = {
      {folder.path("missing.ttf"), ": no such file"},
      {folder.path("empty.ttf"), ": empty file"},
      {folder.root(), " is a folder, not a regular file; it is not read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    MappedFile file;
    std::string error;
    EXPECT_FALSE(file.Open(c.path, 1 << 20, error));
    EXPECT_EQ(error, c.path + c.reason);
    EXPECT_EQ(file.data(), nullptr);
  }
}

// A font in the assets folder is read as every asset is: no link, no pipe, nothing over its cap.
TEST(MappedFile, HostileFilesAreRefused) {
  test::TempFolder folder;
  for (const ::test::HostileKind& h : ::test::HostileKinds()) {
    SCOPED_TRACE(h.name);
    const std::string path = folder.path("font.ttf");
    ::test::PlantHostile(h.kind, path, "glyphs");
    MappedFile file;
    std::string error;
    bool opened = true;
    EXPECT_TRUE(::test::ReturnsWithoutWaiting(path, [&] { opened = file.Open(path, size_t(128) << 20, error); }));
    EXPECT_FALSE(opened);
    EXPECT_NE(error.find(h.message), std::string::npos) << error;
    EXPECT_EQ(file.data(), nullptr);
  }
}

}  // namespace
}  // namespace engine
