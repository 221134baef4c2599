// Test helper: a loopback TCP server on 127.0.0.1 (ephemeral port) that plays a script against
// each connection it accepts, with exact bytes. Each connection runs its script on a thread of its
// own with blocking socket calls, so a script reads like the conversation it stands for. The
// destructor stops accepting, cuts every open connection (so blocked reads return) and joins.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace velmora::test {

class ScriptedSession {
 public:
  struct Impl;
  explicit ScriptedSession(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}

  // Reads one HTTP request (header, then a Content-Length body if any); empty at end of stream.
  std::string readRequest();
  // Reads exactly n bytes; fewer at end of stream.
  std::string readExactly(std::size_t n);
  void send(const std::string& bytes);
  // Waits until the peer's system has acknowledged every byte sent, so that a reset after it cuts
  // none of them; false after the time-out.
  bool waitAcknowledged(std::chrono::milliseconds timeout = std::chrono::seconds(20));
  // Waits until the peer, a program on this machine, has read every byte its system received on
  // this connection; false after the time-out or when its end of the connection is gone.
  bool waitPeerRead(std::chrono::milliseconds timeout = std::chrono::seconds(20));
  // Orderly close; reset() makes the peer see a connection reset instead.
  void close();
  void reset();
  // Blocks until the peer closes (end of stream or error); returns the bytes seen meanwhile.
  std::string readUntilClosed();
  // Bytes the peer has sent that the script has not read yet.
  std::size_t available();
  // Index of this connection among those the server accepted, from 0.
  int index() const;

 private:
  std::shared_ptr<Impl> impl_;
};

class ScriptedServer {
 public:
  using Script = std::function<void(ScriptedSession&)>;
  // A receiveBuffer above 0 fixes the accepted sockets' receive buffer (no autotuning), so a
  // client's large write has to wait for the script to read.
  explicit ScriptedServer(Script script, int receiveBuffer = 0);
  ~ScriptedServer();
  ScriptedServer(const ScriptedServer&) = delete;
  ScriptedServer& operator=(const ScriptedServer&) = delete;

  std::uint16_t port() const;
  int accepted() const;
  // Waits until every script started so far has returned; false on time-out.
  bool waitIdle(std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

// A TCP port on 127.0.0.1 that nothing listens on right now (bound, then released).
std::uint16_t unusedLoopbackPort();

}  // namespace velmora::test
