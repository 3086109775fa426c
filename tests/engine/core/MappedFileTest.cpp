/*
 * Writes small files into a temporary folder, opens them with MappedFile and compares the mapped
 * bytes on success or the exact error text on failure.
 */
#include "engine/core/MappedFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/engine/store/TempFolder.h"

namespace engine {
namespace {

TEST(MappedFile, MapsTheWholeFile) {
  test::TempFolder folder;
  const std::string path = folder.path("font.bin");
  // The length is given because the text starts with a zero byte; without it the string would end
  // up empty. Four bytes plus the six letters make 10.
  const std::string bytes("\x00\x01\x00\x00glyphs", 10);
  std::ofstream(path, std::ios::binary) << bytes;
  MappedFile file;
  std::string error;
  ASSERT_TRUE(file.Open(path, error)) << error;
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
      {folder.path("missing.ttf"), "No such file or directory"},
      {folder.path("empty.ttf"), "empty file"},
      {folder.root(), "not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    MappedFile file;
    std::string error;
    EXPECT_FALSE(file.Open(c.path, error));
    // The whole message is compared, so the path comes first, then a colon and a space, then the
    // reason.
    EXPECT_EQ(error, c.path + ": " + c.reason);
    EXPECT_EQ(file.data(), nullptr);
  }
}

}  // namespace
}  // namespace engine
