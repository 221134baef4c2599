// http-bench: downloads through the SDK's downloader and compares with curl.
//
//   http-bench [--size MiB] [--runs N]   a file of that size from a local nginx, plain and TLS, through
//                                       the downloader into a file and with curl, MiB/s and ours/theirs
//   http-bench get URL [--out FILE]      one URL through the downloader (redirects, gzip, TLS with the
//                                       system's trusted certificates or SSL_CERT_FILE): final status,
//                                       byte count and, on failure, the error; exit 1 on failure
#include "nginx_server.h"
#include "scripted_server.h"
#include "tls_peer.h"

#include "velmora/core/Log2.h"
#include "velmora/http/HttpDownloader.h"
#include "velmora/http/HttpError.h"
#include "velmora/util/FileStream.h"

#include <boost/asio/error.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/make_shared.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using boost::system::error_code;
using velmora::http::HttpDownloaderEvent;

class CountingOutput : public velmora::OutputStream {
 public:
  explicit CountingOutput(boost::shared_ptr<velmora::OutputStream> next) : next_(std::move(next)) {}
  std::size_t write(std::size_t n, char* data) override {
    const std::size_t written = next_ ? next_->write(n, data) : n;
    bytes += written;
    return written;
  }
  void close() override {
    if (next_) next_->close();
  }
  void flush() override {
    if (next_) next_->flush();
  }
  unsigned long long bytes = 0;

 private:
  boost::shared_ptr<velmora::OutputStream> next_;
};

struct Result {
  error_code open;
  error_code finish;
  unsigned long long bytes = 0;
  double seconds = 0;
};

Result fetch(const std::string& url, boost::shared_ptr<velmora::OutputStream> sink) {
  boost::asio::io_context io;
  auto output = boost::make_shared<CountingOutput>(std::move(sink));
  Result result;
  bool opened = false;
  auto settings = std::make_shared<velmora::http::HttpConnectionSettings>();
  auto downloader = boost::make_shared<velmora::http::HttpDownloaderImpl>(
      io.get_executor(), settings, url, output,
      [&](HttpDownloaderEvent::Event event, const error_code& ec) {
        if (event == HttpDownloaderEvent::Open) opened = true, result.open = ec;
        if (event == HttpDownloaderEvent::Finish) result.finish = ec;
        return true;
      },
      nullptr);
  const auto start = std::chrono::steady_clock::now();
  downloader->Start();
  io.run();
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!opened) result.open = result.finish;
  output->close();
  result.bytes = output->bytes;
  return result;
}

double runCurl(const std::vector<std::string>& arguments) {
  std::vector<std::string> args{"curl", "-s", "-f", "-o"};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  if (posix_spawnp(&pid, "curl", nullptr, nullptr, argv.data(), environ) != 0) throw std::runtime_error("curl is not installed");
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("curl failed");
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

long peakResidentKiB() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

int get(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: http-bench get URL [--out FILE]\n";
    return 2;
  }
  const std::string url = argv[2];
  boost::shared_ptr<velmora::OutputStream> sink;
  if (argc >= 5 && std::strcmp(argv[3], "--out") == 0) sink = boost::make_shared<velmora::FileStream>(argv[4], 0);
  const Result result = fetch(url, sink);
  int statusCode = 0;
  if (!result.open) statusCode = 200;
  else if (result.open.category() == velmora::http::get_http_error_category()) statusCode = result.open.value();
  std::cout << "status: " << (statusCode ? std::to_string(statusCode) : std::string("none")) << "\n"
            << "bytes: " << result.bytes << "\n";
  const bool bodyOk = result.finish == boost::asio::error::eof || !result.finish;
  if (statusCode != 200 || !bodyOk) {
    const error_code& failure = statusCode != 200 ? result.open : result.finish;
    std::cout << "error: " << failure.category().name() << ":" << failure.value() << " " << failure.message() << "\n";
    return 1;
  }
  return 0;
}

void writeSource(const fs::path& path, unsigned mebibytes) {
  std::ofstream out(path, std::ios::binary);
  std::mt19937_64 generator(42);
  std::vector<std::uint64_t> block((1 << 20) / 8);
  for (unsigned i = 0; i < mebibytes; ++i) {
    for (auto& word : block) word = generator();
    out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size() * 8));
  }
}

int compare(unsigned mebibytes, int runs) {
  velmora::test::TestCa ca;
  const auto certificate = ca.issue("localhost");
  ::setenv("SSL_CERT_FILE", ca.caFile().c_str(), 1);
  const auto tlsPort = velmora::test::unusedLoopbackPort();
  velmora::test::NginxServer nginx("listen 127.0.0.1:" + std::to_string(tlsPort) + " ssl;\n" +
                                   "ssl_certificate " + certificate.certificate + ";\n" + "ssl_certificate_key " +
                                   certificate.key + ";\n" + "ssl_protocols TLSv1.2 TLSv1.3;\n");
  writeSource(nginx.root() / "file.bin", mebibytes);
  const fs::path out = nginx.root().parent_path() / "out.bin";
  const double size = mebibytes;

  std::printf("file: %u MiB, best of %d runs\n", mebibytes, runs);
  std::printf("%-6s %12s %12s %10s\n", "", "ours MiB/s", "curl MiB/s", "ours/curl");
  for (const bool tls : {false, true}) {
    const std::string url = std::string(tls ? "https://localhost:" : "http://127.0.0.1:") +
                            std::to_string(tls ? tlsPort : nginx.port()) + "/file.bin";
    double ours = 0, theirs = 0;
    for (int run = 0; run < runs; ++run) {
      const Result result = fetch(url, boost::make_shared<velmora::FileStream>(out.string(), 0));
      if (result.open || result.finish != boost::asio::error::eof || result.bytes != (unsigned long long)mebibytes << 20) {
        std::fprintf(stderr, "download failed: %s / %s, %llu bytes\n", result.open.message().c_str(),
                     result.finish.message().c_str(), result.bytes);
        return 1;
      }
      ours = std::max(ours, size / result.seconds);
      std::vector<std::string> args{out.string()};
      if (tls) args.insert(args.end(), {"--cacert", ca.caFile()});
      args.push_back(url);
      theirs = std::max(theirs, size / runCurl(args));
    }
    std::printf("%-6s %12.1f %12.1f %10.2f\n", tls ? "tls" : "plain", ours, theirs, ours / theirs);
  }
  std::printf("peak resident memory of http-bench: %.1f MiB\n", peakResidentKiB() / 1024.0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    // A process log as the application has one (its file in the temporary folder), quiet below warnings
    // so that the figures stand alone on the standard output.
    velmora::Log2::init((fs::temp_directory_path() / "http-bench-log").string(), "http-bench", velmora::log::warning);
    // The log's feeding threads are stopped before the program's statics go.
    struct LogShutdown {
      ~LogShutdown() { velmora::Log2::shutdown(); }
    } logShutdown;
    if (argc >= 2 && std::strcmp(argv[1], "get") == 0) return get(argc, argv);
    unsigned size = 256;
    int runs = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
      if (std::strcmp(argv[i], "--size") == 0) size = static_cast<unsigned>(std::stoul(argv[i + 1]));
      else if (std::strcmp(argv[i], "--runs") == 0) runs = std::stoi(argv[i + 1]);
    }
    return compare(size, runs);
  } catch (const std::exception& e) {
    std::cerr << "http-bench: " << e.what() << "\n";
    return 1;
  }
}
