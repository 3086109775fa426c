#pragma once
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The game's key-value settings: ints, floats and strings under string keys, kept in one SQLite
// file (settings.db in the data folder) as table prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL,
// value) with kind 'int', 'float' or 'string'.
//
// Every Set and Delete is its own transaction and is committed before it returns, so a process
// killed right after a write still has the value on the next start. Each write waits for the disk
// (one fsync, about 1 ms on a desktop SSD), so write on events, not every frame.
//
// Kinds are strict, as on a phone: a Get of another kind than the key was last written with
// returns the default (GetInt of a float key, GetString of an int key, ...). Writing a key with
// another kind replaces both its value and its kind.
//
// The store never takes the game down, and it never sets aside a file it can read. A file that
// is not a database or fails the integrity check is moved aside to "<file>.corrupt-<unix time>"
// (never over an earlier copy), logged as an error, and a fresh file takes its place. A readable
// file whose prefs table has another shape (an extra column, a typed value column) is migrated
// in place at Open, in one transaction, keeping the old table as "prefs_before_<unix time>"; a
// prefs table without key, kind and value columns is renamed the same way and a new one is
// made. A write-protected file is read into memory: the game plays on with what was stored,
// writes last for this run only, and readOnly() says so (the home screen shows it). If no file
// can be created at all, or another process keeps the file locked, the store keeps its values
// in memory for this run (logged as an error); so does a symbolic link in place of the file,
// which is left as it is and never followed. Rows with an unknown kind or a value that does
// not fit its kind are logged once at Open and read as the default.
//
// Not thread-safe: use it from the game thread.
class SettingsStore {
 public:
  SettingsStore() = default;
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // Opens (creating if needed) the store at filePath, closing any store opened before. Returns
  // true when the values live in that file, false when the store fell back to memory. Either way
  // every operation below works afterwards.
  bool Open(const std::string& filePath);
  void Close();

  int GetInt(std::string_view key, int defaultValue = 0);
  float GetFloat(std::string_view key, float defaultValue = 0.0f);
  std::string GetString(std::string_view key, std::string_view defaultValue = {});

  // Each returns true once the value is committed. A NaN float is refused (SQLite stores NaN as
  // NULL, which would not read back as a float); infinities are kept.
  bool SetInt(std::string_view key, int value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);  // any bytes; UTF-8 expected

  // True if the key holds a value of any kind.
  bool HasKey(std::string_view key);
  bool DeleteKey(std::string_view key);
  bool DeleteAll();

  // The file in use, or ":memory:" after falling back; empty before Open.
  const std::string& path() const { return _path; }
  bool inMemory() const { return _inMemory; }
  // The file was read but cannot be written: values set in this run are not saved.
  bool readOnly() const { return _readOnly; }

  // The kinds a value is stored as, written to the kind column as "int", "float" and "string".
  enum class Kind { Int, Float, String };

 private:

  bool OpenFile(const std::string& filePath, std::string& problem, bool& fileAtFault);
  void OpenMemory();
  bool PrepareStatements(std::string& problem);
  // Copies a write-protected file into an in-memory database; false if it cannot be read.
  bool ReadIntoMemory(std::string& problem);
  // Brings a prefs table of another shape to the expected one; false with a problem if SQLite
  // refuses (the file is then left as it was).
  bool MigrateShape(const std::string& shapeProblem, std::string& problem);
  void ReportBadRows();
  // Leaves _select on the key's row and returns true when the key holds a value of that kind.
  bool Lookup(std::string_view key, Kind kind);
  // Binds key and kind of _upsert; the caller binds the value and calls Run.
  bool BeginUpsert(std::string_view key, Kind kind);
  // Steps a write to its end (committing it) and resets it; logs what failed to do otherwise.
  bool Run(sqlite3_stmt* statement, std::string_view what, std::string_view key = {});

  sqlite3* _db = nullptr;
  // Prepared once per Open and reset after each use, so a Get or Set never compiles SQL.
  sqlite3_stmt* _select = nullptr;
  sqlite3_stmt* _upsert = nullptr;
  sqlite3_stmt* _has = nullptr;
  sqlite3_stmt* _delete = nullptr;
  sqlite3_stmt* _deleteAll = nullptr;
  std::string _path;
  bool _inMemory = false;
  bool _readOnly = false;
};

}  // namespace engine
