#include "engine/store/SettingsStore.h"

#include <cerrno>
#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/StorageSync.h"

namespace engine {
namespace {

constexpr const char* kMemoryPath = ":memory:";
constexpr int kBusyTimeoutMs = 1000;
// A try during play waits only briefly for a lock: the next one comes a few seconds later.
constexpr int kRetryBusyMs = 50;
constexpr double kWriteRetrySeconds = 1.0;
// Bad rows are reported one line each at Open, up to this many, so a broken file cannot flood the log.
constexpr int kMaxBadRowsLogged = 10;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)";
constexpr const char* kSelectSql = "SELECT kind, value FROM prefs WHERE key = ?1";
constexpr const char* kUpsertSql =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kHasSql = "SELECT 1 FROM prefs WHERE key = ?1";
constexpr const char* kDeleteSql = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAllSql = "DELETE FROM prefs";

// Resets a statement when a call is done with it, whichever way the call leaves.
class StatementReset {
 public:
  explicit StatementReset(sqlite3_stmt* statement) : _statement(statement) {}
  ~StatementReset() {
    sqlite3_reset(_statement);
    sqlite3_clear_bindings(_statement);
  }
  StatementReset(const StatementReset&) = delete;
  StatementReset& operator=(const StatementReset&) = delete;

 private:
  sqlite3_stmt* _statement;
};

bool Exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

std::string Text(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  if (!text) return {};
  return std::string(reinterpret_cast<const char*>(text), size_t(sqlite3_column_bytes(statement, column)));
}

const char* TypeName(int type) {
  switch (type) {
    case SQLITE_INTEGER: return "an integer";
    case SQLITE_FLOAT: return "a real number";
    case SQLITE_TEXT: return "text";
    case SQLITE_BLOB: return "a blob";
    default: return "NULL";
  }
}

// Only these two say the file itself is no database, or a damaged one. Every other failure
// (cannot open, I/O, read-only, out of descriptors, a journal SQLite cannot use, a lock) says
// nothing against the player's progress inside it, so the file stays where it is.
bool BlamesFile(int code) { return (code & 0xff) == SQLITE_NOTADB || (code & 0xff) == SQLITE_CORRUPT; }

bool IsBusy(int code) { return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED; }

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // SQLITE_STATIC: every statement is stepped and reset before the caller's text goes away.
  return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Checks prefs column by column: the value column must have no declared type, or SQLite's type
// affinity would turn stored ints into text and back.
std::string CheckShape(sqlite3* db) {
  struct Column {
    const char* name;
    const char* type;
    bool notNull;
    int pk;
  };
  static constexpr Column kExpected[] = {{"key", "TEXT", false, 1}, {"kind", "TEXT", true, 0}, {"value", "", false, 0}};

  sqlite3_stmt* info = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &info, nullptr) != SQLITE_OK)
    return std::string("cannot read the layout of table prefs (") + sqlite3_errmsg(db) + ")";
  std::string found;
  bool matches = true;
  int count = 0;
  while (sqlite3_step(info) == SQLITE_ROW) {
    std::string name = Text(info, 1), type = Text(info, 2);
    bool notNull = sqlite3_column_int(info, 3) != 0;
    int pk = sqlite3_column_int(info, 5);
    if (count < 3) {
      const Column& want = kExpected[count];
      bool keyNotNullAllowed = count == 0;  // NOT NULL on the key changes nothing we rely on
      matches = matches && sqlite3_stricmp(name.c_str(), want.name) == 0 &&
                sqlite3_stricmp(type.c_str(), want.type) == 0 && pk == want.pk &&
                (notNull == want.notNull || keyNotNullAllowed);
    }
    found += (count ? ", " : "") + name + (type.empty() ? "" : " " + type) + (pk ? " PRIMARY KEY" : "") +
             (notNull ? " NOT NULL" : "");
    ++count;
  }
  sqlite3_finalize(info);
  if (matches && count == 3) return {};
  return "table prefs has the wrong shape: (" + found +
         ") instead of (key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)";
}

// Returns an empty string when the file passes SQLite's integrity check, or its first complaint.
std::string CheckIntegrity(sqlite3* db, int& code) {
  sqlite3_stmt* check = nullptr;
  code = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
  if (code != SQLITE_OK) return (BlamesFile(code) ? "" : "cannot be read: ") + std::string(sqlite3_errmsg(db));
  std::string complaint;
  while ((code = sqlite3_step(check)) == SQLITE_ROW) {
    std::string row = Text(check, 0);
    if (row == "ok") break;
    // A "*** in database main ***" heading may come alone or as the first line of the complaint.
    if (row.rfind("***", 0) == 0) {
      const size_t newline = row.find('\n');
      if (newline == std::string::npos) continue;
      row.erase(0, newline + 1);
    }
    complaint = "fails the integrity check: " + row.substr(0, row.find('\n'));
    code = SQLITE_CORRUPT;
    break;
  }
  if (code != SQLITE_ROW && code != SQLITE_DONE && complaint.empty()) {
    // A lock held by another process is no damage; say which it is.
    complaint =
        (code == SQLITE_CORRUPT ? "fails the integrity check: " : "cannot be read: ") + std::string(sqlite3_errmsg(db));
  }
  if (complaint.empty()) code = SQLITE_OK;
  sqlite3_finalize(check);
  return complaint;
}

// Picks "<file>.corrupt-<unix time>", with "-2", "-3", ... if that name is already taken.
std::string MoveAside(const std::string& path, std::string& error) {
  const std::string base = path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::string target = base;
  for (int n = 2; Exists(target); ++n) target = base + "-" + std::to_string(n);
  if (std::rename(path.c_str(), target.c_str()) != 0) {
    error = std::strerror(errno);
    return {};
  }
  // A journal left beside the old file belongs to it; next to a fresh file SQLite would try to
  // roll it back.
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    if (Exists(path + suffix)) std::rename((path + suffix).c_str(), (target + suffix).c_str());
  }
  return target;
}

using Kind = SettingsStore::Kind;

const char* const kKindNames[] = {"int", "float", "string"};

std::optional<Kind> ParseKind(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  if (!text) return std::nullopt;
  const char* kind = reinterpret_cast<const char*>(text);
  if (std::strcmp(kind, "int") == 0) return Kind::Int;
  if (std::strcmp(kind, "float") == 0) return Kind::Float;
  if (std::strcmp(kind, "string") == 0) return Kind::String;
  return std::nullopt;
}

// Whether a stored value reads back as its kind without loss: a hand-edited file may hold an int
// beyond 32 bits or a real beyond float range, and converting those would be undefined.
bool ValueFits(sqlite3_stmt* statement, int column, Kind kind) {
  int type = sqlite3_column_type(statement, column);
  switch (kind) {
    case Kind::Int: {
      if (type != SQLITE_INTEGER) return false;
      sqlite3_int64 value = sqlite3_column_int64(statement, column);
      return value >= INT_MIN && value <= INT_MAX;
    }
    case Kind::Float: {
      if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) return false;
      double value = sqlite3_column_double(statement, column);
      return std::isinf(value) || std::fabs(value) <= double(FLT_MAX);
    }
    case Kind::String: return type == SQLITE_TEXT;
  }
  return false;
}

// A file whose header names a later write format (byte 18 above 2) is read by SQLite but never
// written, whatever its file mode, and a page copy of it keeps that mark. The copy in memory is
// this run's to write, so its header gets the plain format back.
bool ClearLaterVersionMark(sqlite3* memory) {
  sqlite3_int64 size = 0;
  unsigned char* bytes = sqlite3_serialize(memory, "main", &size, 0);
  if (!bytes) return size == 0;  // an empty database has no header to mend
  if (size < 100 || bytes[18] <= 2) {
    sqlite3_free(bytes);
    return true;
  }
  bytes[18] = 1;
  bytes[19] = 1;
  return sqlite3_deserialize(memory, "main", bytes, size, size,
                             SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) == SQLITE_OK;
}

}  // namespace

SettingsStore::~SettingsStore() { Close(); }

bool SettingsStore::Open(const std::string& filePath) {
  Close();
  _filePath = filePath;
  _path = filePath;
  // Another program in the middle of a write holds the file for a moment; a longer hold is
  // waited out here, so a run does not start from nothing because of a busy second.
  const auto start = std::chrono::steady_clock::now();
  Failure failure;
  Outcome outcome = OpenFile(filePath, kBusyTimeoutMs, failure);
  while (outcome == Outcome::Failed && IsBusy(failure.code) &&
         std::chrono::steady_clock::now() - start < std::chrono::duration<double>(kStartWaitSeconds)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    outcome = OpenFile(filePath, kBusyTimeoutMs, failure);
  }
  if (outcome == Outcome::Failed && failure.fileAtFault) {
    std::string moveError;
    std::string aside = MoveAside(filePath, moveError);
    if (!aside.empty()) {
      Log::Error("settings store " + filePath + ": " + failure.problem + "; moved it aside to " + aside +
                 " and started a fresh one");
      outcome = OpenFile(filePath, kBusyTimeoutMs, failure);
    } else {
      failure.problem += "; it could not be moved aside either (" + moveError + ")";
      failure.fileAtFault = false;
    }
  }
  _path = filePath;
  if (outcome == Outcome::Writable) {
    _onFile = true;
    _fileRead = true;
    return true;
  }
  if (outcome == Outcome::ReadOnly) {
    Log::Error("settings store " + filePath +
               ": the file is read-only; progress is read from it, but nothing this run changes can be saved "
               "until it can be written again");
    _readOnly = true;
    _inMemory = true;
    _fileRead = true;
    return true;
  }
  Log::Error("settings store " + filePath + ": " + failure.problem +
             "; the file is left as it is, settings are kept in memory for now, and the game tries the file again "
             "every few seconds");
  OpenMemory();
  return false;
}

SettingsStore::Outcome SettingsStore::OpenFile(const std::string& filePath, int busyMs, Failure& failure) {
  failure = {};
  bool readOnly = false;
  // A link planted in the data folder must not make the store write elsewhere; it is left as it
  // is and never followed.
  if (struct stat info; lstat(filePath.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    failure.problem = "is a symbolic link; the game does not follow links in its data folder";
    failure.code = SQLITE_CANTOPEN;
    return Outcome::Failed;
  }
  // SQLite follows a link where it expects its journal, and cannot use a folder there; either
  // would fail every read or write, or write outside the data folder. The file is not to blame.
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    const std::string side = filePath + suffix;
    if (struct stat info; lstat(side.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
      failure.problem = "its journal " + side + " is not a plain file (" +
                        (S_ISLNK(info.st_mode)   ? "a symbolic link"
                         : S_ISDIR(info.st_mode) ? "a folder"
                                                 : "a special file") +
                        "); the file cannot be used safely until it is removed";
      failure.code = SQLITE_CANTOPEN;
      return Outcome::Failed;
    }
  }
  int code = sqlite3_open_v2(filePath.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                             nullptr);
  std::string problem;
  // Only what the integrity check says about the file itself can make it be set aside.
  bool judged = false;
  if (code == SQLITE_OK) {
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, busyMs);
    problem = CheckIntegrity(_db, code);
    judged = true;
    // SQLite quietly opens a write-protected file read-only; every Set would then fail. Its rows
    // are the player's all the same: read them into memory and play on.
    if (code == SQLITE_OK && sqlite3_db_readonly(_db, "main") == 1) {
      readOnly = true;
      if (!ReadIntoMemory(problem)) code = SQLITE_CANTOPEN;
    }
  } else {
    problem = std::string("cannot be opened (") + (_db ? sqlite3_errmsg(_db) : sqlite3_errstr(code)) + ")";
  }
  const int judgedCode = code;
  if (code == SQLITE_OK) {
    // The default journal with full sync: a Set returns only once its transaction is on disk.
    code = sqlite3_exec(_db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) code = sqlite3_exec(_db, kCreateTable, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) problem = std::string("cannot create table prefs (") + sqlite3_errmsg(_db) + ")";
  }
  if (code == SQLITE_OK) {
    if (std::string shape = CheckShape(_db); !shape.empty() && !MigrateShape(shape, problem)) code = SQLITE_ERROR;
  }
  if (code == SQLITE_OK && !PrepareStatements(problem)) code = sqlite3_errcode(_db);

  if (code != SQLITE_OK) {
    failure.problem = problem;
    failure.code = code;
    failure.fileAtFault = judged && !readOnly && BlamesFile(judgedCode) && Exists(filePath);
    CloseDatabase();
    return Outcome::Failed;
  }
  if (readOnly) {
    ReportBadRows();
    return Outcome::ReadOnly;
  }
  ReportBadRows();
  return Outcome::Writable;
}

bool SettingsStore::Retry() {
  if (!cannotSave()) return true;
  // No database at all (out of memory at Open): nothing is held that a try could save.
  if (_filePath.empty() || !_db) return false;
  sqlite3* session = _db;
  for (sqlite3_stmt** statement : {&_select, &_upsert, &_has, &_delete, &_deleteAll}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  _db = nullptr;
  auto restore = [&] {
    CloseDatabase();
    _db = session;
    std::string ignored;
    PrepareStatements(ignored);
    return false;
  };
  Failure failure;
  // During play a lock is not waited for: the next try comes soon enough.
  const Outcome outcome = OpenFile(_filePath, kRetryBusyMs, failure);
  if (outcome != Outcome::Writable) {
    if (outcome == Outcome::Failed && failure.fileAtFault) {
      // The file went bad since the run began; what the run holds is kept, and the file is set
      // aside as it would be at a start.
      std::string moveError;
      if (std::string aside = MoveAside(_filePath, moveError); !aside.empty())
        Log::Error("settings store " + _filePath + ": " + failure.problem + "; moved it aside to " + aside);
    }
    return restore();
  }
  const bool merge = !_fileRead;
  std::string problem;
  if (!Flush(session, merge, problem)) {
    // Once per spell of trouble: a full disk is tried every few seconds.
    if (!_retryFailureLogged)
      Log::Error("settings store " + _filePath + ": " + problem + "; keeping this run's settings in memory");
    _retryFailureLogged = true;
    return restore();
  }
  _retryFailureLogged = false;
  sqlite3_close(session);
  Log::Info("settings store " + _filePath +
            (merge ? ": read the file and saved this run's settings in it"
                   : ": saved the settings held in memory; writes go to the file again"));
  _pending.clear();
  _pendingDeleteAll = false;
  _onFile = true;
  _fileRead = true;
  _inMemory = false;
  _readOnly = false;
  if (merge) {
    ++_reloads;
    // A copy: a listener may add or remove listeners.
    const auto listeners = _listeners;
    for (const auto& entry : listeners) entry.second();
  }
  return true;
}

void SettingsStore::Tick(double seconds) {
  if (!cannotSave() || seconds < _nextRetry) return;
  _nextRetry = seconds + kRetrySeconds;
  Retry();
}

int SettingsStore::AddReloadListener(std::function<void()> listener) {
  _listeners.emplace_back(_nextListenerId, std::move(listener));
  return _nextListenerId++;
}

void SettingsStore::RemoveReloadListener(int id) {
  std::erase_if(_listeners, [id](const auto& entry) { return entry.first == id; });
}

namespace {

std::optional<SettingsStore::Value> ReadValue(sqlite3_stmt* row, int kindColumn) {
  const std::optional<Kind> kind = ParseKind(row, kindColumn);
  if (!kind || !ValueFits(row, kindColumn + 1, *kind)) return std::nullopt;
  SettingsStore::Value value;
  value.kind = *kind;
  if (*kind == Kind::Int) value.i = sqlite3_column_int(row, kindColumn + 1);
  if (*kind == Kind::Float) value.f = float(sqlite3_column_double(row, kindColumn + 1));
  if (*kind == Kind::String) value.s = Text(row, kindColumn + 1);
  return value;
}

void BindValue(sqlite3_stmt* statement, int index, const SettingsStore::Value& value) {
  if (value.kind == Kind::Int) sqlite3_bind_int(statement, index, value.i);
  if (value.kind == Kind::Float) sqlite3_bind_double(statement, index, double(value.f));
  if (value.kind == Kind::String)
    sqlite3_bind_text64(statement, index, value.s.data(), value.s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

}  // namespace

bool SettingsStore::Flush(sqlite3* session, bool merge, std::string& problem) {
  auto fail = [&](const char* what) {
    problem = std::string("could not ") + what + " (" + sqlite3_errmsg(_db) + ")";
    sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  };
  if (sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("start a write");
  if (_pendingDeleteAll && sqlite3_exec(_db, kDeleteAllSql, nullptr, nullptr, nullptr) != SQLITE_OK)
    return fail("delete all keys");
  sqlite3_stmt* mine = nullptr;
  if (sqlite3_prepare_v2(session, kSelectSql, -1, &mine, nullptr) != SQLITE_OK) return fail("read this run's values");
  bool ok = true;
  for (const std::string& key : _pending) {
    BindText(mine, 1, key);
    const bool held = sqlite3_step(mine) == SQLITE_ROW;
    if (!held) {
      sqlite3_reset(mine);
      BindText(_delete, 1, key);
      ok = sqlite3_step(_delete) == SQLITE_DONE;
      sqlite3_reset(_delete);
      if (!ok) break;
      continue;
    }
    std::optional<Value> value = ReadValue(mine, 0);
    sqlite3_reset(mine);
    if (!value) continue;
    if (merge) {
      auto rule = _rules.find(key);
      if (rule != _rules.end()) {
        BindText(_select, 1, key);
        std::optional<Value> stored;
        if (sqlite3_step(_select) == SQLITE_ROW) stored = ReadValue(_select, 0);
        sqlite3_reset(_select);
        if (stored) value = rule->second(*stored, *value);
      }
    }
    BindText(_upsert, 1, key);
    BindText(_upsert, 2, kKindNames[int(value->kind)]);
    BindValue(_upsert, 3, *value);
    ok = sqlite3_step(_upsert) == SQLITE_DONE;
    sqlite3_reset(_upsert);
    sqlite3_clear_bindings(_upsert);
    if (!ok) break;
  }
  sqlite3_finalize(mine);
  if (!ok) return fail("write the settings held in memory");
  if (sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
    return fail("commit the settings held in memory");
  StorageSync::Written();
  return true;
}

void SettingsStore::HoldInMemory(const std::string& why) {
  if (!_onFile) return;
  if (!why.empty())
    Log::Error("settings store " + _filePath + ": " + why +
               "; this run's settings are kept in memory and written when the file takes them again");
  std::string problem;
  for (sqlite3_stmt** statement : {&_select, &_upsert, &_has, &_delete, &_deleteAll}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  // The file is still readable when the disk is full; a copy keeps every value the run knows.
  if (ReadIntoMemory(problem) && PrepareStatements(problem)) {
    _onFile = false;
    _inMemory = true;
    return;
  }
  // Not even a copy: what the run holds now is not what the file holds, so the file is read
  // again (and merged) before it is written.
  Log::Error("settings store " + _filePath + ": " + problem + "; the file will be read again before it is written");
  CloseDatabase();
  OpenMemory();
  _fileRead = false;
}
bool SettingsStore::ReadIntoMemory(std::string& problem) {
  sqlite3* memory = nullptr;
  if (sqlite3_open(kMemoryPath, &memory) != SQLITE_OK) {
    problem = "is read-only, and no copy of it can be made in memory";
    sqlite3_close(memory);
    return false;
  }
  sqlite3_backup* copy = sqlite3_backup_init(memory, "main", _db, "main");
  int code = copy ? sqlite3_backup_step(copy, -1) : sqlite3_errcode(memory);
  if (copy) sqlite3_backup_finish(copy);
  if (code != SQLITE_DONE) {
    problem = std::string("is read-only and cannot be copied (") + sqlite3_errstr(code) + ")";
    sqlite3_close(memory);
    return false;
  }
  if (!ClearLaterVersionMark(memory)) {
    problem =
        "is of a later file format version that SQLite reads but will not write, and no writable copy of it can be "
        "made in memory";
    sqlite3_close(memory);
    return false;
  }
  sqlite3_close(_db);
  _db = memory;
  return true;
}

namespace {

// A value of a migrated row, made to fit its kind where the old column's type changed it (a
// TEXT column keeps 5 as '5', a REAL one 5 as 5.0). Anything that does not convert whole is
// kept as it was, for ReportBadRows to name.
void BindMigrated(sqlite3_stmt* insert, sqlite3_stmt* row, std::optional<Kind> kind) {
  sqlite3_value* value = sqlite3_column_value(row, 2);
  const int type = sqlite3_column_type(row, 2);
  if (kind == Kind::Int) {
    if (type == SQLITE_FLOAT) {
      const double d = sqlite3_column_double(row, 2);
      if (d == std::floor(d) && std::fabs(d) < 9.2e18) return void(sqlite3_bind_int64(insert, 3, sqlite3_int64(d)));
    } else if (type == SQLITE_TEXT) {
      const std::string t = Text(row, 2);
      char* end = nullptr;
      errno = 0;
      const long long n = std::strtoll(t.c_str(), &end, 10);
      if (!t.empty() && errno == 0 && end == t.c_str() + t.size()) return void(sqlite3_bind_int64(insert, 3, n));
    }
  } else if (kind == Kind::Float) {
    if (type == SQLITE_INTEGER) return void(sqlite3_bind_double(insert, 3, sqlite3_column_double(row, 2)));
    if (type == SQLITE_TEXT) {
      const std::string t = Text(row, 2);
      char* end = nullptr;
      const double d = std::strtod(t.c_str(), &end);
      if (!t.empty() && end == t.c_str() + t.size() && !std::isnan(d)) return void(sqlite3_bind_double(insert, 3, d));
    }
  } else if (kind == Kind::String) {
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
      const std::string t = Text(row, 2);
      return void(sqlite3_bind_text64(insert, 3, t.data(), t.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
    }
  }
  sqlite3_bind_value(insert, 3, value);
}

bool TableExists(sqlite3* db, const std::string& name) {
  sqlite3_stmt* q = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE name = ?1", -1, &q, nullptr) != SQLITE_OK) return false;
  BindText(q, 1, name);
  const bool found = sqlite3_step(q) == SQLITE_ROW;
  sqlite3_finalize(q);
  return found;
}

}  // namespace

bool SettingsStore::MigrateShape(const std::string& shapeProblem, std::string& problem) {
  bool hasKey = false, hasKind = false, hasValue = false;
  sqlite3_stmt* info = nullptr;
  if (sqlite3_prepare_v2(_db, "PRAGMA table_info(prefs)", -1, &info, nullptr) == SQLITE_OK)
    while (sqlite3_step(info) == SQLITE_ROW) {
      const std::string name = Text(info, 1);
      hasKey |= sqlite3_stricmp(name.c_str(), "key") == 0;
      hasKind |= sqlite3_stricmp(name.c_str(), "kind") == 0;
      hasValue |= sqlite3_stricmp(name.c_str(), "value") == 0;
    }
  sqlite3_finalize(info);
  const bool readable = hasKey && hasKind && hasValue;

  const std::string stem = "prefs_before_" + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::string old = stem;
  for (int n = 2; TableExists(_db, old); ++n) old = stem + "_" + std::to_string(n);

  auto exec = [&](const std::string& sql) {
    if (sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    problem = shapeProblem + "; migrating it failed (" + sqlite3_errmsg(_db) + ")";
    return false;
  };
  if (!exec("BEGIN IMMEDIATE")) return false;
  int copied = 0, skipped = 0;
  bool ok = exec("DROP TABLE IF EXISTS prefs_migrating");
  if (ok && readable) {
    ok = exec("CREATE TABLE prefs_migrating(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)");
    sqlite3_stmt* rows = nullptr;
    sqlite3_stmt* insert = nullptr;
    ok = ok && sqlite3_prepare_v2(_db, "SELECT key, kind, value FROM prefs", -1, &rows, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(_db, "INSERT OR REPLACE INTO prefs_migrating(key, kind, value) VALUES(?1, ?2, ?3)", -1,
                            &insert, nullptr) == SQLITE_OK;
    while (ok && sqlite3_step(rows) == SQLITE_ROW) {
      if (sqlite3_column_type(rows, 0) == SQLITE_NULL || sqlite3_column_type(rows, 1) == SQLITE_NULL) {
        ++skipped;  // no key or no kind: nothing can read it; it stays in the old table
        continue;
      }
      const std::string key = Text(rows, 0), kind = Text(rows, 1);
      BindText(insert, 1, key);
      BindText(insert, 2, kind);
      BindMigrated(insert, rows, ParseKind(rows, 1));
      ok = sqlite3_step(insert) == SQLITE_DONE;
      sqlite3_reset(insert);
      sqlite3_clear_bindings(insert);
      ++copied;
    }
    if (!ok && problem.empty()) problem = shapeProblem + "; migrating it failed (" + sqlite3_errmsg(_db) + ")";
    sqlite3_finalize(rows);
    sqlite3_finalize(insert);
    ok = ok && exec("ALTER TABLE prefs RENAME TO " + old) && exec("ALTER TABLE prefs_migrating RENAME TO prefs");
  } else if (ok) {
    ok = exec("ALTER TABLE prefs RENAME TO " + old) && exec(kCreateTable);
  }
  if (!ok || !exec("COMMIT")) {
    sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  if (readable)
    Log::Warning("settings store " + _path + ": " + shapeProblem + "; migrated " + std::to_string(copied) +
                 " rows to the expected shape" +
                 (skipped ? " (" + std::to_string(skipped) + " rows without key or kind left behind)" : "") +
                 "; the old table is kept as " + old);
  else
    Log::Error("settings store " + _path + ": " + shapeProblem +
               "; it has no key, kind and value to read, so it is kept as " + old + " and a new prefs table is used");
  return true;
}

bool SettingsStore::OpenMemory() {
  std::string problem;
  if (sqlite3_open(kMemoryPath, &_db) == SQLITE_OK &&
      sqlite3_exec(_db, kCreateTable, nullptr, nullptr, nullptr) == SQLITE_OK && PrepareStatements(problem)) {
    _inMemory = true;
    _onFile = false;
    return true;
  }
  // Only a machine out of memory gets here; every call then answers with its default.
  Log::Error(std::string("settings store: cannot even open one in memory (") +
             (_db ? sqlite3_errmsg(_db) : "out of memory") + "); settings are not kept");
  CloseDatabase();
  _inMemory = true;
  _onFile = false;
  return false;
}
bool SettingsStore::PrepareStatements(std::string& problem) {
  struct Entry {
    sqlite3_stmt** statement;
    const char* sql;
  };
  const Entry entries[] = {{&_select, kSelectSql},
                           {&_upsert, kUpsertSql},
                           {&_has, kHasSql},
                           {&_delete, kDeleteSql},
                           {&_deleteAll, kDeleteAllSql}};
  for (const Entry& entry : entries) {
    if (sqlite3_prepare_v3(_db, entry.sql, -1, SQLITE_PREPARE_PERSISTENT, entry.statement, nullptr) != SQLITE_OK) {
      problem = std::string("cannot prepare its statements (") + sqlite3_errmsg(_db) + ")";
      return false;
    }
  }
  return true;
}

void SettingsStore::CloseDatabase() {
  for (sqlite3_stmt** statement : {&_select, &_upsert, &_has, &_delete, &_deleteAll}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  if (_db) sqlite3_close(_db);
  _db = nullptr;
}

void SettingsStore::Close() {
  // A last try, so what a run held in memory reaches the file if it can take it now.
  if (cannotSave() && _db) Retry();
  if (cannotSave() && (!_pending.empty() || _pendingDeleteAll))
    Log::Error("settings store " + _filePath + ": " + std::to_string(_pending.size()) +
               " settings of this run could not be saved");
  CloseDatabase();
  _path.clear();
  _filePath.clear();
  _inMemory = false;
  _readOnly = false;
  _onFile = false;
  _fileRead = false;
  _pending.clear();
  _pendingDeleteAll = false;
  _nextRetry = 0;
  _lastWriteRetry = -1e9;
  _retryFailureLogged = false;
}

void SettingsStore::ReportBadRows() {
  sqlite3_stmt* rows = nullptr;
  if (sqlite3_prepare_v2(_db, "SELECT key, kind, value FROM prefs", -1, &rows, nullptr) != SQLITE_OK) return;
  int bad = 0;
  while (sqlite3_step(rows) == SQLITE_ROW) {
    std::string complaint;
    std::optional<Kind> kind = ParseKind(rows, 1);
    if (sqlite3_column_type(rows, 0) == SQLITE_NULL) {
      complaint = "a row has no key";
    } else if (!kind) {
      complaint = "key '" + Text(rows, 0) + "' has unknown kind '" + Text(rows, 1) + "'";
    } else if (!ValueFits(rows, 2, *kind)) {
      complaint = "key '" + Text(rows, 0) + "' of kind " + kKindNames[int(*kind)] + " holds " +
                  TypeName(sqlite3_column_type(rows, 2)) + " that does not fit it";
    } else {
      continue;
    }
    if (++bad <= kMaxBadRowsLogged)
      Log::Error("settings store " + _path + ": " + complaint + "; reading it gives the default");
  }
  sqlite3_finalize(rows);
  if (bad > kMaxBadRowsLogged)
    Log::Error("settings store " + _path + ": " + std::to_string(bad - kMaxBadRowsLogged) + " more bad rows");
}

bool SettingsStore::Lookup(std::string_view key, Kind kind) {
  if (!_select) return false;
  BindText(_select, 1, key);
  if (sqlite3_step(_select) != SQLITE_ROW) return false;
  std::optional<Kind> stored = ParseKind(_select, 0);
  return stored == kind && ValueFits(_select, 1, kind);
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) {
  if (!_select) return defaultValue;
  StatementReset reset(_select);
  return Lookup(key, Kind::Int) ? sqlite3_column_int(_select, 1) : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) {
  if (!_select) return defaultValue;
  StatementReset reset(_select);
  return Lookup(key, Kind::Float) ? float(sqlite3_column_double(_select, 1)) : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) {
  if (!_select) return std::string(defaultValue);
  StatementReset reset(_select);
  return Lookup(key, Kind::String) ? Text(_select, 1) : std::string(defaultValue);
}

bool SettingsStore::SetInt(std::string_view key, int value) {
  return Write({.type = Op::Upsert, .key = key, .kind = Kind::Int, .i = value});
}

bool SettingsStore::SetFloat(std::string_view key, float value) {
  if (std::isnan(value)) {
    Log::Warning("settings store " + _path + ": refused to write NaN to key '" + std::string(key) + "'");
    return false;
  }
  return Write({.type = Op::Upsert, .key = key, .kind = Kind::Float, .f = double(value)});
}

bool SettingsStore::SetString(std::string_view key, std::string_view value) {
  return Write({.type = Op::Upsert, .key = key, .kind = Kind::String, .s = value});
}

bool SettingsStore::HasKey(std::string_view key) {
  if (!_has) return false;
  StatementReset reset(_has);
  BindText(_has, 1, key);
  return sqlite3_step(_has) == SQLITE_ROW;
}

bool SettingsStore::DeleteKey(std::string_view key) { return Write({.type = Op::Delete, .key = key}); }

bool SettingsStore::DeleteAll() { return Write({.type = Op::DeleteAll}); }

bool SettingsStore::Write(const Op& op) {
  if (!_upsert) return false;
  if (_onFile) {
    std::string error;
    if (Apply(op, error)) return true;
    std::string action = op.type == Op::Upsert ? "write key" : op.type == Op::Delete ? "delete key" : "delete all keys";
    if (op.type != Op::DeleteAll) action += " '" + std::string(op.key) + "'";
    HoldInMemory("could not " + action + " (" + error + ")");
    if (!_upsert) return false;
  }
  // Held in memory until the file takes it; each write is also a moment to try the file again.
  std::string error;
  if (!Apply(op, error)) {
    Log::Error("settings store " + _path + ": could not keep key '" + std::string(op.key) + "' even in memory (" +
               error + ")");
    return false;
  }
  if (op.type == Op::DeleteAll) {
    _pending.clear();
    _pendingDeleteAll = true;
  } else if (_pending.find(op.key) == _pending.end()) {
    _pending.emplace(op.key);
  }
  // Coins are saved one by one during a race; the file is tried at most once a second for them.
  const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  if (now - _lastWriteRetry >= kWriteRetrySeconds) {
    _lastWriteRetry = now;
    Retry();
  }
  return true;
}

bool SettingsStore::Apply(const Op& op, std::string& error) {
  sqlite3_stmt* statement = op.type == Op::Upsert ? _upsert : op.type == Op::Delete ? _delete : _deleteAll;
  if (op.type != Op::DeleteAll) BindText(statement, 1, op.key);
  if (op.type == Op::Upsert) {
    BindText(statement, 2, kKindNames[int(op.kind)]);
    if (op.kind == Kind::Int) sqlite3_bind_int(statement, 3, op.i);
    if (op.kind == Kind::Float) sqlite3_bind_double(statement, 3, op.f);
    if (op.kind == Kind::String) BindText(statement, 3, op.s);
  }
  return Run(statement, error);
}

bool SettingsStore::Run(sqlite3_stmt* statement, std::string& error) {
  StatementReset reset(statement);
  // Outside an explicit transaction each statement commits on its own before step returns.
  if (sqlite3_step(statement) == SQLITE_DONE) {
    StorageSync::Written();
    return true;
  }
  error = sqlite3_errmsg(_db);
  return false;
}

}  // namespace engine
