#include "engine/core/SafeJson.h"

#include <cmath>
#include <cstdlib>
#include <unordered_set>

namespace engine {

using json = nlohmann::json;

namespace {

bool NumberChar(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }

// Finds numbers outside strings that do not fit a double. In tolerant mode they are rewritten
// as strings into `rewritten`; otherwise the first one is reported in `error`.
bool ScanNumbers(std::string_view text, bool tolerate, std::string& rewritten, std::string& error) {
  bool inString = false, escaped = false, changed = false;
  size_t copiedUpTo = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
      continue;
    }
    if (c != '-' && (c < '0' || c > '9')) continue;
    size_t end = i;
    while (end < text.size() && NumberChar(text[end])) ++end;
    const std::string token(text.substr(i, end - i));
    const double value = std::strtod(token.c_str(), nullptr);
    if (std::isinf(value)) {
      const std::string shown = token.size() > 40 ? token.substr(0, 37) + "..." : token;
      if (!tolerate) {
        error = "the number " + shown + " at byte " + std::to_string(i) + " is too large";
        return false;
      }
      rewritten.append(text.substr(copiedUpTo, i - copiedUpTo));
      rewritten += "\"out-of-range number " + shown + "\"";
      copiedUpTo = end;
      changed = true;
    }
    i = end - 1;
  }
  if (changed) rewritten.append(text.substr(copiedUpTo));
  return true;
}

// Follows the parser's events: drops values nested too deep and notes repeated members. The
// parser reports depth as the number of open containers around the event.
struct Watch {
  int maxDepth;
  std::vector<std::string> path;  // member names per depth, "[]" for array elements
  std::vector<std::unordered_set<std::string>> seen;
  std::vector<std::string>* warnings;
  bool reportedDeep = false;

  std::string Where(size_t depth) const {
    std::string where;
    // Runs of array levels show as one "[...]", so a path 64 arrays deep stays one short line.
    for (size_t d = 1; d <= depth && d < path.size(); ++d) {
      if (path[d] != "[]")
        where += (where.empty() ? "" : ".") + path[d];
      else if (where.size() < 5 || where.compare(where.size() - 5, 5, "[...]") != 0)
        where += "[...]";
    }
    return where.empty() ? "the top level" : "\"" + where + "\"";
  }

  bool operator()(int depth, json::parse_event_t event, json& parsed) {
    const size_t d = size_t(depth);
    switch (event) {
      case json::parse_event_t::object_start:
      case json::parse_event_t::array_start:
        if (depth >= maxDepth) {
          if (!reportedDeep)
            warnings->push_back("the value at " + Where(d) + " nests deeper than " + std::to_string(maxDepth) +
                                " levels; it is dropped");
          reportedDeep = true;
          return false;
        }
        if (path.size() < d + 2) path.resize(d + 2), seen.resize(d + 2);
        seen[d + 1].clear();
        path[d + 1] = event == json::parse_event_t::array_start ? "[]" : "";
        return true;
      case json::parse_event_t::key:
        if (d < seen.size() && depth <= maxDepth && parsed.is_string()) {
          const std::string& name = parsed.get_ref<const std::string&>();
          path[d] = name;
          if (!seen[d].insert(name).second)
            warnings->push_back("the member " + Where(d) + " is repeated; the last one is used");
        }
        return true;
      default: return true;
    }
  }
};

// The parser leaves a dropped array in an object as a discarded member; take those out, so a
// reader sees the member as missing. Depth is already bounded here.
void RemoveDiscarded(json& value) {
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end();) {
      if (it->is_discarded())
        it = value.erase(it);
      else
        RemoveDiscarded(*it++);
    }
  } else if (value.is_array()) {
    for (auto it = value.begin(); it != value.end();) {
      if (it->is_discarded())
        it = value.erase(it);
      else
        RemoveDiscarded(*it++);
    }
  }
}

}  // namespace

SafeJson::Result SafeJson::Parse(std::string_view text, json& out, const Limits& limits) {
  Result r;
  if (text.size() > limits.maxBytes) {
    r.error = "the text is " + std::to_string(text.size()) + " bytes, more than the " +
              std::to_string(limits.maxBytes) + " allowed";
    return r;
  }
  std::string rewritten;
  if (!ScanNumbers(text, limits.tolerateHugeNumbers, rewritten, r.error)) return r;
  const std::string_view source = rewritten.empty() ? text : std::string_view(rewritten);

  Watch watch{limits.maxDepth, {}, {}, &r.warnings};
  try {
    out = json::parse(source.begin(), source.end(), [&watch](int depth, json::parse_event_t event, json& parsed) {
      return watch(depth, event, parsed);
    });
  } catch (const json::parse_error& e) {
    r.error = "not valid JSON: " + std::string(e.what());
    return r;
  } catch (const json::exception& e) {
    r.error = std::string("cannot be read: ") + e.what();
    return r;
  } catch (const std::exception& e) {  // std::bad_alloc and the like from a hostile text
    r.error = std::string("cannot be read: ") + e.what();
    return r;
  }
  if (out.is_discarded()) {
    r.error = "the top-level value nests deeper than " + std::to_string(limits.maxDepth) + " levels";
    out = json();
    return r;
  }
  if (watch.reportedDeep) RemoveDiscarded(out);
  r.ok = true;
  return r;
}

std::string SafeJson::Describe(const json& value, size_t maxChars) {
  std::string s;
  try {
    s = value.dump(-1, ' ', false, json::error_handler_t::replace);
  } catch (const std::exception&) {
    s = "(a value that cannot be shown)";
  }
  return s.size() > maxChars && maxChars > 3 ? s.substr(0, maxChars - 3) + "..." : s;
}

}  // namespace engine
