// The scripted loopback server of the tests (blocking Boost.Asio sockets, one thread per connection).
#include "scripted_server.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/write.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <list>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>

namespace velmora::test {

using boost::asio::ip::tcp;

// Runs a test's script against real TCP connections on 127.0.0.1. The server's accept thread gives
// each connection a session and a thread that runs the script on it; the script then drives the
// blocking reads, writes and waits through its ScriptedSession. Bytes read beyond what a call
// hands out stay in pending, which later reads use up first. One mutex, the server's, guards the
// counters and lists and the closing of sockets, so that the server's destructor can cut sessions
// while their scripts run.
struct ScriptedSession::Impl {
  Impl(boost::asio::io_context& context, std::mutex& guard) : socket(context), guard(guard) {}
  tcp::socket socket;
  std::mutex& guard;  // the server's: closing here and cutting from its destructor never overlap
  std::string pending;  // bytes read past what the script has taken
  int index = 0;
};

namespace {
std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}
}  // namespace

std::string ScriptedSession::readRequest() {
  boost::system::error_code ec;
  // read_until may read past the blank line; headerEnd counts the bytes up to and including it,
  // and the rest stays in pending as the start of the body or of the next request.
  const auto headerEnd = boost::asio::read_until(impl_->socket, boost::asio::dynamic_buffer(impl_->pending), "\r\n\r\n", ec);
  if (ec && headerEnd == 0) return {};
  std::string request = impl_->pending.substr(0, headerEnd);
  impl_->pending.erase(0, headerEnd);
  const auto header = lower(request);
  // The leading line break keeps X-Content-Length from matching. 17 is the length of the searched
  // text, and lowering keeps positions, so at + 17 is where the value begins; stoul skips the
  // space.
  if (const auto at = header.find("\r\ncontent-length:"); at != std::string::npos) {
    const auto length = std::stoul(header.substr(at + 17));
    request += readExactly(length);
  }
  return request;
}

std::string ScriptedSession::readExactly(std::size_t n) {
  boost::system::error_code ec;
  // With 3 bytes pending and n = 10, exactly 7 more are read. On an early end or error the caller
  // gets the shorter text that did arrive.
  if (impl_->pending.size() < n)
    boost::asio::read(impl_->socket, boost::asio::dynamic_buffer(impl_->pending),
                      boost::asio::transfer_exactly(n - impl_->pending.size()), ec);
  std::string bytes = impl_->pending.substr(0, n);
  impl_->pending.erase(0, bytes.size());
  return bytes;
}

void ScriptedSession::send(const std::string& bytes) {
  boost::system::error_code ec;
  boost::asio::write(impl_->socket, boost::asio::buffer(bytes), ec);
}

bool ScriptedSession::waitAcknowledged(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int unacknowledged = 0;
    // SIOCOUTQ counts the bytes queued or sent that the peer's kernel has not acknowledged; zero
    // does not mean that the peer's program has read them, which waitPeerRead looks at.
    if (::ioctl(impl_->socket.native_handle(), SIOCOUTQ, &unacknowledged) != 0) return false;
    if (unacknowledged == 0) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

namespace {
// An IPv4 endpoint as the kernel's connection table writes it: "0100007F:1F90".
std::string tableAddress(const tcp::endpoint& endpoint) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X:%04X", ::htonl(endpoint.address().to_v4().to_uint()),
                static_cast<unsigned>(endpoint.port()));
  return text;
}
}  // namespace

bool ScriptedSession::waitPeerRead(std::chrono::milliseconds timeout) {
  boost::system::error_code ec;
  const auto ours = impl_->socket.local_endpoint(ec);
  const auto peers = impl_->socket.remote_endpoint(ec);
  if (ec) return false;
  const std::string local = tableAddress(peers), remote = tableAddress(ours);
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // The peer's socket: its own address first, ours second; the queue is "tx:rx" in hex.
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line);
    bool found = false;
    while (std::getline(table, line)) {
      std::istringstream fields(line);
      std::string slot, from, to, state, queues;
      fields >> slot >> from >> to >> state >> queues;
      if (from != local || to != remote) continue;
      found = true;
      const auto colon = queues.find(':');
      if (colon != std::string::npos && std::stoul(queues.substr(colon + 1), nullptr, 16) == 0) return true;
    }
    // A missing row means the peer's socket is gone from the table, so waiting longer can't help.
    if (!found || std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void ScriptedSession::close() {
  std::lock_guard lock(impl_->guard);
  boost::system::error_code ec;
  impl_->socket.shutdown(tcp::socket::shutdown_send, ec);
  impl_->socket.close(ec);
}

void ScriptedSession::reset() {
  std::lock_guard lock(impl_->guard);
  boost::system::error_code ec;
  // Linger with a time of zero makes close drop unsent data and send RST instead of FIN.
  impl_->socket.set_option(boost::asio::socket_base::linger(true, 0), ec);
  impl_->socket.close(ec);
}

std::string ScriptedSession::readUntilClosed() {
  boost::system::error_code ec;
  boost::asio::read(impl_->socket, boost::asio::dynamic_buffer(impl_->pending), ec);
  std::string bytes;
  bytes.swap(impl_->pending);
  return bytes;
}

std::size_t ScriptedSession::available() {
  boost::system::error_code ec;
  return impl_->pending.size() + impl_->socket.available(ec);
}

int ScriptedSession::index() const { return impl_->index; }

struct ScriptedServer::Impl {
  boost::asio::io_context context;
  tcp::acceptor acceptor{context};
  Script script;
  std::thread acceptThread;
  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  std::list<std::shared_ptr<ScriptedSession::Impl>> sessions;
  std::vector<std::thread> threads;
  int accepted = 0;
  int running = 0;
  bool stopping = false;

  void acceptLoop() {
    for (;;) {
      auto session = std::make_shared<ScriptedSession::Impl>(context, mutex);
      boost::system::error_code ec;
      acceptor.accept(session->socket, ec);
      std::lock_guard lock(mutex);
      // This check and the destructor's stopping flag are both under the mutex: a connection is
      // either in sessions before the cut or refused here, so the cut misses none.
      if (ec || stopping) return;
      session->index = accepted++;
      ++running;
      sessions.push_back(session);
      threads.emplace_back([this, session] {
        ScriptedSession handle(session);
        script(handle);
        std::lock_guard lock(mutex);
        boost::system::error_code ignored;
        session->socket.close(ignored);
        --running;
        changed.notify_all();
      });
    }
  }
};

ScriptedServer::ScriptedServer(Script script, int receiveBuffer) : impl_(std::make_shared<Impl>()) {
  impl_->script = std::move(script);
  impl_->acceptor.open(tcp::v4());
  impl_->acceptor.set_option(tcp::acceptor::reuse_address(true));
  // Accepted sockets inherit this size. It is set before listen because the window scale is
  // settled in the handshake.
  if (receiveBuffer > 0) impl_->acceptor.set_option(boost::asio::socket_base::receive_buffer_size(receiveBuffer));
  impl_->acceptor.bind(tcp::endpoint(boost::asio::ip::make_address_v4("127.0.0.1"), 0));
  impl_->acceptor.listen();
  impl_->acceptThread = std::thread([impl = impl_.get()] { impl->acceptLoop(); });
}

ScriptedServer::~ScriptedServer() {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->stopping = true;
    boost::system::error_code ec;
    // Wake the acceptor with a connection of our own, then cut every session's socket.
    tcp::socket wake(impl_->context);
    // The kernel completes this connection from the backlog, so it doesn't wait for the accept
    // thread, which may itself be waiting for the mutex held here.
    wake.connect(impl_->acceptor.local_endpoint(), ec);
    for (auto& session : impl_->sessions) session->socket.shutdown(tcp::socket::shutdown_both, ec);
  }
  // Joined first, since only the accept thread adds to threads; the list no longer changes from
  // then on.
  impl_->acceptThread.join();
  for (auto& thread : impl_->threads) thread.join();
}

std::uint16_t ScriptedServer::port() const { return impl_->acceptor.local_endpoint().port(); }

int ScriptedServer::accepted() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->accepted;
}

bool ScriptedServer::waitIdle(std::chrono::milliseconds timeout) const {
  std::unique_lock lock(impl_->mutex);
  // Also true before the first connection, when running is still 0.
  return impl_->changed.wait_for(lock, timeout, [&] { return impl_->running == 0; });
}

std::uint16_t unusedLoopbackPort() {
  boost::asio::io_context context;
  // Port 0 lets the kernel choose; the acceptor closes on return, which gives the port up for the
  // caller's server to bind.
  tcp::acceptor acceptor(context, tcp::endpoint(boost::asio::ip::make_address_v4("127.0.0.1"), 0));
  return acceptor.local_endpoint().port();
}

}  // namespace velmora::test
