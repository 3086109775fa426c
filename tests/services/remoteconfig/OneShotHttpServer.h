#pragma once
#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "tests/support/LoopbackSocket.h"

namespace services::test {

// An HTTP server on 127.0.0.1 that answers one request with a fixed response, or, with an empty
// response, accepts the connection and never answers (until it is destroyed).
class OneShotHttpServer {
 public:
  explicit OneShotHttpServer(std::string response) : _response(std::move(response)) {
    _listen = test_support::ListenOnLoopback(_port);
    _thread = std::thread([this] { Serve(); });
  }
  ~OneShotHttpServer() {
    _stop = true;
    shutdown(_listen, SHUT_RDWR);
    close(_listen);
    if (_client >= 0) shutdown(_client, SHUT_RDWR);
    _thread.join();
    if (_client >= 0) close(_client);
  }

  std::string url(const std::string& path = "/config.json") const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
  }
  // The request as it arrived (after the response was sent).
  std::string request() const { return _request; }

  static std::string Ok(const std::string& body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
  }

 private:
  void Serve() {
    _client = accept(_listen, nullptr, nullptr);
    if (_client < 0) return;
    if (!test_support::ReadRequestHead(_client, _request)) return;
    char buf[2048];
    if (_response.empty()) {
      while (!_stop && recv(_client, buf, sizeof buf, 0) > 0) {}
      return;
    }
    send(_client, _response.data(), _response.size(), MSG_NOSIGNAL);
    shutdown(_client, SHUT_WR);
  }

  std::string _response;
  int _listen = -1;
  // Set by the serving thread and read by the destructor, hence atomic; -1 means no connection
  // yet.
  std::atomic<int> _client{-1};
  int _port = 0;
  std::atomic<bool> _stop{false};
  std::string _request;
  std::thread _thread;
};

}  // namespace services::test
