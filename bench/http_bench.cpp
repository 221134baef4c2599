// http-bench: downloads through the SDK's downloader and compares with curl.
//
//   http-bench [--size MiB] [--runs N]   a file of that size from a local nginx, plain and TLS, through
//                                       the downloader into a file and with curl, MiB/s and ours/theirs
//   http-bench get URL [--out FILE]      one URL through the downloader (redirects, gzip, TLS with the
//                                       system's trusted certificates or SSL_CERT_FILE): final status,
//                                       byte count and, on failure, the error; exit 1 on failure
//   http-bench pool [--requests N] [--callers C] [--runs R]
//                                       N small GET requests over the connection pool with keep-alive
//                                       (C callers at once, each taking a connection from the pool per
//                                       request) against a local nginx, and curl fetching the same N
//                                       URLs in one process; requests per second and ours/theirs
#include "nginx_server.h"
#include "scripted_server.h"
#include "tls_peer.h"

#include "velmora/core/Log2.h"
#include "velmora/http/HttpDownloader.h"
#include "velmora/http/HttpError.h"
#include "velmora/http/pool/pool.h"
#include "velmora/util/FileStream.h"

#include <boost/asio/error.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/make_shared.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

// Times transfers by client code running inside this process against a curl child process, and can
// also run a single download for its outcome alone. main picks the mode. The file comparison and
// the single URL both go through fetch, which drives one event loop until the download has ended
// and returns errors, byte count and time in a Result. The pool comparison instead interleaves its
// callers on one loop in poolRun. Comparisons alternate our run with curl's and keep the best rate
// of each side; a run that fails ends the benchmark, so no figure comes from a partial transfer.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using boost::system::error_code;
using velmora::http::HttpDownloaderEvent;

// Sits between the downloader and the real sink to count body bytes. A null sink is allowed: the
// bytes are then counted and dropped, which is how "get" works without --out.
class CountingOutput : public velmora::OutputStream {
 public:
  explicit CountingOutput(boost::shared_ptr<velmora::OutputStream> next) : next_(std::move(next)) {}
  std::size_t write(std::size_t n, char* data) override {
    // Counts what the next stream reports as written, not what was offered, so a short write shows
    // up in the total. Without a next stream the full n is reported, so the writer sees everything
    // as accepted.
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

// Outcome of one fetch. The two errors stay apart because a download can open well and still break
// off in the body; finish holding eof is the normal end, not a failure.
struct Result {
  error_code open;
  error_code finish;
  unsigned long long bytes = 0;
  double seconds = 0;
};

// Runs one download to its end on a private event loop, blocking the caller. The event callback
// refers to locals of this function, which works because io.run() returns before they go out of
// scope.
Result fetch(const std::string& url, boost::shared_ptr<velmora::OutputStream> sink) {
  boost::asio::io_context io;
  // Kept here as well as handed to the downloader, so that the byte count can still be read after
  // the loop has ended.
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
  // The clock covers everything from Start until the loop runs out of work, connection setup
  // included. Closing the output comes after the reading and is not counted.
  const auto start = std::chrono::steady_clock::now();
  downloader->Start();
  io.run();
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // A download that fails before any Open event reports only Finish. Copying that error means
  // callers can test open alone to learn that nothing was opened.
  if (!opened) result.open = result.finish;
  output->close();
  result.bytes = output->bytes;
  return result;
}

// The arguments must begin with the output path, because the fixed part ends in "-o". Throws if
// curl cannot be started or exits with anything but 0. The time includes the start and exit of the
// process.
double runCurl(const std::vector<std::string>& arguments) {
  // With -f an HTTP error status gives a non-zero exit code, so an error page is not timed as a
  // download; -s keeps the progress display out of the figures.
  std::vector<std::string> args{"curl", "-s", "-f", "-o"};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of args, so args must not change or go away before the
  // spawn.
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  // posix_spawnp searches PATH and returns the error number itself, so zero is the one success
  // value.
  if (posix_spawnp(&pid, "curl", nullptr, nullptr, argv.data(), environ) != 0) throw std::runtime_error("curl is not installed");
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("curl failed");
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// High-water mark of this process alone; the nginx and curl processes are not part of it. Linux
// gives ru_maxrss in KiB.
long peakResidentKiB() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Returns 0 for a complete download, 1 for a failed one and 2 for a missing URL.
int get(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: http-bench get URL [--out FILE]\n";
    return 2;
  }
  const std::string url = argv[2];
  boost::shared_ptr<velmora::OutputStream> sink;
  if (argc >= 5 && std::strcmp(argv[3], "--out") == 0) sink = boost::make_shared<velmora::FileStream>(argv[4], 0);
  const Result result = fetch(url, sink);
  // An open without error is shown as 200, and an error of the HTTP category carries the status as
  // its value, so a 404 prints 404. Other errors, such as a refused connection, leave 0, which
  // prints "none".
  int statusCode = 0;
  if (!result.open) statusCode = 200;
  else if (result.open.category() == velmora::http::get_http_error_category()) statusCode = result.open.value();
  std::cout << "status: " << (statusCode ? std::to_string(statusCode) : std::string("none")) << "\n"
            << "bytes: " << result.bytes << "\n";
  // Both eof and no error at all count as a complete body.
  const bool bodyOk = result.finish == boost::asio::error::eof || !result.finish;
  if (statusCode != 200 || !bodyOk) {
    // The opening error comes first: finish explains the failure only when the status was fine and
    // the body broke off.
    const error_code& failure = statusCode != 200 ? result.open : result.finish;
    std::cout << "error: " << failure.category().name() << ":" << failure.value() << " " << failure.message() << "\n";
    return 1;
  }
  return 0;
}

// Writes the file one MiB at a time from a single reused block, so the size asked for does not
// raise the peak memory that compare prints. The fixed seed gives the same bytes each time, and
// random content leaves compression nothing to gain.
void writeSource(const fs::path& path, unsigned mebibytes) {
  std::ofstream out(path, std::ios::binary);
  std::mt19937_64 generator(42);
  // 1048576 / 8 = 131072 words of eight bytes, one MiB.
  std::vector<std::uint64_t> block((1 << 20) / 8);
  for (unsigned i = 0; i < mebibytes; ++i) {
    for (auto& word : block) word = generator();
    out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size() * 8));
  }
}

// Returns 1 as soon as one of our downloads is incomplete; a curl failure leaves as an exception
// from runCurl.
int compare(unsigned mebibytes, int runs) {
  velmora::test::TestCa ca;
  // The certificate is issued for "localhost", which is why the TLS URL below uses that name while
  // the plain one uses the address.
  const auto certificate = ca.issue("localhost");
  ::setenv("SSL_CERT_FILE", ca.caFile().c_str(), 1);
  const auto tlsPort = velmora::test::unusedLoopbackPort();
  velmora::test::NginxServer nginx("listen 127.0.0.1:" + std::to_string(tlsPort) + " ssl;\n" +
                                   "ssl_certificate " + certificate.certificate + ";\n" + "ssl_certificate_key " +
                                   certificate.key + ";\n" + "ssl_protocols TLSv1.2 TLSv1.3;\n");
  writeSource(nginx.root() / "file.bin", mebibytes);
  // Placed beside the server's root rather than in it. Our download and curl's write to the same
  // path in turn.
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
      // The cast binds before the shift, so the product is computed in 64 bits: 256 gives
      // 268435456, and sizes of 4096 MiB and above do not wrap. Here finish must be exactly eof,
      // which is stricter than in get.
      if (result.open || result.finish != boost::asio::error::eof || result.bytes != (unsigned long long)mebibytes << 20) {
        std::fprintf(stderr, "download failed: %s / %s, %llu bytes\n", result.open.message().c_str(),
                     result.finish.message().c_str(), result.bytes);
        return 1;
      }
      // The highest rate is kept, as disturbance from the rest of the machine can only slow a run:
      // 256 MiB in 0.5 s gives 512.
      ours = std::max(ours, size / result.seconds);
      std::vector<std::string> args{out.string()};
      // Curl gets the test authority by option; the downloader relies on SSL_CERT_FILE, set above.
      if (tls) args.insert(args.end(), {"--cacert", ca.caFile()});
      args.push_back(url);
      theirs = std::max(theirs, size / runCurl(args));
    }
    std::printf("%-6s %12.1f %12.1f %10.2f\n", tls ? "tls" : "plain", ours, theirs, ours / theirs);
  }
  std::printf("peak resident memory of http-bench: %.1f MiB\n", peakResidentKiB() / 1024.0);
  return 0;
}

// N requests through the pool: each caller asks the pool for a connection, runs one GET on it and
// goes on with the next request until all are done. Seconds taken; throws on the first failure.
double poolRun(const std::string& base, int requests, int callers) {
  namespace http = boost::beast::http;
  boost::asio::io_context io;
  velmora::http::pool pool(io.get_executor());
  pool.max_connections_to_host(static_cast<std::size_t>(callers));
  // What one caller needs during a request. It lives in slots, not in the handlers, because the
  // request and response must outlast the asynchronous exchange that uses them.
  struct Caller {
    http::request<http::empty_body> request;
    http::response<http::string_body> response;
    std::shared_ptr<velmora::http::connection> connection;
  };
  // Sized once and never resized, since pending handlers hold references to its elements.
  std::vector<Caller> slots(static_cast<std::size_t>(callers));
  // next counts requests handed out, done those answered with 200. Handlers run on the one thread
  // that drives io, so neither needs a lock.
  int next = 0, done = 0;
  std::string failure;
  // Starts one request and returns at once; the completion handler calls step again for the same
  // caller, which forms the chain. A std::function is used so that the lambda can call itself by
  // name.
  std::function<void(Caller&)> step = [&](Caller& caller) {
    // Ends a caller's chain when all requests are handed out or any caller has failed. With more
    // callers than requests, the surplus ones stop here at once.
    if (next >= requests || !failure.empty()) return;
    // Claimed before the asynchronous call, so no two callers fetch the same number. The handlers
    // capture index by value because this local is gone when they run.
    const int index = next++;
    pool.async_connect(base + "/small?n=" + std::to_string(index), true, {},
                       [&, index](error_code ec, std::shared_ptr<velmora::http::connection> connection) {
                         if (ec) {
                           failure = "connect: " + ec.message();
                           return;
                         }
                         caller.connection = std::move(connection);
                         // Version 11 is HTTP/1.1, where a connection stays open by default, so it
                         // can serve further requests.
                         caller.request = {http::verb::get, "/small?n=" + std::to_string(index), 11};
                         caller.request.set(http::field::host, "127.0.0.1");
                         // Each reply starts from an empty message, with no headers or body left
                         // from the caller's previous one.
                         caller.response = {};
                         caller.connection->async_transact(caller.request, caller.response, {}, [&](error_code ec) {
                           if (ec || caller.response.result_int() != 200) {
                             failure = "request: " + (ec ? ec.message() : std::to_string(caller.response.result_int()));
                             return;
                           }
                           ++done;
                           step(caller);
                         });
                       });
  };
  const auto start = std::chrono::steady_clock::now();
  // This only starts the first connect of each caller; the handlers run inside the loop below.
  for (auto& caller : slots) step(caller);
  // Stops on the counters rather than when the loop has no work left, so anything the pool still
  // has pending does not stretch the time.
  while (done < requests && failure.empty() && io.run_one() > 0) {
  }
  // Read before the shutdown, which therefore does not count.
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!failure.empty()) throw std::runtime_error(failure);
  // Empty until the shutdown handler has run, which tells "not finished yet" from a success code.
  // The code itself is not looked at.
  std::optional<error_code> shut;
  velmora::http::pool::run_shutdown{}([&](error_code ec) { shut = ec; }, &pool);
  while (!shut && io.run_one() > 0) {
  }
  return seconds;
}

// The same N URLs fetched by one curl process, which keeps its connection alive between them.
double curlRun(const std::string& base, int requests, const fs::path& config) {
  {
    // The inner scope closes the file, and so flushes it, before curl reads it. Each url line is
    // paired with its own output line, and the writing is done before the clock starts.
    std::ofstream out(config, std::ios::trunc);
    for (int i = 0; i < requests; ++i) out << "url = \"" << base << "/small?n=" << i << "\"\noutput = \"/dev/null\"\n";
  }
  std::vector<std::string> args{"curl", "-s", "-f", "-K", config.string()};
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

int poolCompare(int requests, int callers, int runs) {
  // nginx answers from its configuration without reading a file, so the figures show the cost of
  // the requests rather than of the disk.
  velmora::test::NginxServer nginx("location /small { return 200 \"small body\"; }");
  const std::string base = "http://127.0.0.1:" + std::to_string(nginx.port());
  const fs::path config = nginx.root().parent_path() / "curl.conf";
  double ours = 0, theirs = 0;
  for (int run = 0; run < runs; ++run) {
    // poolRun returns a double, so this is no integer division: 10000 requests in 0.5 s give 20000
    // per second.
    ours = std::max(ours, requests / poolRun(base, requests, callers));
    theirs = std::max(theirs, requests / curlRun(base, requests, config));
  }
  std::printf("%d GET requests, %d callers over the pool, best of %d runs\n", requests, callers, runs);
  std::printf("%12s %12s %10s\n", "ours req/s", "curl req/s", "ours/curl");
  std::printf("%12.0f %12.0f %10.2f\n", ours, theirs, ours / theirs);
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
      // As a destructor this runs on every return below and also when an exception leaves the try
      // block, before the handler prints its message.
      ~LogShutdown() { velmora::Log2::shutdown(); }
    } logShutdown;
    if (argc >= 2 && std::strcmp(argv[1], "get") == 0) return get(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "pool") == 0) {
      int requests = 10000, callers = 4, poolRuns = 3;
      // Options are read in pairs. An unknown name is skipped with its value, and a last option
      // without a value is ignored, leaving the default.
      for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--requests") == 0) requests = std::stoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--callers") == 0) callers = std::stoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--runs") == 0) poolRuns = std::stoi(argv[i + 1]);
      }
      // Zero callers would start no request, and zero requests or runs would leave no rate to
      // compare.
      if (requests < 1 || callers < 1 || poolRuns < 1) throw std::runtime_error("--requests, --callers and --runs must be positive");
      return poolCompare(requests, callers, poolRuns);
    }
    // Without a subcommand the file comparison runs, with 256 MiB and three runs unless told
    // otherwise.
    unsigned size = 256;
    int runs = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
      if (std::strcmp(argv[i], "--size") == 0) size = static_cast<unsigned>(std::stoul(argv[i + 1]));
      else if (std::strcmp(argv[i], "--runs") == 0) runs = std::stoi(argv[i + 1]);
    }
    return compare(size, runs);
  } catch (const std::exception& e) {
    // Also reached for a value that is no number, as std::stoi and std::stoul throw on it.
    std::cerr << "http-bench: " << e.what() << "\n";
    return 1;
  }
}
