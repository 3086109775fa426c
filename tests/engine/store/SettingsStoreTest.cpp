#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"

#include "tests/engine/store/ReadOnlyFile.h"
#include "tests/engine/store/TempFolder.h"

namespace engine {
namespace {

using Value = std::variant<int, float, std::string>;

struct Entry {
  std::string key;
  Value value;
};

// One of each kind of value that has broken stores before: extremes, quotes and SQL, text beyond
// ASCII, embedded NUL bytes, and keys that are not plain identifiers either.
const std::vector<Entry>& Entries() {
  static const std::vector<Entry> entries = {
      {"zero", 0},
      {"negative", -17},
      {"int max", INT_MAX},
      {"int min", INT_MIN},
      {"float", 0.1f},
      {"negative float", -273.15f},
      {"float max", FLT_MAX},
      {"smallest float", FLT_TRUE_MIN},
      {"infinity", -INFINITY},
      {"empty", std::string()},
      {"quotes", std::string("it's a \"quoted\" '' string")},
      {"sql", std::string("x'); DROP TABLE prefs; --")},
      {"unicode", std::string("Ünïcødé · 日本語 · 🚗💨 · עברית")},
      {"nul inside", std::string("before\0after", 12)},
      {"newlines", std::string("one\ntwo\r\n")},
      {"ключ \"с\" 'кавычками' 🔑", std::string("value under a unicode key")},
      {"", std::string("value under the empty key")},
  };
  return entries;
}

// Defaults that no entry holds, so a Get that silently fell back is caught.
constexpr int kIntDefault = 123456;
constexpr float kFloatDefault = 123456.0f;
const std::string kStringDefault = "<default>";

void Set(SettingsStore& store, const Entry& entry) {
  bool written = std::visit(
      [&](const auto& value) {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, int>) return store.SetInt(entry.key, value);
        if constexpr (std::is_same_v<T, float>) return store.SetFloat(entry.key, value);
        if constexpr (std::is_same_v<T, std::string>) return store.SetString(entry.key, value);
      },
      entry.value);
  EXPECT_TRUE(written) << entry.key;
}

void ExpectStored(SettingsStore& store, const Entry& entry) {
  EXPECT_TRUE(store.HasKey(entry.key)) << entry.key;
  if (auto* i = std::get_if<int>(&entry.value)) {
    EXPECT_EQ(store.GetInt(entry.key, kIntDefault), *i) << entry.key;
  } else if (auto* f = std::get_if<float>(&entry.value)) {
    EXPECT_EQ(store.GetFloat(entry.key, kFloatDefault), *f) << entry.key;
  } else {
    EXPECT_EQ(store.GetString(entry.key, kStringDefault), std::get<std::string>(entry.value)) << entry.key;
  }
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Runs SQL on a file directly, the way a hand edit or another program would.
void RawExec(const std::string& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

class SettingsStoreTest : public ::testing::Test {
 protected:
  std::vector<std::string> CorruptCopies() const {
    std::vector<std::string> copies;
    for (const auto& item : std::filesystem::directory_iterator(folder.root())) {
      std::string name = item.path().filename().string();
      if (name.rfind("settings.db.corrupt-", 0) == 0) copies.push_back(item.path().string());
    }
    return copies;
  }

  test::TempFolder folder;
  const std::string file = folder.path("settings.db");
};

TEST_F(SettingsStoreTest, EveryKindRoundTripsAndSurvivesAReopen) {
  {
    SettingsStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_FALSE(store.inMemory());
    for (const Entry& entry : Entries()) Set(store, entry);
    for (const Entry& entry : Entries()) ExpectStored(store, entry);
  }
  // A new object on the same file is what the next start of the game sees.
  SettingsStore reopened;
  ASSERT_TRUE(reopened.Open(file));
  for (const Entry& entry : Entries()) ExpectStored(reopened, entry);

  // The file itself holds the documented layout, readable by any SQLite tool.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* query = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT kind, typeof(value) FROM prefs WHERE key = ?1", -1, &query, nullptr),
            SQLITE_OK);
  for (const Entry& entry : Entries()) {
    static const char* kExpected[][2] = {{"int", "integer"}, {"float", "real"}, {"string", "text"}};
    sqlite3_bind_text(query, 1, entry.key.data(), int(entry.key.size()), SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(query), SQLITE_ROW) << entry.key;
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(query, 0)), kExpected[entry.value.index()][0]);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(query, 1)), kExpected[entry.value.index()][1]);
    sqlite3_reset(query);
  }
  sqlite3_finalize(query);
  sqlite3_close(db);
}

TEST_F(SettingsStoreTest, ReadingAnotherKindGivesTheDefault) {
  SettingsStore store;
  ASSERT_TRUE(store.Open(file));
  store.SetInt("an int", 5);
  store.SetFloat("a float", 2.5f);
  store.SetString("a string", "7");

  EXPECT_EQ(store.GetFloat("an int", -1.0f), -1.0f);
  EXPECT_EQ(store.GetString("an int", "d"), "d");
  EXPECT_EQ(store.GetInt("a float", -1), -1);
  EXPECT_EQ(store.GetString("a float", "d"), "d");
  EXPECT_EQ(store.GetInt("a string", -1), -1);  // text that looks like a number is still text
  EXPECT_EQ(store.GetFloat("a string", -1.0f), -1.0f);
  EXPECT_EQ(store.GetInt("missing", -1), -1);

  // Writing another kind replaces the kind along with the value.
  ASSERT_TRUE(store.SetString("an int", "now text"));
  EXPECT_EQ(store.GetInt("an int", -1), -1);
  EXPECT_EQ(store.GetString("an int"), "now text");

  // NaN cannot be stored faithfully, so it is refused and the old value stays.
  EXPECT_FALSE(store.SetFloat("a float", NAN));
  EXPECT_EQ(store.GetFloat("a float"), 2.5f);
}

TEST_F(SettingsStoreTest, DeleteKeyAndDeleteAllRemoveValuesForGood) {
  {
    SettingsStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_FALSE(store.HasKey("coins"));
    store.SetInt("coins", 10);
    store.SetFloat("volume", 0.5f);
    store.SetString("name", "Ada");
    store.SetInt("kept", 1);
    EXPECT_TRUE(store.HasKey("volume"));

    EXPECT_TRUE(store.DeleteKey("coins"));
    EXPECT_FALSE(store.HasKey("coins"));
    EXPECT_EQ(store.GetInt("coins", -1), -1);
    EXPECT_TRUE(store.HasKey("kept"));
    EXPECT_TRUE(store.DeleteKey("never set"));
  }
  {
    SettingsStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_FALSE(store.HasKey("coins"));
    EXPECT_EQ(store.GetInt("kept"), 1);
    EXPECT_TRUE(store.DeleteAll());
    for (const char* key : {"volume", "name", "kept"}) EXPECT_FALSE(store.HasKey(key)) << key;
  }
  SettingsStore store;
  ASSERT_TRUE(store.Open(file));
  EXPECT_FALSE(store.HasKey("kept"));
  EXPECT_TRUE(store.SetInt("kept", 2));
  EXPECT_EQ(store.GetInt("kept"), 2);
}

TEST_F(SettingsStoreTest, AValueSurvivesTheProcessBeingKilledRightAfterTheSet) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // No clean exit: no destructor, no close, nothing flushed after the Set returns.
    SettingsStore store;
    if (!store.Open(file) || !store.SetInt("coins", 4321) || !store.SetString("skin", "tiger")) _exit(1);
    raise(SIGKILL);
    _exit(2);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

  SettingsStore store;
  ASSERT_TRUE(store.Open(file));
  EXPECT_EQ(store.GetInt("coins"), 4321);
  EXPECT_EQ(store.GetString("skin"), "tiger");
}

// Each fixture leaves a settings.db that holds coins = 5 in some form the store must not trust.
struct BrokenFile {
  const char* name;
  std::function<void(const std::string& file)> make;
  const char* reason;  // what the error line must say was wrong
};

std::vector<BrokenFile> BrokenFiles() {
  std::vector<BrokenFile> files = {
      {"garbage bytes",
       [](const std::string& file) {
         std::string garbage;
         for (int i = 0; i < 3000; ++i) garbage += char((i * 7919 + 13) % 251);
         WriteFile(file, garbage);
       },
       "not a database"},
      {"a damaged page",
       [](const std::string& file) {
         {
           SettingsStore store;
           ASSERT_TRUE(store.Open(file));
           store.SetInt("coins", 5);
           for (int i = 0; i < 150; ++i) store.SetString("filler " + std::to_string(i), std::string(50, 'x'));
         }
         std::string bytes = ReadFile(file);
         ASSERT_GT(bytes.size(), 2u * 4096u);
         // Scribble over the header of every page but the first, which holds the schema.
         for (size_t page = 4096; page + 16 <= bytes.size(); page += 4096)
           for (size_t i = page; i < page + 16; ++i) bytes[i] = char(0xAB);
         WriteFile(file, bytes);
       },
       "integrity check"},
      // Found by fuzzing: integrity_check answers in one row that begins with its heading line.
      {"a complaint behind a heading",
       [](const std::string& file) {
         WriteFile(file, ReadFile(KELVORA_SOURCE_DIR "/fuzz/found/settingsstore-integrity-heading.db"));
       },
       "integrity check: On tree page 2"},
  };
  return files;
}

TEST_F(SettingsStoreTest, ABrokenFileIsMovedAsideAndAFreshStoreTakesItsPlace) {
  for (const BrokenFile& broken : BrokenFiles()) {
    SCOPED_TRACE(broken.name);
    // Earlier copies stay: a second broken file within the same second must not overwrite one.
    const std::vector<std::string> earlier = CorruptCopies();
    std::filesystem::remove(file);
    broken.make(file);
    const std::string original = ReadFile(file);

    {
      Log::Capture log;
      SettingsStore store;
      EXPECT_TRUE(store.Open(file));
      EXPECT_FALSE(store.inMemory());
      EXPECT_EQ(store.GetInt("coins", 7), 7);

      std::vector<std::string> copies = CorruptCopies();
      ASSERT_EQ(copies.size(), earlier.size() + 1);
      std::string copy;
      for (const std::string& path : copies)
        if (std::find(earlier.begin(), earlier.end(), path) == earlier.end()) copy = path;
      EXPECT_EQ(ReadFile(copy), original) << "the broken file is kept as it was";
      EXPECT_TRUE(log.contains("error: settings store " + file + ": ")) << log.text();
      EXPECT_TRUE(log.contains(broken.reason)) << log.text();
      EXPECT_TRUE(log.contains("moved it aside to " + copy)) << log.text();

      EXPECT_TRUE(store.SetInt("coins", 99));
    }
    Log::Capture log;
    SettingsStore reopened;
    EXPECT_TRUE(reopened.Open(file));
    EXPECT_EQ(reopened.GetInt("coins"), 99);
    EXPECT_EQ(log.text(), "") << "the fresh file opens cleanly";
    EXPECT_EQ(CorruptCopies().size(), earlier.size() + 1);
  }
}

// Files SQLite reads without complaint, whose prefs table is not the one the store makes. Each
// was set aside as corrupt once, and the player started again at level 1 with no coins.
TEST_F(SettingsStoreTest, AReadableStoreOfAnotherShapeIsMigratedAndNeverSetAside) {
  struct Case {
    const char* name;
    const char* sql;
    int coins;          // what "coins" (kind int) reads as afterwards
    float speed;        // "speed" (kind float)
    const char* title;  // "title" (kind string)
    const char* said;
  } cases[] = {
      {"an extra column",
       "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value, changed INTEGER);"
       "INSERT INTO prefs VALUES('coins', 'int', 5, 1), ('speed', 'float', 1.5, 2), ('title', 'string', 'Ace', 3)",
       5, 1.5f, "Ace", "migrated 3 rows"},
      {"a TEXT value column",
       "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value TEXT);"
       "INSERT INTO prefs VALUES('coins', 'int', 5), ('speed', 'float', 1.5), ('title', 'string', '12')",
       5, 1.5f, "12", "migrated 3 rows"},
      {"an INTEGER value column",
       "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value INTEGER);"
       "INSERT INTO prefs VALUES('coins', 'int', 5), ('speed', 'float', 2.0), ('title', 'string', '12')",
       5, 2.0f, "12", "migrated 3 rows"},
      {"a REAL value column",
       "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value REAL);"
       "INSERT INTO prefs VALUES('coins', 'int', 5), ('speed', 'float', 1.5), ('title', 'string', 'Ace')",
       5, 1.5f, "Ace", "migrated 3 rows"},
      {"no kind column", "CREATE TABLE prefs(key TEXT, value TEXT); INSERT INTO prefs VALUES('coins', '5')", 7, 0.25f,
       "none", "kept as prefs_before_"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(file);
    RawExec(file, c.sql);
    {
      Log::Capture log;
      SettingsStore store;
      ASSERT_TRUE(store.Open(file));
      EXPECT_FALSE(store.inMemory());
      EXPECT_FALSE(store.readOnly());
      EXPECT_EQ(store.GetInt("coins", 7), c.coins);
      EXPECT_FLOAT_EQ(store.GetFloat("speed", 0.25f), c.speed);
      EXPECT_EQ(store.GetString("title", "none"), c.title);
      EXPECT_TRUE(log.contains(c.said)) << log.text();
      EXPECT_TRUE(CorruptCopies().empty()) << "a readable file stays where it is";
      EXPECT_TRUE(store.SetInt("coins", 99));
    }
    // Migrated once: the next start opens it cleanly and sees the write.
    Log::Capture log;
    SettingsStore reopened;
    ASSERT_TRUE(reopened.Open(file));
    EXPECT_EQ(reopened.GetInt("coins"), 99);
    EXPECT_EQ(reopened.GetString("title", "none"), c.title);
    EXPECT_EQ(log.text(), "");
  }
}

// Files SQLite reads but will not write: each is read, the run plays on with its writes held in
// memory, and the file is never renamed or touched.
TEST_F(SettingsStoreTest, AStoreThatRefusesWritesIsReadPlaysOnAndIsNeverRenamed) {
  struct Case {
    const char* name;
    // Makes the file refuse writes for as long as the returned object lives; null when this
    // machine cannot.
    std::function<std::shared_ptr<void>(const std::string& file)> protect;
    bool refusesForGood;  // still refuses once the object is gone
  } cases[] = {
      {"a write-protected file",
       [](const std::string& file) -> std::shared_ptr<void> {
         auto readOnly = std::make_shared<test::ReadOnlyFile>(file);
         return readOnly->ok() ? readOnly : nullptr;
       },
       false},
      // Found by fuzzing: a header naming a later write format. The page copy in memory kept that
      // mark, so no write held even for the run.
      {"a later file format version",
       [](const std::string& file) -> std::shared_ptr<void> {
         std::string bytes = ReadFile(file);
         bytes[18] = char(0x41);
         WriteFile(file, bytes);
         return std::make_shared<int>(0);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(file);
    RawExec(file,
            "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value);"
            "INSERT INTO prefs VALUES('coins', 'int', 5), ('title', 'string', 'Ace')");
    std::shared_ptr<void> hold = c.protect(file);
    if (!hold) {
      std::printf("skipped: this file system cannot write-protect a file from root\n");
      continue;
    }
    const std::string before = ReadFile(file);
    Log::Capture log;
    SettingsStore store;
    EXPECT_TRUE(store.Open(file));
    EXPECT_TRUE(store.readOnly());
    EXPECT_EQ(store.path(), file);
    EXPECT_EQ(store.GetInt("coins"), 5);
    EXPECT_EQ(store.GetString("title"), "Ace");
    EXPECT_TRUE(log.contains("read-only")) << log.text();
    // The run goes on: writes hold for this run, in memory.
    EXPECT_TRUE(store.SetInt("coins", 6));
    EXPECT_EQ(store.GetInt("coins"), 6);
    store.Close();
    EXPECT_TRUE(CorruptCopies().empty());
    EXPECT_EQ(ReadFile(file), before) << "the file is never touched";
    hold.reset();
    SettingsStore again;
    ASSERT_TRUE(again.Open(file));
    EXPECT_EQ(again.readOnly(), c.refusesForGood);
    EXPECT_EQ(again.GetInt("coins"), 5);
  }
}

TEST_F(SettingsStoreTest, BadRowsAreReportedByKeyAndReadAsTheDefault) {
  RawExec(file,
          "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value);"
          "INSERT INTO prefs VALUES('good', 'int', 3), ('text in an int', 'int', 'abc'),"
          "  ('beyond 32 bits', 'int', 1099511627776), ('mystery', 'bool', 1),"
          "  ('beyond float range', 'float', 1e300), ('number as string', 'string', 12)");
  Log::Capture log;
  SettingsStore store;
  ASSERT_TRUE(store.Open(file));
  EXPECT_TRUE(CorruptCopies().empty()) << "one bad row does not cost the player every setting";

  for (const char* key : {"text in an int", "beyond 32 bits", "mystery", "beyond float range", "number as string"}) {
    EXPECT_TRUE(log.contains("key '" + std::string(key) + "'")) << key << "\n" << log.text();
    EXPECT_TRUE(store.HasKey(key));
  }
  EXPECT_TRUE(log.contains(file));
  EXPECT_TRUE(log.contains("unknown kind 'bool'"));
  EXPECT_FALSE(log.contains("'good'"));

  EXPECT_EQ(store.GetInt("good"), 3);
  EXPECT_EQ(store.GetInt("text in an int", -1), -1);
  EXPECT_EQ(store.GetInt("beyond 32 bits", -1), -1);
  EXPECT_EQ(store.GetInt("mystery", -1), -1);
  EXPECT_EQ(store.GetFloat("beyond float range", -1.0f), -1.0f);
  EXPECT_EQ(store.GetString("number as string", "d"), "d");

  // Writing the key again mends it.
  ASSERT_TRUE(store.SetInt("beyond 32 bits", 1));
  EXPECT_EQ(store.GetInt("beyond 32 bits", -1), 1);
}

TEST_F(SettingsStoreTest, AStoreThatCannotBeCreatedKeepsWorkingInMemory) {
  WriteFile(folder.path("plain file"), "not a folder");
  std::vector<std::string> paths = {folder.path("missing folder/settings.db"), folder.path("plain file/settings.db")};
  if (geteuid() != 0) {  // root writes into read-only folders anyway
    mkdir(folder.path("read-only").c_str(), 0500);
    paths.push_back(folder.path("read-only/settings.db"));
  }
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    Log::Capture log;
    SettingsStore store;
    EXPECT_FALSE(store.Open(path));
    EXPECT_TRUE(store.inMemory());
    EXPECT_TRUE(log.contains("error: settings store " + path + ": ")) << log.text();
    EXPECT_TRUE(log.contains("in memory")) << log.text();

    EXPECT_TRUE(store.SetInt("coins", 12));
    EXPECT_TRUE(store.SetString("name", "it's \"me\""));
    EXPECT_EQ(store.GetInt("coins"), 12);
    EXPECT_EQ(store.GetString("name"), "it's \"me\"");
    EXPECT_TRUE(store.DeleteKey("coins"));
    EXPECT_FALSE(store.HasKey("coins"));
    EXPECT_FALSE(std::filesystem::exists(path));
  }
}

}  // namespace
}  // namespace engine
