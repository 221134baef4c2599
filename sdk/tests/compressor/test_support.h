// Shared helpers of the engine tests: temporary folders, generated pictures, running checkers.
#pragma once

#include "velmora/image/Image.h"

#include <boost/filesystem.hpp>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testsupport {

namespace fs = boost::filesystem;

// Owns a uniquely named folder from construction to destruction. Keep one object per folder, since
// the destructor deletes whatever path it holds.
struct TempDir {
  TempDir() : path(fs::temp_directory_path() / fs::unique_path("velmora-test-%%%%-%%%%-%%%%")) {
    fs::create_directories(path);
  }
  ~TempDir() {
    boost::system::error_code ec;
    // The error_code overload reports failure without throwing, which a destructor must not do.
    fs::remove_all(path, ec);
  }
  std::string operator/(const std::string& name) const { return (path / name).string(); }
  fs::path path;
};

// A smooth gradient with some texture: compresses like a photo, quality changes the size.
inline velmora::image::Image photoLike(int width, int height, int channels) {
  std::vector<unsigned char> data(static_cast<size_t>(width) * height * channels);
  unsigned seed = 12345;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < channels; ++c) {
        // The fixed seed and wrapping unsigned arithmetic give the same picture on every run.
        seed = seed * 1103515245 + 12345;
        const int noise = static_cast<int>((seed >> 16) % 24) - 12;
        // Noise lies between -12 and 11, hence the clamp below. At x=63, y=47, c=0 of a 64x48
        // picture the base is (251 + 125) % 256 = 120.
        int value = (x * 255 / width + y * 128 / height + c * 60) % 256 + noise;
        // The fourth channel drops the noise and falls from 255 at the left edge to 4 at x=63 of
        // 64.
        if (c == 3) value = 255 - (x * 255 / width);
        data[(static_cast<size_t>(y) * width + x) * channels + c] = static_cast<unsigned char>(value < 0 ? 0 : value > 255 ? 255 : value);
      }
  return velmora::image::Image(std::move(data), width, height, width * channels, channels);
}

inline std::vector<unsigned char> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that can't be opened gives an empty vector, just like an empty file.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline bool haveTool(const std::string& tool) {
  return std::system(("command -v " + tool + " > /dev/null 2>&1").c_str()) == 0;
}

// Runs a command and returns its standard output; `status` gets the exit status.
inline std::string run(const std::string& command, int* status = nullptr) {
  std::string output;
  if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    // Output is read to its end before closing. This is the raw wait status: zero means success,
    // but on Linux exit code 1 arrives as 256.
    const int rc = pclose(pipe);
    if (status) *status = rc;
  } else if (status) {
    *status = -1;
  }
  return output;
}

}  // namespace testsupport
