// Starting and stopping nginx for the tests.
#include "nginx_server.h"
#include "peer_helpers.h"

#include "scripted_server.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs an nginx child process for as long as a test object lives. The constructor makes a private
// folder, writes a configuration for a port that was just free, spawns the program, then polls
// both the process and the port: a port that accepts ends the start, while an exit or ten seconds
// without one leads to the next of five tries. pid_ links start and stop: it is positive while a
// child still has to be reaped and -1 after that, which lets stop() be called again without
// effect.
extern char** environ;

namespace velmora::test {

namespace {

using detail::accepts;
using detail::readFile;

constexpr const char* nginxPath = "/usr/sbin/nginx";

}  // namespace

NginxServer::NginxServer(const std::string& serverBlock, const std::string& certificate, const std::string& key) {
  if (::access(nginxPath, X_OK) != 0) throw std::runtime_error("nginx is not installed at /usr/sbin/nginx");
  std::string pattern = (std::filesystem::temp_directory_path() / "velmora-nginx-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in place, so pattern holds the real path only
  // after this call.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("can't make a folder for nginx");
  dir_ = pattern;
  root_ = dir_ / "root";
  std::filesystem::create_directories(root_);
  std::filesystem::create_directories(dir_ / "temp");

  // The port is found free, then handed to nginx; another process may take it meanwhile, so a
  // start that fails is tried again on another port.
  for (int attempt = 0; attempt < 5; ++attempt) {
    port_ = unusedLoopbackPort();
    const auto temp = (dir_ / "temp").string();
    std::ofstream conf(dir_ / "nginx.conf", std::ios::trunc);
    // Run as root, nginx would hand its worker to "nobody", which can't enter our private folder.
    if (::geteuid() == 0) conf << "user root root;\n";
    conf << "worker_processes 1;\n"
         << "error_log " << (dir_ / "error.log").string() << " info;\n"
         << "pid " << (dir_ / "nginx.pid").string() << ";\n"
         << "events { worker_connections 64; }\n"
         << "http {\n"
         << "  access_log off;\n"
         << "  client_body_temp_path " << temp << "/client;\n"
         << "  proxy_temp_path " << temp << "/proxy;\n"
         << "  fastcgi_temp_path " << temp << "/fastcgi;\n"
         << "  uwsgi_temp_path " << temp << "/uwsgi;\n"
         << "  scgi_temp_path " << temp << "/scgi;\n"
         << "  keepalive_requests 100000;\n"
         << "  keepalive_timeout 60s;\n"
         << "  default_type application/octet-stream;\n"
         << "  server {\n"
         << "    listen 127.0.0.1:" << port_ << (certificate.empty() ? "" : " ssl") << ";\n";
    if (!certificate.empty())
      conf << "    ssl_certificate " << certificate << ";\n"
           << "    ssl_certificate_key " << key << ";\n";
    conf
         << "    root " << root_.string() << ";\n"
         << "    " << serverBlock << "\n"
         << "  }\n"
         << "}\n";
    conf.close();

    const std::string prefix = dir_.string() + "/";
    const std::string confPath = (dir_ / "nginx.conf").string();
    // Without "daemon off;" the spawned process would fork and exit at once: waitpid would take
    // that for a failed start, and pid_ would not name the master.
    std::vector<std::string> args{nginxPath, "-p", prefix, "-c", confPath, "-g", "daemon off;"};
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string stderrPath = (dir_ / "stderr.log").string();
    // Errors that nginx meets before it has opened error.log go here; O_APPEND keeps the output of
    // earlier tries.
    posix_spawn_file_actions_addopen(&actions, 2, stderrPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    const int rc = posix_spawn(&pid_, nginxPath, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("can't start nginx");

    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
      int status = 0;
      // With WNOHANG the call returns 0 while the child runs. Once it returns the pid, the child
      // is reaped and its number may be reused, so pid_ must forget it before stop() runs.
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        break;  // exited: most likely the port was taken; try another
      }
      if (accepts(port_)) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Does nothing after an exit; after the ten seconds it ends the slow child before the next try
    // begins.
    stop();
  }
  // The logs are read before their folder goes. A constructor that throws gets no destructor call,
  // hence the removal here.
  const auto log = errorLog();
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
  throw std::runtime_error("nginx did not start: " + log);
}

NginxServer::~NginxServer() {
  stop();
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

void NginxServer::stop() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);  // fast shutdown of the master and its worker
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
}

std::string NginxServer::errorLog() const {
  return readFile(dir_ / "error.log") + readFile(dir_ / "stderr.log");
}

}  // namespace velmora::test
