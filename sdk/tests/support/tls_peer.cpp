// TLS peers for the tests: a test certificate authority, openssl s_server, a scripted TLS server.
#include "tls_peer.h"
#include "peer_helpers.h"

#include "scripted_server.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/write.hpp>

#include <chrono>
#include <fstream>
#include <mutex>
#include <stdexcept>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Gives TLS tests their certificates and two kinds of server. Certificates come from openssl child
// processes that work in a temporary folder, and the resulting file paths are handed to either
// server. One server is an openssl child process, polled until its port accepts a connection; the
// other runs in this process, on a thread that handles one connection at a time with blocking
// calls. Teardown of the threaded server therefore has to unblock that thread before joining it,
// through a flag and a socket pointer the two threads share.
extern char** environ;

namespace velmora::test {

namespace {

using detail::accepts;

constexpr const char* opensslPath = "/usr/bin/openssl";
using boost::asio::ip::tcp;

// Starts openssl without waiting; the caller owns the returned pid and must reap it. Arguments are
// taken by value because argv needs writable strings that stay alive until posix_spawn returns.
pid_t spawn(std::vector<std::string> args, const std::string& output) {
  if (::access(opensslPath, X_OK) != 0) throw std::runtime_error("the openssl tool is not installed at /usr/bin/openssl");
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  // File actions run in the order they were added, so descriptor 1 is already the output file when
  // it is duplicated onto 2.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, opensslPath, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("can't start " + args.at(0));
  return pid;
}

// Takes the arguments without the program name, so after the insert args.at(1) is the subcommand,
// such as "req", named in the error. The log is opened for appending, so the text thrown also
// holds the output of earlier runs in the same folder.
void run(std::vector<std::string> args, const std::filesystem::path& dir) {
  args.insert(args.begin(), opensslPath);
  const std::string log = (dir / "openssl.log").string();
  const pid_t pid = spawn(args, log);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::ifstream in(log);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    throw std::runtime_error("openssl " + args.at(1) + " failed: " + text);
  }
}

// With -nodes the private key is written unencrypted, so no passphrase is asked for; standard
// input is /dev/null and could not supply one.
const std::vector<std::string> ecKey{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};

}  // namespace

TestCa::TestCa() {
  // mkdtemp overwrites the six X characters in place, so the string holds the real folder name
  // afterwards.
  std::string pattern = (std::filesystem::temp_directory_path() / "velmora-ca-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("can't make a folder for the test CA");
  dir_ = pattern;
  caFile_ = (dir_ / "ca.pem").string();
  caKey_ = (dir_ / "ca.key").string();
  std::vector<std::string> args{"req", "-x509"};
  args.insert(args.end(), ecKey.begin(), ecKey.end());
  args.insert(args.end(), {"-keyout", caKey_, "-out", caFile_, "-days", "2", "-subj", "/CN=Velmora Test CA", "-addext",
                           "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"});
  run(args, dir_);
}

TestCa::~TestCa() {
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

// Makes a key and a signing request, then has the authority sign it with the extensions from a
// small file. The counter is shared with selfSigned(), and sets both file names and serial number:
// a first call writes server1.pem with serial 1001.
CertificateFiles TestCa::issue(const std::string& hostName) {
  const std::string base = (dir_ / ("server" + std::to_string(++serial_))).string();
  CertificateFiles files{base + ".pem", base + ".key"};
  std::vector<std::string> request{"req"};
  request.insert(request.end(), ecKey.begin(), ecKey.end());
  request.insert(request.end(), {"-keyout", files.key, "-out", base + ".csr", "-subj", "/CN=" + hostName});
  run(request, dir_);
  {
    std::ofstream ext(base + ".ext");
    // An address is named as such, so that a client verifying "https://127.0.0.1" accepts it.
    boost::system::error_code notAddress;
    boost::asio::ip::make_address(hostName, notAddress);
    ext << "subjectAltName=" << (notAddress ? "DNS:" : "IP:") << hostName << "\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n";
  }
  run({"x509", "-req", "-in", base + ".csr", "-CA", caFile_, "-CAkey", caKey_, "-set_serial",
       std::to_string(1000 + serial_), "-out", files.certificate, "-days", "2", "-extfile", base + ".ext"},
      dir_);
  return files;
}

CertificateFiles TestCa::selfSigned(const std::string& hostName) {
  const std::string base = (dir_ / ("self" + std::to_string(++serial_))).string();
  CertificateFiles files{base + ".pem", base + ".key"};
  std::vector<std::string> args{"req", "-x509"};
  args.insert(args.end(), ecKey.begin(), ecKey.end());
  args.insert(args.end(), {"-keyout", files.key, "-out", files.certificate, "-days", "2", "-subj", "/CN=" + hostName,
                           "-addext", "subjectAltName=DNS:" + hostName});
  run(args, dir_);
  return files;
}

OpenSslServer::OpenSslServer(const CertificateFiles& files, const std::vector<std::string>& options) {
  // Another process can take the port between its release and the child's bind, so each attempt
  // picks a new one.
  for (int attempt = 0; attempt < 5; ++attempt) {
    port_ = unusedLoopbackPort();
    std::vector<std::string> args{opensslPath, "s_server", "-accept", "127.0.0.1:" + std::to_string(port_), "-cert",
                                  files.certificate, "-key", files.key, "-www", "-quiet"};
    args.insert(args.end(), options.begin(), options.end());
    pid_ = spawn(args, "/dev/null");
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        // The child has ended and been reaped here, so its pid may be reused; clearing it turns
        // the stop() below into a no-op instead of a signal to a stranger.
        pid_ = -1;
        break;
      }
      if (accepts(port_)) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    stop();
  }
  throw std::runtime_error("openssl s_server did not start");
}

OpenSslServer::~OpenSslServer() { stop(); }

// Waits after the signal so that no zombie remains; a second call does nothing.
void OpenSslServer::stop() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
}

struct TlsScriptedServer::Impl {
  boost::asio::io_context io;
  boost::asio::ssl::context context{boost::asio::ssl::context::tls_server};
  tcp::acceptor acceptor{io};
  std::string response;
  Ending ending;
  std::thread thread;
  std::mutex guard;
  // Points at the socket on serve()'s stack while a connection is in progress, otherwise null;
  // read and written under guard.
  tcp::socket* current = nullptr;
  std::atomic<bool> stopping{false};

  void serve() {
    while (!stopping) {
      tcp::socket socket(io);
      boost::system::error_code ec;
      acceptor.accept(socket, ec);
      // The connection that the destructor makes to wake accept ends here, since stopping is set
      // before it.
      if (ec || stopping) return;
      if (ending == Ending::CloseInHandshake) {
        // Read the whole ClientHello record (5-byte header with the length), then close in order.
        unsigned char header[5] = {};
        boost::asio::read(socket, boost::asio::buffer(header), ec);
        // The length is big-endian: bytes 0x02 0x00 give 512. Closing with unread bytes would make
        // Linux send a reset instead of an orderly end.
        std::string record((header[3] << 8) | header[4], '\0');
        if (!ec) boost::asio::read(socket, boost::asio::buffer(record), ec);
        socket.shutdown(tcp::socket::shutdown_both, ec);
        socket.close(ec);
        continue;
      }
      boost::asio::ssl::stream<tcp::socket&> tls(socket, context);
      {
        std::lock_guard lock(guard);
        current = &socket;
      }
      tls.handshake(boost::asio::ssl::stream_base::server, ec);
      if (!ec && ending == Ending::StaySilent) {
        // Reads the raw socket, so encrypted bytes are discarded without the TLS layer seeing
        // them; the loop ends when the client closes or the destructor shuts the socket down.
        char bytes[512];
        while (!ec && !stopping) socket.read_some(boost::asio::buffer(bytes), ec);
      } else if (!ec) {
        std::string request;
        boost::asio::read_until(tls, boost::asio::dynamic_buffer(request), "\r\n\r\n", ec);
        if (!ec) boost::asio::write(tls, boost::asio::buffer(response), ec);
        // TcpClose skips this, so the client sees the connection end without a close notification.
        if (!ec && ending == Ending::CloseNotify) tls.shutdown(ec);
      }
      // Clearing the pointer and closing under the lock keeps the destructor from using a socket
      // that is about to go out of scope.
      std::lock_guard lock(guard);
      current = nullptr;
      socket.close(ec);
    }
  }
};

TlsScriptedServer::TlsScriptedServer(const CertificateFiles& files, std::string response, Ending ending)
    : impl_(std::make_shared<Impl>()) {
  impl_->context.use_certificate_chain_file(files.certificate);
  impl_->context.use_private_key_file(files.key, boost::asio::ssl::context::pem);
  impl_->response = std::move(response);
  impl_->ending = ending;
  // Port 0 lets the system choose; port() reads the choice back. Listening starts before the
  // thread does, so clients can connect as soon as the constructor returns.
  tcp::endpoint endpoint(boost::asio::ip::make_address_v4("127.0.0.1"), 0);
  impl_->acceptor.open(endpoint.protocol());
  impl_->acceptor.set_option(tcp::acceptor::reuse_address(true));
  impl_->acceptor.bind(endpoint);
  impl_->acceptor.listen();
  impl_->thread = std::thread([impl = impl_] { impl->serve(); });
}

// The flag goes first so that the thread finds it set once woken; shutting down the current socket
// makes a blocked read return, and the join comes last.
TlsScriptedServer::~TlsScriptedServer() {
  impl_->stopping = true;
  {
    std::lock_guard lock(impl_->guard);
    boost::system::error_code ignored;
    if (impl_->current) impl_->current->shutdown(tcp::socket::shutdown_both, ignored);
  }
  // Wake the blocking accept with a connection of our own.
  accepts(port());
  impl_->thread.join();
}

std::uint16_t TlsScriptedServer::port() const { return impl_->acceptor.local_endpoint().port(); }

}  // namespace velmora::test
