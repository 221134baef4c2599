// Generated pictures, comparisons and checker-tool runs shared by the codec tests.
#include "test_images.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <stdexcept>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program; runTool passes it on so that the tool inherits the
// test's environment.
extern char** environ;

namespace velmora::image::testing {

const char* patternName(Pattern pattern) {
  switch (pattern) {
    case Pattern::Gradient: return "gradient";
    case Pattern::Noise: return "noise";
    case Pattern::Flat: return "flat";
    case Pattern::AlphaRamp: return "alpharamp";
  }
  return "?";
}

// The generator has a fixed seed, so equal arguments give equal pictures. Padding is drawn only
// after all the pixels, which keeps even Noise pixels the same whatever the padding.
Image makeImage(Pattern pattern, int width, int height, int channels, int padding) {
  const int stride = width * channels + padding;
  std::vector<unsigned char> data(static_cast<std::size_t>(stride) * height, 0xA5);
  std::mt19937 random(1234);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      unsigned char* pixel = data.data() + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * channels;
      for (int c = 0; c < channels; ++c) {
        int value = 0;
        switch (pattern) {
          case Pattern::Gradient:
            // The max avoids dividing by zero in pictures one pixel wide or high. In the third of
            // three channels the sum can reach 180 + 50 + 40 = 270, which the cast below wraps to
            // 14.
            value = x * 180 / std::max(1, width - 1) + y * 50 / std::max(1, height - 1) + c * 20;
            break;
          case Pattern::Noise: value = static_cast<int>(random() & 0xFF); break;
          case Pattern::Flat: value = 40 + 70 * c; break;
          case Pattern::AlphaRamp: value = 100 + 50 * c; break;
        }
        // The last channel of a picture with alpha is a ramp across the picture in every pattern
        // but noise, so that a codec that drops or alters alpha shows it.
        const bool alpha = channels == 2 || channels == 4;
        if (alpha && c == channels - 1 && pattern != Pattern::Noise) value = x * 255 / std::max(1, width - 1);
        pixel[c] = static_cast<unsigned char>(value);
      }
    }
  }
  // Random padding makes a codec that reads beyond the row's samples produce visibly different
  // results. Moving this before the pixel loop would shift the random sequence and change Noise.
  for (int y = 0; y < height; ++y) {
    for (int p = 0; p < padding; ++p) {
      data[static_cast<std::size_t>(y) * stride + width * channels + p] = static_cast<unsigned char>(random());
    }
  }
  return Image(std::move(data), width, height, stride, channels);
}

// Rows start a stride apart but only width x channels bytes of each are copied: for 37 pixels of 3
// channels with padding 5, 111 bytes from every 116.
std::vector<unsigned char> packedSamples(const Image& image) {
  const std::size_t row = static_cast<std::size_t>(image.width()) * image.channelsNumber();
  std::vector<unsigned char> samples;
  samples.reserve(row * image.height());
  for (int y = 0; y < image.height(); ++y) {
    const unsigned char* start = image.dataPtr() + static_cast<std::size_t>(y) * image.stride();
    samples.insert(samples.end(), start, start + row);
  }
  return samples;
}

Image packed(const Image& image) {
  return Image(packedSamples(image), image.width(), image.height(), image.width() * image.channelsNumber(),
               image.channelsNumber());
}

// Strides may differ, shapes may not. Alpha counts like any other channel. If every sample is off
// by 1, the mean square is 1 and the result about 48.1 dB.
double psnr(const Image& a, const Image& b) {
  if (a.width() != b.width() || a.height() != b.height() || a.channelsNumber() != b.channelsNumber()) {
    throw std::invalid_argument("psnr: pictures of different shapes");
  }
  const auto left = packedSamples(a);
  const auto right = packedSamples(b);
  double squares = 0;
  for (std::size_t i = 0; i < left.size(); ++i) {
    const double d = static_cast<double>(left[i]) - right[i];
    squares += d * d;
  }
  // Identical pictures would divide by zero below; infinity also satisfies a bound of infinity,
  // which is how a test demands an exact match.
  if (squares == 0) return std::numeric_limits<double>::infinity();
  const double mse = squares / static_cast<double>(left.size());
  return 10.0 * std::log10(255.0 * 255.0 / mse);
}

std::vector<unsigned char> randomBytes(std::size_t size, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<unsigned char> bytes(size);
  for (auto& byte : bytes) byte = static_cast<unsigned char>(random());
  return bytes;
}

TempFile::TempFile(const std::vector<unsigned char>& bytes, const std::string& extension) {
  std::string folder = (std::filesystem::temp_directory_path() / "velmora-image-XXXXXX").string();
  // mkdtemp replaces the six X's in place, so folder holds the real name only after this call.
  if (mkdtemp(folder.data()) == nullptr) throw std::runtime_error("TempFile: mkdtemp failed");
  path_ = std::filesystem::path(folder) / ("picture." + extension);
  std::ofstream out(path_, std::ios::binary);
  // The stream closes when the constructor returns, so the file is complete before a tool is given
  // its path.
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("TempFile: write failed");
}

TempFile::~TempFile() {
  std::error_code ignored;
  // Removes the whole private folder, so path_ must stay directly inside it. The error_code
  // overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_.parent_path(), ignored);
}

// Gives the tool's exit code, or nothing if the program was not found, which lets tests skip
// instead of fail. The tool's output is discarded.
std::optional<int> runTool(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  // The spawn call finds the end of the list by this null. The other pointers borrow from
  // arguments, which outlives the call.
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp searches PATH and returns the error number itself, so errno is not consulted
  // here.
  if (spawned == ENOENT) return std::nullopt;
  if (spawned != 0) throw std::runtime_error("runTool: cannot start " + arguments.front());
  int status = 0;
  // A signal can interrupt the wait before the child ends; then the wait is simply repeated.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("runTool: waitpid failed");
  }
  // Death by a signal follows the shell's convention: signal 11 gives 139, so a crashed tool never
  // looks like success.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::optional<std::filesystem::path> corpusFolder() {
  const char* folder = std::getenv("VELMORA_IMAGE_CORPUS");
  if (folder == nullptr || !std::filesystem::is_directory(folder)) return std::nullopt;
  return std::filesystem::path(folder);
}

std::vector<unsigned char> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty vector, not an exception.
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Other exception types pass through to the test framework. The fallback text differs from the
// messages tests expect, so a call that does not throw fails their comparison.
std::string runtimeError(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::runtime_error& error) {
    return error.what();
  }
  return "no exception";
}

}  // namespace velmora::image::testing
