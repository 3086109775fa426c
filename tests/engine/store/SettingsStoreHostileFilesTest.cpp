#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"

#include "tests/engine/store/ReadOnlyFile.h"
#include "tests/engine/store/TempFolder.h"

namespace engine {
namespace {

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Exec(sqlite3* db, const char* sql) {
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
}

// The player's progress as a previous run left it.
void StoreProgress(const std::string& file) {
  SettingsStore store;
  ASSERT_TRUE(store.Open(file));
  store.SetInt("Level", 12);
  store.SetString("PlayerData", "stored");
  store.Close();
  // Enough rows that a write spills pages into the file before it commits; one transaction.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  Exec(db,
       "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 199) "
       "INSERT INTO prefs SELECT 'filler ' || i, 'string', printf('%.100c', 'x') FROM n");
  sqlite3_close(db);
}

// A crash in the middle of a write: a child process changes many rows, its page cache spills
// into the file, and it dies before the commit. The journal left beside the file is hot: the
// next open must roll it back, which needs a writable file.
void LeaveHotJournal(const std::string& file) {
  const pid_t child = fork();
  if (child == 0) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA cache_size = 2; BEGIN; UPDATE prefs SET value = 'torn' WHERE key LIKE 'filler%';"
                 "UPDATE prefs SET value = 0 WHERE key = 'Level'",
                 nullptr, nullptr, nullptr);
    _exit(0);  // no commit, no rollback, no close
  }
  int status = 0;
  waitpid(child, &status, 0);
}

std::vector<std::string> SetAside(const test::TempFolder& folder) {
  std::vector<std::string> copies;
  for (const auto& item : std::filesystem::directory_iterator(folder.root()))
    if (item.path().filename().string().rfind("settings.db.corrupt-", 0) == 0) copies.push_back(item.path().string());
  return copies;
}

// Something wrong around an intact store, undone when the returned object goes.
using Hold = std::shared_ptr<void>;
template <class F>
Hold Undo(F f) {
  return Hold(nullptr, [f](void*) { f(); });
}

struct HostileCase {
  const char* name;
  std::function<Hold(const std::string& file, bool& cannotArrange)> arrange;
  bool readAtStart;    // the stored progress is read at Open despite the trouble
  const char* logged;  // what the error line names
};

std::vector<HostileCase> HostileCases() {
  return {
      {"a journal that is a folder",
       [](const std::string& file, bool&) {
         std::filesystem::create_directory(file + "-journal");
         return Undo([file] { std::filesystem::remove(file + "-journal"); });
       },
       false, "is not a plain file (a folder)"},
      {"a journal that is a link to another file",
       [](const std::string& file, bool&) {
         std::ofstream(file + ".elsewhere") << std::string(600, 'j');
         std::filesystem::create_symlink(file + ".elsewhere", file + "-journal");
         return Undo([file] {
           std::filesystem::remove(file + "-journal");
           EXPECT_EQ(ReadBytes(file + ".elsewhere"), std::string(600, 'j')) << "nothing is written through the link";
         });
       },
       false, "is not a plain file (a symbolic link)"},
      {"a write-protected store with a hot journal",
       [](const std::string& file, bool& cannotArrange) -> Hold {
         LeaveHotJournal(file);
         auto readOnly = std::make_shared<test::ReadOnlyFile>(file);
         cannotArrange = !readOnly->ok();
         return readOnly;
       },
       false, "cannot be read"},
      {"no file descriptor left",
       [](const std::string&, bool& cannotArrange) -> Hold {
         // Take every descriptor the process may still open, as `ulimit -n` does to a game that is low.
         rlimit limit{};
         getrlimit(RLIMIT_NOFILE, &limit);
         if (limit.rlim_cur > 65536) {
           cannotArrange = true;
           return nullptr;
         }
         auto taken = std::make_shared<std::vector<int>>();
         for (int fd; (fd = dup(0)) >= 0;) taken->push_back(fd);
         return Undo([taken] {
           for (int fd : *taken) close(fd);
         });
       },
       false, "cannot be opened"},
      {"a write-protected store",
       [](const std::string& file, bool& cannotArrange) -> Hold {
         auto readOnly = std::make_shared<test::ReadOnlyFile>(file);
         cannotArrange = !readOnly->ok();
         return readOnly;
       },
       true, "read-only"},
  };
}

// Each case happened to a real player's store: the file was renamed aside and the player was
// back at level 1 though every copy passed the integrity check. Now the file stays, the run
// plays on in memory with the notice up, and once the trouble is gone the next try reads the
// file, keeps its progress and saves what the run did meanwhile.
TEST(SettingsStoreHostileFilesTest, AnIntactStoreIsNeverSetAsideAndIsSavedToOnceItCanBe) {
  for (const HostileCase& c : HostileCases()) {
    SCOPED_TRACE(c.name);
    test::TempFolder folder;
    const std::string file = folder.path("settings.db");
    StoreProgress(file);
    bool cannotArrange = false;
    Hold trouble = c.arrange(file, cannotArrange);
    if (cannotArrange) {
      std::printf("skipped \"%s\": this machine cannot arrange it\n", c.name);
      continue;
    }
    Log::Capture log;
    SettingsStore store;
    store.SetMergeRule("Level", [](const SettingsStore::Value& stored, const SettingsStore::Value& session) {
      return stored.i >= session.i ? stored : session;
    });
    int reloads = 0;
    store.AddReloadListener([&] { ++reloads; });
    EXPECT_EQ(store.Open(file), c.readAtStart);
    EXPECT_TRUE(store.cannotSave());
    EXPECT_EQ(store.fileRead(), c.readAtStart);
    EXPECT_EQ(store.GetInt("Level"), c.readAtStart ? 12 : 0);
    EXPECT_TRUE(log.contains(c.logged)) << log.text();
    EXPECT_FALSE(log.contains("moved it aside")) << log.text();

    // The run goes on: what it sets is kept, also across a try that fails.
    EXPECT_TRUE(store.SetInt("Level", 3));
    EXPECT_TRUE(store.SetString("player_name", "Ana"));
    EXPECT_FALSE(store.Retry());
    EXPECT_EQ(store.GetInt("Level"), 3);
    EXPECT_EQ(store.GetString("player_name"), "Ana");
    ASSERT_TRUE(std::filesystem::exists(file));

    trouble.reset();
    EXPECT_TRUE(SetAside(folder).empty());
    EXPECT_TRUE(store.Retry()) << log.text();
    EXPECT_FALSE(store.cannotSave());
    EXPECT_EQ(reloads, c.readAtStart ? 0 : 1);
    // Stored progress never goes down: the rule keeps the higher level of a run that could not
    // read it; a run that read it played on from it.
    EXPECT_EQ(store.GetInt("Level"), c.readAtStart ? 3 : 12);
    EXPECT_EQ(store.GetString("PlayerData"), "stored");
    store.Close();

    SettingsStore next;
    ASSERT_TRUE(next.Open(file));
    EXPECT_FALSE(next.cannotSave());
    EXPECT_EQ(next.GetInt("Level"), c.readAtStart ? 3 : 12);
    EXPECT_EQ(next.GetString("player_name"), "Ana");
    EXPECT_EQ(next.GetString("filler 7"), std::string(100, 'x')) << "the half-done write was rolled back";
    EXPECT_TRUE(SetAside(folder).empty());
  }
}

// The contrast: a file that is no database or is damaged is the one thing set aside.
TEST(SettingsStoreHostileFilesTest, OnlyAFileThatIsNoDatabaseOrIsDamagedIsSetAside) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> spoil;
    const char* logged;
  } cases[] = {
      {"garbage", [](const std::string& file) { std::ofstream(file, std::ios::binary) << std::string(4096, '\x5a'); },
       "not a database"},
      {"a page that fails the integrity check",
       [](const std::string& file) {
         std::string bytes = ReadBytes(file);
         for (size_t page = 4096; page + 16 <= bytes.size(); page += 4096)
           for (size_t i = page; i < page + 16; ++i) bytes[i] = char(0xAB);
         std::ofstream(file, std::ios::binary) << bytes;
       },
       "integrity check"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder folder;
    const std::string file = folder.path("settings.db");
    StoreProgress(file);
    c.spoil(file);
    Log::Capture log;
    SettingsStore store;
    EXPECT_TRUE(store.Open(file));
    EXPECT_FALSE(store.cannotSave());
    EXPECT_EQ(SetAside(folder).size(), 1u);
    EXPECT_TRUE(log.contains(c.logged)) << log.text();
    EXPECT_TRUE(log.contains("moved it aside")) << log.text();
  }
}

// Another program in a long write holds the file. The start waits it out; a hold beyond the
// wait starts the run in memory with the notice, and the store is read as soon as it is free.
TEST(SettingsStoreHostileFilesTest, ALockedStoreIsWaitedForAndReadOnceItIsFree) {
  struct Case {
    const char* name;
    double holdSeconds;
    bool readAtStart;
  } cases[] = {
      {"freed within the wait", 1.5, true},
      {"held past the wait", SettingsStore::kStartWaitSeconds + 1.5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder folder;
    const std::string file = folder.path("settings.db");
    StoreProgress(file);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    Exec(other, "BEGIN EXCLUSIVE; UPDATE prefs SET value = 13 WHERE key = 'Level'");
    std::thread holder([&] {
      std::this_thread::sleep_for(std::chrono::duration<double>(c.holdSeconds));
      Exec(other, "COMMIT");
    });
    Log::Capture log;
    SettingsStore store;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(store.Open(file), c.readAtStart);
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(waited, c.readAtStart ? 1.0 : SettingsStore::kStartWaitSeconds - 0.5);
    EXPECT_EQ(store.cannotSave(), !c.readAtStart);
    EXPECT_EQ(store.GetInt("Level"), c.readAtStart ? 13 : 0);
    EXPECT_TRUE(store.SetString("player_name", "Ana"));
    holder.join();
    sqlite3_close(other);

    EXPECT_TRUE(store.Retry());
    EXPECT_EQ(store.GetInt("Level"), 13);
    EXPECT_EQ(store.GetString("player_name"), "Ana");
    EXPECT_TRUE(SetAside(folder).empty());
  }
}

// Several seconds pass: Tick tries again on its own, with no write to prompt it.
TEST(SettingsStoreHostileFilesTest, TickTriesTheFileAgainEveryFewSeconds) {
  test::TempFolder folder;
  const std::string file = folder.path("settings.db");
  StoreProgress(file);
  std::filesystem::create_directory(file + "-journal");
  Log::Capture log;
  SettingsStore store;
  EXPECT_FALSE(store.Open(file));
  store.Tick(0.0);
  std::filesystem::remove(file + "-journal");
  store.Tick(SettingsStore::kRetrySeconds - 0.5);
  EXPECT_TRUE(store.cannotSave()) << "not yet: the last try was under the interval ago";
  store.Tick(SettingsStore::kRetrySeconds + 0.5);
  EXPECT_FALSE(store.cannotSave());
  EXPECT_EQ(store.GetInt("Level"), 12);
}

// A small disk of its own, filled during play. Needs the right to mount (root); skipped elsewhere.
class SmallDisk {
 public:
  explicit SmallDisk(const std::string& where) : _where(where) {
    _mounted = mount("tmpfs", where.c_str(), "tmpfs", 0, "size=1m,mode=0700") == 0;
  }
  ~SmallDisk() {
    if (_mounted) umount2(_where.c_str(), MNT_DETACH);
  }
  bool mounted() const { return _mounted; }
  // Writes a filler file until the disk is full.
  void Fill() {
    std::ofstream out(_where + "/filler", std::ios::binary);
    const std::string block(4096, 'f');
    while (out.write(block.data(), block.size()) && out.flush()) {}
  }
  void Free() { std::filesystem::remove(_where + "/filler"); }

 private:
  std::string _where;
  bool _mounted = false;
};

TEST(SettingsStoreHostileFilesTest, AWriteThatFailsOnAFullDiskIsHeldAndSavedOnceThereIsRoom) {
  test::TempFolder folder;
  SmallDisk disk(folder.root());
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (needs root): " << std::strerror(errno);
  const std::string file = folder.path("settings.db");
  Log::Capture log;
  SettingsStore store;
  ASSERT_TRUE(store.Open(file));
  ASSERT_TRUE(store.SetInt("Level", 12));
  disk.Fill();
  // A write that needs new pages: the disk has none left.
  const std::string profile(64 * 1024, 'p');
  EXPECT_TRUE(store.SetString("PlayerData", profile));
  EXPECT_TRUE(store.cannotSave());
  EXPECT_TRUE(log.contains("could not write key 'PlayerData'")) << log.text();
  EXPECT_TRUE(store.SetInt("Level", 13));
  EXPECT_FALSE(store.Retry());
  // Nothing in memory is dropped meanwhile, and what the file held is still read.
  EXPECT_EQ(store.GetString("PlayerData"), profile);
  EXPECT_EQ(store.GetInt("Level"), 13);

  disk.Free();
  EXPECT_TRUE(store.Retry());
  EXPECT_FALSE(store.cannotSave());
  store.Close();
  SettingsStore next;
  ASSERT_TRUE(next.Open(file));
  EXPECT_EQ(next.GetString("PlayerData"), profile);
  EXPECT_EQ(next.GetInt("Level"), 13);
  EXPECT_TRUE(SetAside(folder).empty());
}

}  // namespace
}  // namespace engine
