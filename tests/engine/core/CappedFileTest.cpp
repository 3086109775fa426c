// The one reader of outside files: nothing is read before it is known to be a regular file
// within its cap, and nothing can make it wait.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "engine/core/CappedFile.h"

#include "tests/engine/store/TempFolder.h"
#include "tests/support/HostileFile.h"

namespace engine {
namespace {

constexpr size_t kCap = 1 << 20;

TEST(CappedFile, ReadsARegularFileWithinItsCap) {
  test::TempFolder folder;
  const std::string path = folder.path("remote_config.json");
  const std::string bytes(kCap, 'x');  // exactly the cap
  std::ofstream(path, std::ios::binary) << bytes;
  std::string out, error;
  ASSERT_EQ(CappedFile::Read(path, kCap, out, error), CappedFile::Status::Read) << error;
  EXPECT_EQ(out, bytes);
}

TEST(CappedFile, AMissingFileIsToldApartFromARefusedOne) {
  test::TempFolder folder;
  std::string out = "old", error;
  EXPECT_EQ(CappedFile::Read(folder.path("consent.json"), kCap, out, error), CappedFile::Status::Missing);
  EXPECT_EQ(error, folder.path("consent.json") + ": no such file");
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(CappedFile::Read(folder.path("no-folder/consent.json"), kCap, out, error), CappedFile::Status::Missing);
}

// Every hostile kind is refused at once with a message naming the file and what it is, and
// nothing of it is read.
TEST(CappedFile, HostileFilesAreRefusedWithoutBeingRead) {
  test::TempFolder folder;
  for (const ::test::HostileKind& h : ::test::HostileKinds()) {
    SCOPED_TRACE(h.name);
    const std::string path = folder.path("notifications.json");
    ::test::PlantHostile(h.kind, path, "{\"scheduled\":[]}");
    std::string out, error;
    CappedFile::Status status = CappedFile::Status::Read;
    EXPECT_TRUE(::test::ReturnsWithoutWaiting(path, [&] { status = CappedFile::Read(path, kCap, out, error); }));
    EXPECT_EQ(status, CappedFile::Status::Refused);
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(h.message), std::string::npos) << error;
    EXPECT_TRUE(out.empty());
  }
}

TEST(CappedFile, OneByteOverTheCapIsRefused) {
  test::TempFolder folder;
  const std::string path = folder.path("device_id");
  std::ofstream(path, std::ios::binary) << std::string(4097, 'a');
  std::string out, error;
  EXPECT_EQ(CappedFile::Read(path, 4096, out, error), CappedFile::Status::Refused);
  EXPECT_EQ(error, path + " is 4097 bytes, over the 4 KB a file of its kind may hold; it is not read");
}

// System files (installed fonts) may be links: followed on request, with every other check kept.
TEST(CappedFile, FollowingLinksStillRefusesDevicesAndPipes) {
  test::TempFolder folder;
  const std::string good = folder.path("font.ttf"), link = folder.path("link.ttf");
  std::ofstream(good, std::ios::binary) << "glyphs";
  std::filesystem::create_symlink(good, link);
  std::string out, error;
  ASSERT_EQ(CappedFile::Read(link, kCap, out, error, CappedFile::Links::Follow), CappedFile::Status::Read) << error;
  EXPECT_EQ(out, "glyphs");

  const std::string zero = folder.path("zero.ttf");
  std::filesystem::create_symlink("/dev/zero", zero);
  EXPECT_EQ(CappedFile::Read(zero, kCap, out, error, CappedFile::Links::Follow), CappedFile::Status::Refused);
  EXPECT_EQ(error, zero + " is a device, not a regular file; it is not read");

  const std::string fifo = folder.path("fifo.ttf"), toFifo = folder.path("to-fifo.ttf");
  ::mkfifo(fifo.c_str(), 0600);
  std::filesystem::create_symlink(fifo, toFifo);
  CappedFile::Status status = CappedFile::Status::Read;
  EXPECT_TRUE(::test::ReturnsWithoutWaiting(
      fifo, [&] { status = CappedFile::Read(toFifo, kCap, out, error, CappedFile::Links::Follow); }));
  EXPECT_EQ(status, CappedFile::Status::Refused);
}

}  // namespace
}  // namespace engine
