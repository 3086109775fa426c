// Every HTTP body is capped while it streams in, whatever its headers announce.
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "services/http/HttpGet.h"

#include "tests/support/LoopbackSocket.h"

namespace services {
namespace {

// A server on 127.0.0.1 that answers one request with a chunked body (no length announced) of
// `total` bytes in 64 KB chunks, stopping early when the client goes, and after 20 s whatever
// happens.
class ChunkedHttpServer {
 public:
  explicit ChunkedHttpServer(size_t total) : _total(total) {
    _listen = test_support::ListenOnLoopback(_port);
    _thread = std::thread([this] { Serve(); });
  }
  ~ChunkedHttpServer() {
    shutdown(_listen, SHUT_RDWR);
    close(_listen);
    _thread.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/config.json"; }
  size_t sent() const { return _sent; }

 private:
  void Serve() {
    const int client = accept(_listen, nullptr, nullptr);
    if (client < 0) return;
    timeval timeout{2, 0};
    setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    std::string request;
    test_support::ReadRequestHead(client, request);
    char buf[2048];
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n";
    send(client, head.data(), head.size(), MSG_NOSIGNAL);
    const std::string chunk(64 * 1024, ' ');
    char size[32];
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (_sent < _total && std::chrono::steady_clock::now() < end) {
      const size_t n = std::min(chunk.size(), _total - _sent);
      const int len = std::snprintf(size, sizeof size, "%zx\r\n", n);
      if (send(client, size, size_t(len), MSG_NOSIGNAL) != len) break;
      if (send(client, chunk.data(), n, MSG_NOSIGNAL) != ssize_t(n)) break;
      if (send(client, "\r\n", 2, MSG_NOSIGNAL) != 2) break;
      _sent += n;
    }
    if (_sent == _total) send(client, "0\r\n\r\n", 5, MSG_NOSIGNAL);
    shutdown(client, SHUT_WR);
    while (recv(client, buf, sizeof buf, 0) > 0) {}
    close(client);
  }

  size_t _total;
  int _listen = -1;
  int _port = 0;
  std::atomic<size_t> _sent{0};
  std::thread _thread;
};

constexpr size_t kCap = size_t(1) << 20;

TEST(HttpGet, AChunkedBodyPastTheCapIsCutOffWhileItStreams) {
  ChunkedHttpServer server(size_t(2) << 30);  // 2 GB, as a runaway server would send
  const HttpResponse r = HttpGet(server.url(), {}, 10, kCap);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.body.empty());
  EXPECT_NE(r.error.find("longer than the 1048576 bytes"), std::string::npos) << r.error;
  // The transfer stopped near the cap, not at the end of what the server had.
  EXPECT_LT(server.sent(), size_t(64) << 20);
}

TEST(HttpGet, AChunkedBodyWithinTheCapArrivesWhole) {
  ChunkedHttpServer server(kCap);
  const HttpResponse r = HttpGet(server.url(), {}, 10, kCap);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.body.size(), kCap);
}

}  // namespace
}  // namespace services
