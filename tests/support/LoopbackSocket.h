#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace test_support {

// The two halves every little test HTTP server needs: a listening socket on 127.0.0.1 at a port
// the system picks, and the request's head read up to its blank line.

// Listens on 127.0.0.1 for one connection; sets `port`. Throws when the socket cannot be had.
inline int ListenOnLoopback(int& port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 1) != 0)
    throw std::runtime_error("cannot listen on 127.0.0.1");
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  port = ntohs(addr.sin_port);
  return fd;
}

// Appends to `request` what arrives on `client` until the head's blank line; false when the
// client went away first.
inline bool ReadRequestHead(int client, std::string& request) {
  char buf[2048];
  while (request.find("\r\n\r\n") == std::string::npos) {
    const ssize_t n = recv(client, buf, sizeof buf, 0);
    if (n <= 0) return false;
    request.append(buf, size_t(n));
  }
  return true;
}

}  // namespace test_support
