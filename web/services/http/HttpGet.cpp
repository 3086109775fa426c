// A blocking GET would stop the browser's only thread; the page fetches beside the frame
// instead (AsyncHttpGet). A blocking caller is told so, naming the address.
#include "services/http/HttpGet.h"

namespace services {

HttpResponse HttpGet(const std::string& url, const std::vector<std::pair<std::string, std::string>>&, double, size_t) {
  HttpResponse response;
  response.error = "GET " + url + " failed: a blocking request cannot run in the browser";
  return response;
}

}  // namespace services
