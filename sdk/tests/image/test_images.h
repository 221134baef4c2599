// Generated pictures, comparisons and checker-tool runs shared by the codec tests.
#pragma once

#include "velmora/image/Image.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velmora::image::testing {

enum class Pattern { Gradient, Noise, Flat, AlphaRamp };
const char* patternName(Pattern pattern);

// A picture of the pattern; `padding` extra bytes at the end of every row (filled with junk, so a
// codec that reads rows at the wrong stride shows it).
Image makeImage(Pattern pattern, int width, int height, int channels, int padding = 0);

// The same samples with stride width x channels.
Image packed(const Image& image);
std::vector<unsigned char> packedSamples(const Image& image);

// Peak signal-to-noise ratio over every sample of two pictures of the same shape (infinity when equal).
double psnr(const Image& a, const Image& b);

std::vector<unsigned char> randomBytes(std::size_t size, std::uint32_t seed);

// A file in a folder of the test's own, removed with the object.
class TempFile {
 public:
  TempFile(const std::vector<unsigned char>& bytes, const std::string& extension);
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path sibling(const std::string& name) const { return path_.parent_path() / name; }

 private:
  std::filesystem::path path_;
};

// Runs a program from PATH with these arguments, its output thrown away. The exit status, or
// nothing when the program is not installed.
std::optional<int> runTool(const std::vector<std::string>& arguments);

// The folder of real sample files named by VELMORA_IMAGE_CORPUS, if set and present.
std::optional<std::filesystem::path> corpusFolder();
// The text of the std::runtime_error the call throws, or "no exception".
std::string runtimeError(const std::function<void()>& call);
std::vector<unsigned char> readFile(const std::filesystem::path& path);

}  // namespace velmora::image::testing
