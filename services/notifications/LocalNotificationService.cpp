/*
 * Keeps a notification schedule in memory, mirrors it to a JSON file and delivers the entries that
 * have come due. The constructor loads the file; later changes raise _dirty through OnChanged, and
 * Tick or the destructor turns that flag into a Write. Tick also asks the clock about once a
 * second for due entries, logs them and passes them to the show callback. The ToJson functions and
 * Read use the same keys, so a key changed on one side only comes back as a default or costs the
 * entry.
 */
#include "services/notifications/LocalNotificationService.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <type_traits>
#include <unistd.h>

#include "engine/core/CappedFile.h"
#include "engine/core/Log.h"
#include "engine/core/NoFollowFile.h"
#include "engine/core/SafeJson.h"

#include "services/clock/IDeviceClock.h"

namespace services {
namespace {
using nlohmann::json;

// Due notifications are looked for this often (real seconds); they fire to the second anyway.
constexpr double kCheckEvery = 1.0;
// Thirty notifications and a channel are a few KB.
constexpr size_t kMaxFileBytes = size_t(4) << 20;

// These names are what ImportanceOf reads back; a level whose name differs there would return as
// Default after a restart.
const char* ImportanceName(NotificationImportance i) {
  switch (i) {
    case NotificationImportance::Low: return "low";
    case NotificationImportance::Default: return "default";
    case NotificationImportance::High: return "high";
  }
  return "default";
}
NotificationImportance ImportanceOf(const std::string& name) {
  if (name == "low") return NotificationImportance::Low;
  if (name == "high") return NotificationImportance::High;
  return NotificationImportance::Default;
}

json ToJson(const NotificationChannel& c) {
  return {{"id", c.id},
          {"name", c.name},
          {"description", c.description},
          {"group", c.group},
          {"importance", ImportanceName(c.importance)},
          {"canBypassDnd", c.canBypassDnd},
          {"canShowBadge", c.canShowBadge},
          {"enableLights", c.enableLights},
          {"enableVibration", c.enableVibration},
          {"lockScreenVisibility", c.lockScreenPublic ? "public" : "private"}};
}

// The fire time is stored as text that ParseLocalTime has to accept at the next start, or the
// entry is dropped.
json ToJson(const NotificationServiceBase::Pending& p) {
  const LocalNotification& n = p.notification;
  return {{"id", p.id},
          {"channel", p.channelId},
          {"title", n.title},
          {"text", n.text},
          {"fireTime", FormatLocalTime(n.fireTime)},
          {"color", {n.color.r, n.color.g, n.color.b, n.color.a}},
          {"smallIcon", n.smallIcon},
          {"largeIcon", n.largeIcon},
          {"showTimestamp", n.showTimestamp},
          {"style", n.bigTextStyle ? "big_text" : "default"}};
}

// Reads one member and gives the fallback when it is missing or of the wrong type, so a bad field
// does not throw out of Read. For int the range is tested first: 4294967297 would otherwise narrow
// to 1. The extra unsigned test is for values past int64_t, such as 18446744073709551615, which
// would read as -1 and pass the signed range.
template <class T>
T Member(const json& o, const char* key, T fallback) {
  auto it = o.find(key);
  if (it == o.end()) return fallback;
  // An id beyond an int is no id, not a wrapped one.
  if constexpr (std::is_same_v<T, int>)
    if (!it->is_number_integer() || it->get<int64_t>() < INT_MIN || it->get<int64_t>() > INT_MAX ||
        (it->is_number_unsigned() && it->get<uint64_t>() > uint64_t(INT_MAX)))
      return fallback;
  try {
    return it->get<T>();
  } catch (const json::exception&) {
    return fallback;
  }
}
}  // namespace

LocalNotificationService::LocalNotificationService(std::string file, std::function<int64_t()> now, Show show)
    : _file(std::move(file)), _now(std::move(now)), _show(std::move(show)) {
  if (!_show) _show = ShowOnDesktop;
  // Read fills the channels and the schedule without calling OnChanged, so a start that changes
  // nothing does not rewrite the file.
  Read();
}

void LocalNotificationService::Read() {
  if (_file.empty()) return;
  std::string text, error;
  switch (engine::CappedFile::Read(_file, kMaxFileBytes, text, error)) {
    case engine::CappedFile::Status::Read: break;
    case engine::CappedFile::Status::Missing: return;  // the first run
    case engine::CappedFile::Status::Refused:
      engine::Log::Warning("notifications: " + error + "; the schedule starts empty");
      return;
  }
  json doc;
  engine::SafeJson::Limits limits;
  limits.maxBytes = kMaxFileBytes;
  limits.tolerateHugeNumbers = true;  // one bad number drops its entry, not the schedule
  const engine::SafeJson::Result parsed = engine::SafeJson::Parse(text, doc, limits);
  for (const std::string& w : parsed.warnings) engine::Log::Warning("notifications: " + _file + ": " + w);
  // A failed parse becomes a discarded value, so the one shape test below handles both broken JSON
  // and JSON of the wrong form.
  if (!parsed.ok) doc = json::value_t::discarded;
  // Moving the file away keeps the next Write from replacing it. The name ends in the current time
  // in seconds, so files set aside at different times do not overwrite each other.
  auto setAside = [&](const std::string& why) {
    const std::string aside = _file + ".unreadable-" + std::to_string(std::time(nullptr));
    std::rename(_file.c_str(), aside.c_str());
    engine::Log::Warning("notifications: " + _file + " " + why + "; it is kept as " + aside +
                         " and the schedule starts empty");
    _channels.clear();
    _pending.clear();
    _nextId = 1;
  };
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("scheduled") || !doc["scheduled"].is_array())
    return setAside("does not hold {\"scheduled\": [...]}");
  if (auto it = doc.find("channels"); it != doc.end() && it->is_array()) {
    for (const json& c : *it) {
      if (!c.is_object()) continue;
      NotificationChannel ch;
      ch.id = Member<std::string>(c, "id", "");
      // The id is the key in _channels, so a channel without one cannot be kept.
      if (ch.id.empty()) continue;
      ch.name = Member<std::string>(c, "name", "");
      ch.description = Member<std::string>(c, "description", "");
      ch.group = Member<std::string>(c, "group", "");
      ch.importance = ImportanceOf(Member<std::string>(c, "importance", "default"));
      ch.canBypassDnd = Member<bool>(c, "canBypassDnd", false);
      ch.canShowBadge = Member<bool>(c, "canShowBadge", false);
      ch.enableLights = Member<bool>(c, "enableLights", false);
      ch.enableVibration = Member<bool>(c, "enableVibration", false);
      ch.lockScreenPublic = Member<std::string>(c, "lockScreenVisibility", "") == "public";
      _channels[ch.id] = ch;
    }
  }
  for (const json& e : doc["scheduled"]) {
    Pending p;
    int64_t fire = 0;
    // A missing, mistyped or out-of-range id comes back as 0 and fails the same test as a negative
    // one.
    if (!e.is_object() || !ParseLocalTime(Member<std::string>(e, "fireTime", ""), fire) ||
        Member<int>(e, "id", 0) <= 0) {
      engine::Log::Warning("notifications: " + _file +
                           " holds an entry without a valid id and fireTime; it is dropped");
      continue;
    }
    p.id = Member<int>(e, "id", 0);
    p.channelId = Member<std::string>(e, "channel", "");
    LocalNotification& n = p.notification;
    n.title = Member<std::string>(e, "title", "");
    n.text = Member<std::string>(e, "text", "");
    n.fireTime = fire;
    n.smallIcon = Member<std::string>(e, "smallIcon", "");
    n.largeIcon = Member<std::string>(e, "largeIcon", "");
    n.showTimestamp = Member<bool>(e, "showTimestamp", false);
    n.bigTextStyle = Member<std::string>(e, "style", "") == "big_text";
    // Four numbers within a million either way, or the default white stays; an infinity fails the
    // bound too.
    if (auto c = e.find("color");
        c != e.end() && c->is_array() && c->size() == 4 && std::all_of(c->begin(), c->end(), [](const json& v) {
          return v.is_number() && std::fabs(v.get<double>()) <= 1e6;
        }))
      n.color = {(*c)[0].get<float>(), (*c)[1].get<float>(), (*c)[2].get<float>(), (*c)[3].get<float>()};
    // Of two entries with the same id, the later one in the file wins.
    _pending[p.id] = p;
    if (p.id >= _nextId) _nextId = p.id < INT_MAX ? p.id + 1 : INT_MAX;  // TakeNextId wraps from there
  }
  // The larger value wins. With 7 as the highest id left and a stored nextId of 12, numbering goes
  // on at 12, past ids that have left the schedule; with a stored 5 it goes on at 8, so no pending
  // id is taken twice.
  _nextId = std::max(_nextId, Member<int>(doc, "nextId", 1));
}

// Saves what changed after the last Tick.
LocalNotificationService::~LocalNotificationService() {
  if (_dirty) Write();
}

void LocalNotificationService::Write() {
  // Lowered before the attempt, so a failed write is not retried every frame; the next change
  // raises it again.
  _dirty = false;
  if (_file.empty()) return;
  json channels = json::array(), scheduled = json::array();
  for (const auto& [id, c] : _channels) channels.push_back(ToJson(c));
  for (const auto& [id, p] : _pending) scheduled.push_back(ToJson(p));
  const std::string text = json{{"nextId", _nextId}, {"channels", channels}, {"scheduled", scheduled}}.dump(2) + "\n";

  // A new file beside the old one, then one rename: readers see the old schedule or the new.
  // Whatever sits at the temporary name (a leftover, or a link planted to lead the write out of
  // the data folder) is removed, and the new file is created fresh, never through a link.
  const std::string tmp = _file + ".tmp";
  ::unlink(tmp.c_str());
  // O_EXCL fails the open if something has appeared at the name since the unlink, and 0600 keeps
  // the file to its owner.
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  bool ok = fd >= 0;
  // write may take fewer bytes than it was offered, so the loop goes on from where it stopped.
  for (size_t done = 0; ok && done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0)
      ok = false;
    else
      done += size_t(n);
  }
  if (fd >= 0) {
    // The data has to reach the disk before the rename, or a system crash could leave the final
    // name on an incomplete file.
    if (::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
  }
  if (ok && std::rename(tmp.c_str(), _file.c_str()) == 0) return;
  ::unlink(tmp.c_str());
  engine::Log::Warning("notifications: cannot write " + _file + "; the schedule is kept in memory for this run");
}

void LocalNotificationService::Tick(double realSeconds) {
  // Comes before the early return below, so changes are saved even on frames without a check or
  // when there is no clock.
  if (_dirty) Write();
  _sinceCheck += realSeconds;
  if (_sinceCheck < kCheckEvery || !_now) return;
  // The excess is dropped, not carried over: a frame of 3.5 seconds leads to one check, not three.
  _sinceCheck = 0;
  for (const Pending& p : TakeDue(_now())) {
    engine::Log::Info("notifications: " + p.notification.title + ": " + p.notification.text);
    if (_show) _show(p.notification);
  }
  // Saves a schedule changed by the check in this same frame, so that a game ending abruptly does
  // not find delivered entries in the file again.
  if (_dirty) Write();
}

}  // namespace services
