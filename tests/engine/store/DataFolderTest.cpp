/*
 * Runs DataFolder against real folders on disk: choosing the default root, creating it, refusing
 * one that cannot be used, and locking it. Prepare and Lock both report through a string, where
 * empty means success and anything else is the reason shown to the user. A temporary folder that
 * already exists can be locked straight away, while a path that does not exist yet goes through
 * Prepare first.
 */
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/store/DataFolder.h"

#include "tests/engine/store/TempFolder.h"

namespace engine {
namespace {

// The mask drops the file type bits and keeps the permission, setuid, setgid and sticky bits, so a
// folder's 040700 comes back as 0700. If stat fails, the test is marked failed and the zeroed
// struct gives 0.
mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

TEST(DataFolderTest, DefaultRootFollowsXdgDataHomeThenHome) {
  // A null pointer stands for a variable that is not set, which is a separate case from one set to
  // empty text.
  struct Case {
    const char* xdgDataHome;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/xdg/data", "/home/ada", "/xdg/data/kelvora"},
      {nullptr, "/home/ada", "/home/ada/.local/share/kelvora"},
      {"", "/home/ada", "/home/ada/.local/share/kelvora"},
      {"relative/data", "/home/ada", "/home/ada/.local/share/kelvora"},  // relative values are ignored
      {nullptr, nullptr, ""},
      {nullptr, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.xdgDataHome ? c.xdgDataHome : "(unset)") + " / " + (c.home ? c.home : "(unset)"));
    EXPECT_EQ(DataFolder::DefaultRoot(c.xdgDataHome, c.home), c.expected);
  }
}

TEST(DataFolderTest, PrepareCreatesMissingFoldersPrivatelyWhateverTheUmask) {
  test::TempFolder temp;
  const std::string shared = temp.path("shared");
  ASSERT_EQ(mkdir(shared.c_str(), 0755), 0);
  // mkdir's mode is cut by the current umask: under 077 the folder would be 0700 and the 0755
  // check below would fail.
  chmod(shared.c_str(), 0755);

  DataFolder folder(shared + "/a/kelvora/");
  EXPECT_EQ(folder.root(), shared + "/a/kelvora");
  EXPECT_EQ(folder.path("settings.db"), shared + "/a/kelvora/settings.db");

  // A umask that takes the owner's own write bit would leave a folder we cannot use.
  mode_t previous = umask(0277);
  // With this mask a plain mkdir asking for 0700 yields 0500, so the 0700 checks below prove that
  // the mask does not decide the result.
  std::string problem = folder.Prepare();
  // The umask belongs to the whole process, so it is put back before an assertion can leave the
  // test.
  umask(previous);
  ASSERT_EQ(problem, "");
  EXPECT_TRUE(folder.ready());

  EXPECT_EQ(ModeOf(shared + "/a"), 0700u);
  EXPECT_EQ(ModeOf(shared + "/a/kelvora"), 0700u);
  EXPECT_EQ(ModeOf(shared), 0755u) << "a folder that already existed keeps its mode";
  // This has to come before the next line, which creates settings.db in the folder.
  EXPECT_TRUE(std::filesystem::is_empty(folder.root())) << "the write check leaves nothing behind";
  EXPECT_TRUE(std::ofstream(folder.path("settings.db")).good());

  // Preparing an existing folder again is fine.
  DataFolder again(folder.root());
  EXPECT_EQ(again.Prepare(), "");
}

TEST(DataFolderTest, ARelativeFolderIsKeptAbsolute) {
  DataFolder folder("some/data/");
  EXPECT_EQ(folder.root(), std::filesystem::current_path().string() + "/some/data");
}

TEST(DataFolderTest, AnUnusableFolderGivesAOneLineReason) {
  test::TempFolder temp;
  std::ofstream(temp.path("plain file")) << "not a folder";
  std::vector<std::string> roots = {temp.path("plain file"), temp.path("plain file/kelvora")};
  if (geteuid() != 0) {  // root writes into read-only folders anyway
    // Mode 0500 lets the owner list and enter the folder but create nothing in it.
    mkdir(temp.path("read-only").c_str(), 0500);
    roots.push_back(temp.path("read-only"));
    roots.push_back(temp.path("read-only/kelvora"));
  }
  for (const std::string& root : roots) {
    SCOPED_TRACE(root);
    DataFolder folder(root);
    std::string problem = folder.Prepare();
    EXPECT_NE(problem, "");
    EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;
    EXPECT_NE(problem.find(root), std::string::npos) << problem;
    EXPECT_FALSE(folder.ready());
  }
}

// The lock is what keeps a second game off a folder; the real two-process run is in
// tests/app/OneGamePerDataFolderTest.cpp. Two holders in one process meet the same way.
TEST(DataFolderTest, OneHolderOfTheLockAtATimeAndALinkIsNeverFollowed) {
  test::TempFolder folder;
  {
    DataFolder first(folder.root());
    ASSERT_EQ(first.Lock(), "");
    EXPECT_EQ(first.Lock(), "") << "holding it already is no problem";
    DataFolder second(folder.root());
    EXPECT_EQ(second.Lock(), "data folder " + folder.root() + " is in use by another kelvora (pid " +
                                 std::to_string(getpid()) +
                                 "); one game per data folder: close it or pass another --data-dir");
    DataFolder elsewhere(folder.path("other"));
    ASSERT_EQ(elsewhere.Prepare(), "");
    EXPECT_EQ(elsewhere.Lock(), "") << "another folder is another game's";
  }
  // The block above has ended, so the first holder is destroyed by now.
  DataFolder after(folder.root());
  EXPECT_EQ(after.Lock(), "") << "free once its holder is gone";
  // A lock file planted as a link is not written through.
  test::TempFolder linked;
  std::ofstream(linked.path("target")) << "keep";
  std::filesystem::create_symlink(linked.path("target"), linked.path(DataFolder::kLockFile));
  DataFolder planted(linked.root());
  EXPECT_NE(planted.Lock().find("cannot open its lock file"), std::string::npos);
  std::ifstream in(linked.path("target"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
}

}  // namespace
}  // namespace engine
