#pragma once
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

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
// The store never takes the game down, and it never sets aside a file that may hold progress.
// Only a file that is not a database or fails the integrity check is moved aside to
// "<file>.corrupt-<unix time>" (never over an earlier copy), logged as an error, and a fresh file
// takes its place. A readable file whose prefs table has another shape (an extra column, a typed
// value column) is migrated in place at Open, in one transaction, keeping the old table as
// "prefs_before_<unix time>"; a prefs table without key, kind and value columns is renamed the
// same way and a new one is made. Rows with an unknown kind or a value that does not fit its
// kind are logged once at Open and read as the default.
//
// Every other failure leaves the file exactly where it is: a file that cannot be opened (I/O
// error, out of descriptors, a journal that is a folder or a link, a symbolic link in place of
// the file, a write-protected file with a hot journal), one that is locked by another program
// for longer than Open waits, a write-protected file (read, but not writable), and a write that
// fails during play (disk full). The run then holds what it has in memory: every value set is
// kept there and read back, cannotSave() is true (the home screen says so), and the store tries
// the file again at each write (at most once a second) and from Tick, every few seconds. When the file takes writes
// again, the values set meanwhile are written to it in one transaction. If the file could not
// be read at all when the run began, it is read first: a key the run wrote and the file also
// holds goes through the merge rule set for that key (SetMergeRule; without one, the run's
// value wins), keys the run did not write keep their stored values, and the reload listeners
// are told so the game can take up what was stored.
//
// Not thread-safe: use it from the game thread.
class SettingsStore {
 public:
  SettingsStore() = default;
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // Opens (creating if needed) the store at filePath, closing any store opened before. A file
  // that another program keeps locked is waited for, up to kStartWaitSeconds. Returns true when
  // the values were read from that file (cannotSave() still tells whether it takes writes),
  // false when nothing could be read from it and the run starts from the defaults. Either way
  // every operation below works afterwards.
  bool Open(const std::string& filePath);
  void Close();

  int GetInt(std::string_view key, int defaultValue = 0);
  float GetFloat(std::string_view key, float defaultValue = 0.0f);
  std::string GetString(std::string_view key, std::string_view defaultValue = {});

  // Each returns true once the value is kept: committed to the file, or, while the file cannot
  // take it, held in memory until it can (cannotSave() is then true). A NaN float is refused (SQLite stores NaN as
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
  // The file was read but is write-protected: values set in this run are not saved.
  bool readOnly() const { return _readOnly; }
  // Something this run holds is not in the file: the file could not be read or written, or a
  // write failed and has not been made good since.
  bool cannotSave() const { return !_onFile || !_pending.empty(); }
  // Whether this run's values come from the file (read at Open or merged with it since).
  bool fileRead() const { return _fileRead; }

  // Tries the file again now if cannotSave(): reads it if it was never read, writes what is
  // pending. Returns true when nothing is left unsaved.
  bool Retry();
  // Called once a frame with a clock in seconds: retries every kRetrySeconds while cannotSave().
  void Tick(double seconds);
  static constexpr double kRetrySeconds = 3.0;
  static constexpr double kStartWaitSeconds = 5.0;

  // The kinds a value is stored as, written to the kind column as "int", "float" and "string".
  enum class Kind { Int, Float, String };

  // One stored value, as a merge rule sees it.
  struct Value {
    Kind kind = Kind::Int;
    int i = 0;
    float f = 0;
    std::string s;
  };
  // Decides the value of a key that both the file and a run that could not read it at start
  // hold; the result is written to the file.
  using MergeRule = std::function<Value(const Value& stored, const Value& session)>;
  void SetMergeRule(std::string key, MergeRule rule) { _rules[std::move(key)] = std::move(rule); }
  // Called after values of the file were taken up by a run that had not read them; returns an id
  // for RemoveReloadListener.
  int AddReloadListener(std::function<void()> listener);
  void RemoveReloadListener(int id);
  // How many times values of the file were taken up that way; screens compare it to refresh.
  int reloads() const { return _reloads; }

 private:
  enum class Outcome { Writable, ReadOnly, Failed };
  struct Failure {
    std::string problem;
    bool fileAtFault = false;
    int code = 0;
  };
  // One write, applied to whichever database is in use.
  struct Op {
    enum Type { Upsert, Delete, DeleteAll } type;
    std::string_view key;
    Kind kind = Kind::Int;
    int i = 0;
    double f = 0;
    std::string_view s;
  };

  Outcome OpenFile(const std::string& filePath, int busyMs, Failure& failure);
  bool OpenMemory();
  void CloseDatabase();
  bool Write(const Op& op);
  bool Apply(const Op& op, std::string& error);
  // Moves this run's values into memory after a write to the file failed.
  void HoldInMemory(const std::string& why);
  // Writes the pending keys of `session` (and merges them, if the file was not read) into the
  // file now open in _db, in one transaction.
  bool Flush(sqlite3* session, bool merge, std::string& problem);

  bool PrepareStatements(std::string& problem);
  // Copies a write-protected file into an in-memory database; false if it cannot be read.
  bool ReadIntoMemory(std::string& problem);
  // Brings a prefs table of another shape to the expected one; false with a problem if SQLite
  // refuses (the file is then left as it was).
  bool MigrateShape(const std::string& shapeProblem, std::string& problem);
  void ReportBadRows();
  // Leaves _select on the key's row and returns true when the key holds a value of that kind.
  bool Lookup(std::string_view key, Kind kind);
  // Steps a write to its end (committing it) and resets it; false with SQLite's message otherwise.
  bool Run(sqlite3_stmt* statement, std::string& error);

  sqlite3* _db = nullptr;
  // Prepared once per Open and reset after each use, so a Get or Set never compiles SQL.
  sqlite3_stmt* _select = nullptr;
  sqlite3_stmt* _upsert = nullptr;
  sqlite3_stmt* _has = nullptr;
  sqlite3_stmt* _delete = nullptr;
  sqlite3_stmt* _deleteAll = nullptr;
  std::string _path;
  std::string _filePath;  // the file asked for at Open
  bool _inMemory = false;
  bool _readOnly = false;
  bool _onFile = false;  // _db is the file and takes writes
  bool _fileRead = false;
  // Keys set or deleted while the file could not take them; their values are in _db.
  std::set<std::string, std::less<>> _pending;
  bool _pendingDeleteAll = false;
  double _nextRetry = 0;
  double _lastWriteRetry = -1e9;  // steady clock seconds of the last try a write made
  bool _retryFailureLogged = false;
  int _reloads = 0;
  int _nextListenerId = 1;
  std::map<std::string, MergeRule, std::less<>> _rules;
  std::vector<std::pair<int, std::function<void()>>> _listeners;
};

}  // namespace engine
