#include "services/http/HttpGet.h"

#include <curl/curl.h>
#include <dlfcn.h>
#include <mutex>

namespace services {
namespace {
struct Body {
  std::string text;
  size_t cap = 0;
  bool overCap = false;
};

// libcurl hands the body over piece by piece; one that would go past the cap ends the transfer
// (a count other than the one given is an error to libcurl) before it is kept.
size_t Collect(char* data, size_t size, size_t count, void* out) {
  Body& body = *static_cast<Body*>(out);
  const size_t n = size * count;
  if (n > body.cap - body.text.size()) {
    body.overCap = true;
    return 0;
  }
  body.text.append(data, n);
  return n;
}

// libcurl is opened on the first fetch rather than linked: with its TLS, Kerberos and LDAP
// libraries it is about thirty shared objects, which every start would map and relocate (a
// third of the headless game's memory and most of its start time) while most runs read the
// remote configuration from a file and never fetch.
struct Curl {
  CURLcode (*global_init)(long);
  CURL* (*easy_init)();
  curl_slist* (*slist_append)(curl_slist*, const char*);
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
  CURLcode (*easy_perform)(CURL*);
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
  const char* (*easy_strerror)(CURLcode);
  void (*slist_free_all)(curl_slist*);
  void (*easy_cleanup)(CURL*);
  std::string failure;  // why it could not be opened; empty when it was
};

template <class F>
bool Bind(void* lib, const char* name, F& to, std::string& failure) {
  to = reinterpret_cast<F>(dlsym(lib, name));
  if (!to && failure.empty()) failure = std::string("libcurl has no ") + name;
  return to != nullptr;
}

const Curl& OpenCurl() {
  static Curl curl{};
  static std::once_flag opened;
  std::call_once(opened, [] {
    void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      const char* why = dlerror();
      curl.failure = std::string("cannot load libcurl.so.4: ") + (why ? why : "unknown reason");
      return;
    }
    std::string& f = curl.failure;
    Bind(lib, "curl_global_init", curl.global_init, f);
    Bind(lib, "curl_easy_init", curl.easy_init, f);
    Bind(lib, "curl_slist_append", curl.slist_append, f);
    Bind(lib, "curl_easy_setopt", curl.easy_setopt, f);
    Bind(lib, "curl_easy_perform", curl.easy_perform, f);
    Bind(lib, "curl_easy_getinfo", curl.easy_getinfo, f);
    Bind(lib, "curl_easy_strerror", curl.easy_strerror, f);
    Bind(lib, "curl_slist_free_all", curl.slist_free_all, f);
    Bind(lib, "curl_easy_cleanup", curl.easy_cleanup, f);
    if (f.empty()) curl.global_init(CURL_GLOBAL_DEFAULT);
  });
  return curl;
}
}  // namespace

HttpResponse HttpGet(const std::string& url, const std::vector<std::pair<std::string, std::string>>& headers,
                     double timeoutSeconds, size_t maxBodyBytes) {
  HttpResponse response;
  const Curl& c = OpenCurl();
  if (!c.failure.empty()) {
    response.error = "GET " + url + " failed: " + c.failure;
    return response;
  }
  CURL* curl = c.easy_init();
  if (!curl) {
    response.error = "cannot start an HTTP request to " + url;
    return response;
  }
  curl_slist* list = nullptr;
  for (const auto& [name, value] : headers) list = c.slist_append(list, (name + ": " + value).c_str());
  const long timeoutMs = long(timeoutSeconds * 1000 + 0.5);
  char errorText[CURL_ERROR_SIZE] = {};
  c.easy_setopt(curl, CURLOPT_URL, url.c_str());
  c.easy_setopt(curl, CURLOPT_HTTPHEADER, list);
  c.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  c.easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  c.easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  c.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  c.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // worker threads: no SIGALRM for timeouts
  // An announced length over the cap is refused before the body comes; the callback holds the
  // cap for the bodies that announce none.
  Body body{{}, maxBodyBytes, false};
  c.easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(maxBodyBytes));
  c.easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  c.easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  c.easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  const CURLcode code = c.easy_perform(curl);
  if (body.overCap || code == CURLE_FILESIZE_EXCEEDED) {
    response.error = "GET " + url + " failed: the answer is longer than the " + std::to_string(maxBodyBytes) +
                     " bytes it may be; it is not read";
  } else if (code == CURLE_OK) {
    response.body = std::move(body.text);
    c.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    response.ok = response.status >= 200 && response.status < 300;
    if (!response.ok) response.error = "GET " + url + " answered HTTP " + std::to_string(response.status);
  } else {
    response.error = "GET " + url + " failed: " + (errorText[0] ? errorText : c.easy_strerror(code));
  }
  c.slist_free_all(list);
  c.easy_cleanup(curl);
  return response;
}

}  // namespace services
