// compress-bench: runs files through the compression service and prints what each cost.
//
//   compress-bench [--workers N] [--format same|jpeg|png|webp|heic]
//                  [--quality Q | --lossless | --target-bytes N] [--compare] --out DIR FILE_OR_FOLDER...
//
// Inputs are decoded first (JPEG and PNG with the engine's decoders, HEIC/HEIF with the HEIF codec; a
// PDF goes to the service as a PDF task). Then every task goes to one service with at most N in
// flight (default: all at once). One CSV line per input, also for inputs that could not be run
// (their code says why), then a summary per format. --compare also runs the standard command-line
// encoders on the same decoded pixels and prints ours/theirs.
//
// Exit status: 0 when every input ended "ok", 1 when any did not, 2 for a usage error. Output names
// are unique across the batch; an --out folder that holds an input is refused, so no input is ever
// replaced.
#include "velmora/compressor/CompressionService.h"
#include "velmora/core/Log2.h"
#include "velmora/image/CodecBase.h"
#include "velmora/image/HeifCodec.h"

#include <boost/filesystem.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

extern char** environ;

namespace fs = boost::filesystem;
using namespace velmora;
using Clock = std::chrono::steady_clock;

namespace {

struct Options {
  unsigned workers = 0;  // 0: all at once
  std::string format = "same";
  std::optional<unsigned long> quality;
  bool lossless = false;
  std::optional<unsigned long> targetBytes;
  bool compare = false;
  std::string out;
  std::vector<std::string> inputs;
};

struct Item {
  std::string path;
  std::string kind;    // jpeg, png, heic, pdf; empty for an input that is none of them
  std::string format;  // output: jpeg, png, webp, heic, pdf
  uintmax_t inBytes = 0;
  image::Image picture;
  std::string outPath;
  uintmax_t outBytes = 0;
  double ms = 0;
  std::string code;  // set when the input was not run, else the engine's result
  double theirsBytes = 0, theirsMs = 0;
  // The file at the output path before the run (device and inode), to tell a result of this run
  // from an earlier one.
  std::optional<std::pair<dev_t, ino_t>> earlierOutput;
};

[[noreturn]] void usage(const std::string& message) {
  std::cerr << "compress-bench: " << message << "\n"
            << "usage: compress-bench [--workers N] [--format same|jpeg|png|webp|heic] "
               "[--quality Q | --lossless | --target-bytes N] [--compare] --out DIR FILE_OR_FOLDER...\n";
  std::exit(2);
}

// Digits only: no sign (stoul would turn "-5" into a huge number), no spaces, no suffix.
unsigned long number(const std::string& option, const std::string& text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
    usage("bad number for " + option + ": '" + text + "' (a whole number of 0 or more)");
  }
  try {
    return std::stoul(text);
  } catch (const std::logic_error&) {
    usage("number too large for " + option + ": " + text);
  }
}

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) usage(a + " needs a value");
      return argv[++i];
    };
    if (a == "--workers") o.workers = number(a, value());
    else if (a == "--format") o.format = value();
    else if (a == "--quality") o.quality = number(a, value());
    else if (a == "--lossless") o.lossless = true;
    else if (a == "--target-bytes") o.targetBytes = number(a, value());
    else if (a == "--compare") o.compare = true;
    else if (a == "--out") o.out = value();
    else if (a.rfind("--", 0) == 0) usage("unknown option " + a);
    else o.inputs.push_back(a);
  }
  if (o.quality && *o.quality > 100) usage("--quality must be 0..100");
  if (o.out.empty()) usage("--out is required");
  if (o.inputs.empty()) usage("no input");
  if ((o.quality ? 1 : 0) + (o.lossless ? 1 : 0) + (o.targetBytes ? 1 : 0) > 1)
    usage("--quality, --lossless and --target-bytes exclude each other");
  static const char* formats[] = {"same", "jpeg", "png", "webp", "heic"};
  if (std::find(std::begin(formats), std::end(formats), o.format) == std::end(formats)) usage("bad --format");
  return o;
}

std::string kindOf(const fs::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
  if (ext == ".jpg" || ext == ".jpeg" || ext == ".jfif") return "jpeg";
  if (ext == ".png") return "png";
  if (ext == ".heic" || ext == ".heif") return "heic";
  if (ext == ".pdf") return "pdf";
  return "";
}

std::vector<unsigned char> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The Medium preset of the application when no setting is given.
unsigned long mediumQuality(const std::string& format) { return format == "jpeg" || format == "pdf" ? 50 : 75; }

imagecompressor::ImageFormat engineFormat(const std::string& format) {
  if (format == "png") return imagecompressor::Png;
  if (format == "webp") return imagecompressor::Webp;
  if (format == "heic") return imagecompressor::Heif;
  return imagecompressor::Jpeg;
}

std::string extensionOf(const std::string& format) { return format == "jpeg" ? ".jpg" : "." + format; }

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

bool decode(Item& item) {
  try {
    auto bytes = readFile(item.path);
    if (item.kind == "heic") {
      image::velheif::Codec codec;
      if (codec.decode(std::move(bytes), item.picture)) return true;
      std::cerr << "compress-bench: cannot decode " << item.path << " (see the log in the --out folder)\n";
      return false;
    }
    auto codec = image::CodecFactory::create(item.kind == "png" ? image::SupportedCodecs::Png
                                                                : image::SupportedCodecs::Jpeg);
    item.picture = codec->decode(std::move(bytes));
    return true;
  } catch (const std::exception& e) {
    std::cerr << "compress-bench: cannot decode " << item.path << ": " << e.what() << "\n";
    return false;
  }
}

// Writes the decoded pixels where a standard encoder can read them: PNM/PAM for cjpeg and cwebp,
// PNG (lossless) for heif-enc and pngquant.
std::string writeForTools(const Item& item, const fs::path& folder, bool png) {
  const auto& p = item.picture;
  const fs::path path = folder / (fs::path(item.outPath).stem().string() + (png ? ".src.png" : p.channelsNumber() % 2 ? ".src.pnm" : ".src.pam"));
  if (png) {
    auto codec = image::CodecFactory::create(image::SupportedCodecs::Png);
    const auto bytes = codec->encode(p, boost::none);
    std::ofstream(path.string(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path.string();
  }
  const int channels = p.channelsNumber();
  std::ofstream out(path.string(), std::ios::binary);
  if (channels == 1 || channels == 3) {
    out << (channels == 1 ? "P5" : "P6") << "\n" << p.width() << " " << p.height() << "\n255\n";
    for (int y = 0; y < p.height(); ++y)
      out.write(reinterpret_cast<const char*>(p.dataPtr() + y * p.stride()), p.width() * channels);
  } else {
    // Grey-alpha and RGBA as PAM with alpha (cwebp reads it; JPEG refuses alpha anyway).
    out << "P7\nWIDTH " << p.width() << "\nHEIGHT " << p.height() << "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    for (int y = 0; y < p.height(); ++y)
      for (int x = 0; x < p.width(); ++x) {
        const unsigned char* s = p.dataPtr() + y * p.stride() + x * channels;
        const unsigned char rgba[4] = {s[0], channels == 2 ? s[0] : s[1], channels == 2 ? s[0] : s[2],
                                       channels == 2 ? s[1] : s[3]};
        out.write(reinterpret_cast<const char*>(rgba), 4);
      }
  }
  return path.string();
}

// Runs a program from PATH with an argument vector (file names never pass through a shell);
// its standard output is thrown away. The exit status, -1 when it could not be run.
int runTool(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the standard encoder matching our setting; fills bytes and milliseconds.
void runStandard(Item& item, const Options& o, const fs::path& folder) {
  const std::string format = item.format;
  const std::string q = std::to_string(o.quality.value_or(mediumQuality(format)));
  const std::string out = (folder / (fs::path(item.outPath).stem().string() + ".theirs")).string();
  std::vector<std::string> command;
  if (format == "jpeg" && !o.lossless) {
    command = {"cjpeg", "-quality", q, "-outfile", out, writeForTools(item, folder, false)};
  } else if (format == "webp") {
    command = {"cwebp", "-quiet"};
    if (o.lossless) command.push_back("-lossless");
    else command.insert(command.end(), {"-q", q});
    command.insert(command.end(), {writeForTools(item, folder, false), "-o", out});
  } else if (format == "heic") {
    command = {"heif-enc"};
    if (o.lossless) command.push_back("-L");
    else command.insert(command.end(), {"-q", q});
    command.insert(command.end(), {writeForTools(item, folder, true), "-o", out});
  } else if (format == "png" && !o.lossless) {
    command = {"pngquant", "--force", "--quality=" + q + "-" + q, "--output", out, writeForTools(item, folder, true)};
  } else {
    return;  // no standard encoder at this setting
  }
  const auto start = Clock::now();
  const int status = runTool(command);
  item.theirsMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  boost::system::error_code ec;
  item.theirsBytes = status == 0 ? static_cast<double>(fs::file_size(out, ec)) : 0;
  if (ec) item.theirsBytes = 0;
}

// A CSV field, quoted when it holds a comma, a quote or a line break.
std::string csv(const std::string& field) {
  if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
  std::string quoted = "\"";
  for (char c : field) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::optional<std::pair<dev_t, ino_t>> fileIdentity(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return std::make_pair(info.st_dev, info.st_ino);
}

bool sameFolder(const fs::path& a, const fs::path& b) {
  boost::system::error_code ec;
  return fs::equivalent(a, b, ec) && !ec;
}

int run(const Options& o) {
  std::vector<Item> items;
  auto add = [&](const fs::path& path, bool named) {
    Item item;
    item.path = path.string();
    item.kind = kindOf(path);
    if (item.kind.empty()) {
      // Other files in a folder are not inputs; a file named on the command line is.
      if (!named) return;
      item.code = "unsupported input";
      std::cerr << "compress-bench: not a JPEG, PNG, HEIC/HEIF or PDF file: " << item.path << "\n";
    }
    item.format = item.kind == "pdf" ? "pdf" : o.format == "same" ? item.kind : o.format;
    boost::system::error_code ec;
    item.inBytes = fs::file_size(path, ec);
    if (ec) item.inBytes = 0;
    items.push_back(std::move(item));
  };
  for (const auto& input : o.inputs) {
    boost::system::error_code ec;
    if (fs::is_directory(input, ec)) {
      std::vector<fs::path> found;
      fs::recursive_directory_iterator it(input, fs::directory_options::skip_permission_denied, ec), end;
      for (; !ec && it != end; it.increment(ec)) {
        if (fs::is_regular_file(it->path(), ec)) found.push_back(it->path());
      }
      if (ec) {
        Item item;
        item.path = input;
        item.code = "unreadable folder";
        std::cerr << "compress-bench: cannot read the folder " << input << ": " << ec.message() << "\n";
        items.push_back(std::move(item));
      }
      std::sort(found.begin(), found.end());
      for (auto& path : found) add(path, false);
    } else if (fs::is_regular_file(input, ec)) {
      add(input, true);
    } else {
      Item item;
      item.path = input;
      item.code = "not found";
      std::cerr << "compress-bench: no such file: " << input << "\n";
      items.push_back(std::move(item));
    }
  }

  // Results go to --out only: a folder that holds an input would see inputs replaced by results
  // of the same name.
  for (const auto& item : items) {
    if (item.code.empty() && sameFolder(fs::path(item.path).parent_path().empty() ? "." : fs::path(item.path).parent_path(), o.out)) {
      std::cerr << "compress-bench: --out " << o.out << " holds the input " << item.path
                << "; results would replace inputs, choose another folder\n";
      return 2;
    }
  }
  {
    boost::system::error_code ec;
    if (fs::exists(o.out, ec) && !fs::is_directory(o.out, ec)) {
      std::cerr << "compress-bench: --out " << o.out << " is not a folder\n";
      return 2;
    }
    fs::create_directories(o.out, ec);
    if (ec || !fs::is_directory(o.out)) {
      std::cerr << "compress-bench: cannot create the --out folder " << o.out << ": " << ec.message() << "\n";
      return 2;
    }
  }
  // The engine's log goes to a file in the output folder; only its warnings and errors reach the
  // console (standard error), so standard output stays CSV.
  Log2::setChannelFilterLevel("ImageCompressor", log::warning);
  Log2::setChannelFilterLevel("PdfCompressor", log::warning);
  Log2::init(o.out, "compress-bench", log::warning);

  // Settings a job cannot take are refused here with their reason (the engine would only say
  // "Unexpected error", or use another setting than asked for).
  std::vector<Item*> ready;
  for (auto& item : items) {
    if (!item.code.empty()) continue;
    if (item.kind == "pdf" && (o.lossless || o.targetBytes)) {
      item.code = o.lossless ? "lossless not for pdf" : "target size not for pdf";
      std::cerr << "compress-bench: " << item.path << ": PDF files take --quality only; "
                << (o.lossless ? "--lossless" : "--target-bytes") << " refused\n";
      continue;
    }
    if (item.format == "jpeg" && o.lossless) {
      item.code = "lossless not for jpeg";
      std::cerr << "compress-bench: " << item.path << ": JPEG output has no lossless mode\n";
      continue;
    }
    if (item.kind != "pdf" && !decode(item)) {
      item.code = "decode failed";
      continue;
    }
    ready.push_back(&item);
  }

  // Output names are unique across the batch: "x.png" from a/ and b/ and "x_1.png" from c/ give
  // x.png, x_1.png and x_1_1.png.
  std::set<std::string> usedNames;
  for (Item* item : ready) {
    const std::string stem = fs::path(item->path).stem().string();
    const std::string extension = extensionOf(item->format);
    std::string name = stem + extension;
    for (int n = 1; usedNames.count(name); ++n) name = stem + "_" + std::to_string(n) + extension;
    usedNames.insert(name);
    item->outPath = (fs::path(o.out) / name).string();
    item->earlierOutput = fileIdentity(item->outPath);
  }

  auto service = compressor::ApplicationContext::create();
  std::mutex mutex;
  std::condition_variable changed;
  size_t inFlight = 0, finished = 0;
  // Tasks are made before the clock starts: copying the pixels is the caller's cost, not the engine's.
  std::vector<compressor::CompressionTask> tasks;
  for (Item* item : ready) {
    compressor::CompressionTask task;
    if (item->kind == "pdf") {
      task.pdfTask = compressor::PdfCompressionTask{{static_cast<int>(o.quality.value_or(50))}, item->path};
    } else {
      imagecompressor::CompressionSettings settings;
      if (o.lossless) settings.type = imagecompressor::Lossless;
      else if (o.targetBytes) settings.desiredWeight = *o.targetBytes;
      else settings.quality = o.quality.value_or(mediumQuality(item->format));
      task.imageTask = compressor::ImageCompressionTask{item->picture, settings, engineFormat(item->format)};
    }
    tasks.push_back(std::move(task));
  }

  const auto batchStart = Clock::now();
  for (size_t i = 0; i < ready.size(); ++i) {
    Item* item = ready[i];
    {
      std::unique_lock lock(mutex);
      changed.wait(lock, [&] { return o.workers == 0 || inFlight < o.workers; });
      ++inFlight;
    }
    const auto start = Clock::now();
    service->compress(std::move(tasks[i]), item->outPath, [&, item, start](std::error_code code, std::string) {
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      std::lock_guard lock(mutex);
      item->ms = ms;
      item->code = code ? code.message() : "ok";
      --inFlight;
      ++finished;
      changed.notify_all();
    });
  }
  {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return finished == ready.size(); });
  }
  const double batchMs = std::chrono::duration<double, std::milli>(Clock::now() - batchStart).count();
  service->dispose();
  service.reset();
  Log2::shutdown();

  std::cout << "file,format,in_bytes,out_bytes,ratio,ms,megapixels,code\n";
  std::map<std::string, std::vector<Item*>> byFormat;
  bool allOk = true;
  for (Item& item : items) {
    // A result of this run is a file that was not there before (every result is renamed into
    // place, so it is a new file); an unreachable target may still have written one.
    if (!item.outPath.empty()) {
      const auto now = fileIdentity(item.outPath);
      boost::system::error_code ec;
      if (now && now != item.earlierOutput) item.outBytes = fs::file_size(item.outPath, ec);
      if (ec) item.outBytes = 0;
    }
    const double mp = item.picture.width() > 0 ? item.picture.width() * double(item.picture.height()) / 1e6 : 0;
    std::printf("%s,%s,%ju,%ju,%.3f,%.1f,%.2f,%s\n", csv(item.path).c_str(), item.format.c_str(), item.inBytes,
                item.outBytes, item.inBytes ? double(item.outBytes) / item.inBytes : 0.0, item.ms, mp,
                item.code.c_str());
    if (item.code != "ok") allOk = false;
    if (!item.outPath.empty()) byFormat[item.format].push_back(&item);
  }
  for (auto& [format, list] : byFormat) {
    uintmax_t in = 0, out = 0;
    std::vector<double> ms;
    for (Item* item : list) {
      in += item->inBytes;
      out += item->outBytes;
      ms.push_back(item->ms);
    }
    std::printf("summary,%s,files=%zu,in_bytes=%ju,out_bytes=%ju,ratio=%.3f,median_ms=%.1f\n", format.c_str(),
                list.size(), in, out, in ? double(out) / in : 0.0, median(ms));
  }
  std::printf("batch,workers=%s,files=%zu,wall_ms=%.1f\n", o.workers ? std::to_string(o.workers).c_str() : "all",
              ready.size(), batchMs);

  if (o.compare) {
    const fs::path scratch = fs::path(o.out) / ".compare";
    fs::create_directories(scratch);
    std::cout << "compare,file,format,bytes_ours_over_theirs,ms_ours_over_theirs\n";
    std::map<std::string, std::pair<std::vector<double>, std::vector<double>>> ratios;
    for (Item* item : ready) {
      if (item->kind == "pdf" || item->code != "ok") continue;
      runStandard(*item, o, scratch);
      if (item->theirsBytes <= 0) continue;
      const double bytesRatio = item->outBytes / item->theirsBytes, msRatio = item->ms / item->theirsMs;
      std::printf("compare,%s,%s,%.3f,%.3f\n", csv(item->path).c_str(), item->format.c_str(), bytesRatio, msRatio);
      ratios[item->format].first.push_back(bytesRatio);
      ratios[item->format].second.push_back(item->ms);
      ratios[item->format + "/theirs"].second.push_back(item->theirsMs);
    }
    for (auto& [format, values] : ratios) {
      if (format.find('/') != std::string::npos) continue;
      const double ours = median(values.second), theirs = median(ratios[format + "/theirs"].second);
      std::printf("compare-summary,%s,median_bytes_ratio=%.3f,median_ms_ours=%.1f,median_ms_theirs=%.1f,"
                  "median_ms_ratio=%.3f\n",
                  format.c_str(), median(values.first), ours, theirs, theirs > 0 ? ours / theirs : 0.0);
    }
    fs::remove_all(scratch);
  }
  std::fflush(stdout);
  return allOk ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = parse(argc, argv);
  try {
    return run(o);
  } catch (const std::exception& e) {
    std::cerr << "compress-bench: " << e.what() << "\n";
    return 2;
  }
}
