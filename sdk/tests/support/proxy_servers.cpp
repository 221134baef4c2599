// Starting and stopping tinyproxy, dante-server and microsocks for the tests.
#include "proxy_servers.h"
#include "peer_helpers.h"

#include "scripted_server.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts three proxy programs through one shared launcher. The base constructor only makes the
// folder; each derived constructor then calls start() with a lambda that turns a port into the
// program's arguments, writing a configuration file on the way where the program needs one.
// start() calls that lambda anew for each port it tries, spawns the program and waits until the
// port accepts. If it throws, the base is already built, so its destructor still removes the
// folder.
extern char** environ;

namespace velmora::test {

namespace {

using detail::accepts;
using detail::readFile;

}  // namespace

ProxyServerBase::ProxyServerBase(const char* name) {
  std::string pattern = (std::filesystem::temp_directory_path() / (std::string("velmora-") + name + "-XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error(std::string("can't make a folder for ") + name);
  dir_ = pattern;
}

ProxyServerBase::~ProxyServerBase() {
  stop();
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

// A file that is absent reads as empty, so this also works for microsocks, whose output goes to
// stderr.log alone.
std::string ProxyServerBase::log() const { return readFile(dir_ / "proxy.log") + readFile(dir_ / "stderr.log"); }

void ProxyServerBase::start(const char* program,
                            const std::function<std::vector<std::string>(std::uint16_t)>& arguments) {
  if (::access(program, X_OK) != 0) throw std::runtime_error(std::string(program) + " is not installed");
  for (int attempt = 0; attempt < 5; ++attempt) {
    port_ = unusedLoopbackPort();
    std::vector<std::string> args{program};
    // Asked again for each port, so that a configuration file names the port of this try and not
    // of the last one.
    for (auto& arg : arguments(port_)) args.push_back(std::move(arg));
    std::vector<char*> argv;
    // argv holds pointers into args, which must not change until posix_spawn has returned.
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string outPath = (dir_ / "stderr.log").string();
    // Both streams go to one file through two separate opens; with O_APPEND each write lands at
    // the end, so neither overwrites the other or an earlier try's output.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, outPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    const int rc = posix_spawn(&pid_, program, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error(std::string("can't start ") + program);

    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
      int status = 0;
      // A returned pid means the child has ended and is reaped; pid_ is cleared so that stop()
      // can't signal a number the kernel has since given to another process.
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        break;  // exited: most likely the port was taken; try another
      }
      if (accepts(port_)) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    stop();
  }
  throw std::runtime_error(std::string(program) + " did not start: " + log());
}

void ProxyServerBase::stop() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
}

TinyproxyServer::TinyproxyServer(const std::string& user, const std::string& password) : ProxyServerBase("tinyproxy") {
  start("/usr/bin/tinyproxy", [&](std::uint16_t port) {
    const auto conf = dir_ / "tinyproxy.conf";
    std::ofstream out(conf, std::ios::trunc);
    // Running as root, tinyproxy would switch to "nobody", who can't write into our folder.
    if (::geteuid() == 0) out << "User root\nGroup root\n";
    out << "Port " << port << "\n"
        << "Listen 127.0.0.1\n"
        << "Timeout 30\n"
        << "LogFile \"" << (dir_ / "proxy.log").string() << "\"\n"
        << "LogLevel Info\n"
        << "MaxClients 32\n"
        << "Allow 127.0.0.1\n";
    if (!user.empty()) out << "BasicAuth " << user << " " << password << "\n";
    out.close();
    // -d keeps tinyproxy in the foreground, so the spawned process stays the one that pid_ names.
    return std::vector<std::string>{"-d", "-c", conf.string()};
  });
}

TinyproxyServer::~TinyproxyServer() = default;

DanteServer::DanteServer() : ProxyServerBase("danted") {
  start("/usr/sbin/danted", [&](std::uint16_t port) {
    const auto conf = dir_ / "danted.conf";
    std::ofstream out(conf, std::ios::trunc);
    out << "logoutput: " << (dir_ / "proxy.log").string() << "\n"
        << "internal: 127.0.0.1 port = " << port << "\n"
        << "external: 127.0.0.1\n"
        << "clientmethod: none\n"
        << "socksmethod: none\n";
    // As root, danted would switch to users of the system's configuration for its work.
    if (::geteuid() == 0) out << "user.privileged: root\nuser.unprivileged: root\n";
    // danted refuses what no rule passes, and needs both levels: the client rule admits the TCP
    // connection, the socks rule the request made over it, here CONNECT over TCP only.
    out << "client pass {\n  from: 127.0.0.0/8 to: 0.0.0.0/0\n  log: error\n}\n"
        << "socks pass {\n  from: 127.0.0.0/8 to: 0.0.0.0/0\n  command: connect\n  protocol: tcp\n  log: error\n}\n";
    out.close();
    // In the foreground (no -D); its pid file beside the configuration.
    return std::vector<std::string>{"-f", conf.string(), "-p", (dir_ / "danted.pid").string()};
  });
}

DanteServer::~DanteServer() = default;

MicrosocksServer::MicrosocksServer(const std::string& user, const std::string& password) : ProxyServerBase("microsocks") {
  start("/usr/bin/microsocks", [&](std::uint16_t port) {
    std::vector<std::string> args{"-i", "127.0.0.1", "-p", std::to_string(port)};
    // No file is needed, as everything goes on the command line. A password without a user name is
    // ignored.
    if (!user.empty()) {
      args.insert(args.end(), {"-u", user, "-P", password});
    }
    return args;
  });
}

MicrosocksServer::~MicrosocksServer() = default;

}  // namespace velmora::test
