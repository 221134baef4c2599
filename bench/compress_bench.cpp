// compress-bench: runs files through the compression service and prints what each cost.
//
//   compress-bench [--workers N] [--format same|jpeg|png|webp|heic]
//                  [--quality Q | --lossless | --target-bytes N] [--compare] --out DIR FILE_OR_FOLDER...
//
// Inputs are decoded first (JPEG and PNG with the engine's decoders, HEIC/HEIF with the HEIF codec; a
// PDF goes to the service as a PDF task). Then every task goes to one service with at most N in
// flight (default: all at once). One CSV line per file, then a summary per format. --compare also
// runs the standard command-line encoders on the same decoded pixels and prints ours/theirs.
#include "velmora/compressor/CompressionService.h"
#include "velmora/core/Log2.h"
#include "velmora/image/CodecBase.h"
#include "velmora/image/HeifCodec.h"

#include <boost/filesystem.hpp>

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
#include <sstream>
#include <vector>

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
  std::string kind;    // jpeg, png, heic, pdf
  std::string format;  // output: jpeg, png, webp, heic, pdf
  uintmax_t inBytes = 0;
  image::Image picture;
  std::string outPath;
  uintmax_t outBytes = 0;
  double ms = 0;
  std::string code;
  double theirsBytes = 0, theirsMs = 0;
};

[[noreturn]] void usage(const std::string& message) {
  std::cerr << "compress-bench: " << message << "\n"
            << "usage: compress-bench [--workers N] [--format same|jpeg|png|webp|heic] "
               "[--quality Q | --lossless | --target-bytes N] [--compare] --out DIR FILE_OR_FOLDER...\n";
  std::exit(2);
}

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) usage(a + " needs a value");
      return argv[++i];
    };
    try {
      if (a == "--workers") o.workers = std::stoul(value());
      else if (a == "--format") o.format = value();
      else if (a == "--quality") o.quality = std::stoul(value());
      else if (a == "--lossless") o.lossless = true;
      else if (a == "--target-bytes") o.targetBytes = std::stoul(value());
      else if (a == "--compare") o.compare = true;
      else if (a == "--out") o.out = value();
      else if (a.rfind("--", 0) == 0) usage("unknown option " + a);
      else o.inputs.push_back(a);
    } catch (const std::logic_error&) {
      usage("bad number for " + a);
    }
  }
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
      return codec.decode(std::move(bytes), item.picture);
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
  const fs::path path = folder / (fs::path(item.path).stem().string() + (png ? ".src.png" : p.channelsNumber() % 2 ? ".src.pnm" : ".src.pam"));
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

// Runs the standard encoder matching our setting; fills bytes and milliseconds.
void runStandard(Item& item, const Options& o, const fs::path& folder) {
  const std::string format = item.format;
  const unsigned long q = o.quality.value_or(mediumQuality(format));
  const std::string out = (folder / (fs::path(item.path).stem().string() + ".theirs")).string();
  std::string command;
  if (format == "jpeg" && !o.lossless) {
    command = "cjpeg -quality " + std::to_string(q) + " -outfile '" + out + "' '" + writeForTools(item, folder, false) + "'";
  } else if (format == "webp") {
    command = "cwebp -quiet " + (o.lossless ? std::string("-lossless") : "-q " + std::to_string(q)) + " '" +
              writeForTools(item, folder, false) + "' -o '" + out + "'";
  } else if (format == "heic") {
    command = "heif-enc " + (o.lossless ? std::string("-L") : "-q " + std::to_string(q)) + " '" +
              writeForTools(item, folder, true) + "' -o '" + out + "' > /dev/null";
  } else if (format == "png" && !o.lossless) {
    command = "pngquant --force --quality=" + std::to_string(q) + "-" + std::to_string(q) + " --output '" + out +
              "' '" + writeForTools(item, folder, true) + "'";
  } else {
    return;  // no standard encoder at this setting
  }
  const auto start = Clock::now();
  const int status = std::system(command.c_str());
  item.theirsMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  boost::system::error_code ec;
  item.theirsBytes = status == 0 ? static_cast<double>(fs::file_size(out, ec)) : 0;
  if (ec) item.theirsBytes = 0;
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = parse(argc, argv);
  fs::create_directories(o.out);
  // The engine's log goes to a file in the output folder; only its warnings and errors reach the
  // console (standard error), so standard output stays CSV.
  Log2::setChannelFilterLevel("ImageCompressor", log::warning);
  Log2::setChannelFilterLevel("PdfCompressor", log::warning);
  Log2::init(o.out, "compress-bench", log::warning);

  std::vector<Item> items;
  auto add = [&](const fs::path& path) {
    const std::string kind = kindOf(path);
    if (kind.empty()) return;
    Item item;
    item.path = path.string();
    item.kind = kind;
    item.format = kind == "pdf" ? "pdf" : o.format == "same" ? kind : o.format;
    item.inBytes = fs::file_size(path);
    items.push_back(std::move(item));
  };
  for (const auto& input : o.inputs) {
    if (fs::is_directory(input)) {
      std::vector<fs::path> found;
      for (auto& entry : fs::recursive_directory_iterator(input))
        if (fs::is_regular_file(entry.path())) found.push_back(entry.path());
      std::sort(found.begin(), found.end());
      for (auto& path : found) add(path);
    } else if (fs::is_regular_file(input)) {
      add(input);
    } else {
      std::cerr << "compress-bench: no such file: " << input << "\n";
    }
  }

  std::vector<Item*> ready;
  for (auto& item : items) {
    if (item.kind != "pdf" && !decode(item)) continue;
    ready.push_back(&item);
  }

  auto service = compressor::ApplicationContext::create();
  std::mutex mutex;
  std::condition_variable changed;
  size_t inFlight = 0, finished = 0;
  // Tasks are made before the clock starts: copying the pixels is the caller's cost, not the engine's.
  std::map<std::string, int> usedNames;
  std::vector<compressor::CompressionTask> tasks;
  for (Item* item : ready) {
    compressor::CompressionTask task;
    std::string stem = fs::path(item->path).stem().string();
    if (usedNames[stem]++) stem += "_" + std::to_string(usedNames[stem] - 1);
    item->outPath = (fs::path(o.out) / (stem + extensionOf(item->format))).string();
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
  for (Item* item : ready) {
    boost::system::error_code ec;
    item->outBytes = item->code == "ok" ? fs::file_size(item->outPath, ec) : 0;
    const double mp = item->kind == "pdf" ? 0 : item->picture.width() * double(item->picture.height()) / 1e6;
    std::printf("%s,%s,%ju,%ju,%.3f,%.1f,%.2f,%s\n", item->path.c_str(), item->format.c_str(), item->inBytes,
                item->outBytes, item->inBytes ? double(item->outBytes) / item->inBytes : 0.0, item->ms, mp,
                item->code.c_str());
    byFormat[item->format].push_back(item);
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
      std::printf("compare,%s,%s,%.3f,%.3f\n", item->path.c_str(), item->format.c_str(), bytesRatio, msRatio);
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
  return 0;
}
