#include "jpeg_files.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace velmora::test {

namespace {

std::string temporaryPath(const char* suffix) {
  const char* folder = std::getenv("TMPDIR");
  std::string path = std::string(folder && *folder ? folder : "/tmp") + "/velmora-jpeg-XXXXXX" + suffix;
  const int fd = ::mkstemps(path.data(), static_cast<int>(std::char_traits<char>::length(suffix)));
  if (fd < 0) throw std::runtime_error("cannot make a temporary file");
  ::close(fd);
  return path;
}

}  // namespace

std::string cjpeg(const std::string& options, int width, int height, int channels,
                  const std::function<void(int line, std::string& samples)>& row) {
  const std::string input = temporaryPath(channels == 1 ? ".pgm" : ".ppm");
  const std::string output = temporaryPath(".jpg");
  {
    std::ofstream picture(input, std::ios::binary);
    picture << (channels == 1 ? "P5\n" : "P6\n") << width << ' ' << height << "\n255\n";
    std::string samples(static_cast<std::size_t>(width) * static_cast<std::size_t>(channels), '\0');
    for (int line = 0; line < height; ++line) {
      row(line, samples);
      picture.write(samples.data(), static_cast<std::streamsize>(samples.size()));
    }
  }
  const std::string command = "cjpeg " + options + " -outfile '" + output + "' '" + input + "' 2>/dev/null";
  std::string jpeg;
  if (std::system(command.c_str()) == 0) {
    std::ifstream in(output, std::ios::binary);
    jpeg.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::remove(input.c_str());
  std::remove(output.c_str());
  return jpeg;
}

const std::string& largeProgressiveGrey() {
  static const std::string jpeg =
      cjpeg("-progressive -grayscale", 8192, 8192, 1, [](int, std::string& samples) { samples.assign(samples.size(), '\x80'); });
  return jpeg;
}

std::string withEmptyScans(const std::string& jpeg, int copies) {
  if (jpeg.size() < 4 || jpeg.compare(jpeg.size() - 2, 2, "\xFF\xD9") != 0)
    throw std::invalid_argument("withEmptyScans: no end marker");
  // A refinement scan of the DC coefficients of component 1 (the grey one): it needs no table.
  static const std::string header("\xFF\xDA\x00\x08\x01\x01\x00\x00\x00\x10", 10);
  std::string out = jpeg.substr(0, jpeg.size() - 2);
  out.reserve(out.size() + header.size() * static_cast<std::size_t>(copies) + 2);
  for (int i = 0; i < copies; ++i) out += header;
  return out + "\xFF\xD9";
}

std::string withLastScanRepeated(const std::string& jpeg, int copies) {
  // In a progressive file the last segment before the last scan defines its Huffman table; entropy-
  // coded data never holds 0xFF 0xC4 (an 0xFF there is followed by 0x00 or a marker).
  const std::size_t table = jpeg.rfind("\xFF\xC4");
  if (table == std::string::npos || jpeg.size() < 4 || jpeg.compare(jpeg.size() - 2, 2, "\xFF\xD9") != 0 ||
      jpeg.find("\xFF\xDA", table) == std::string::npos)
    throw std::invalid_argument("withLastScanRepeated: no table and scan before the end marker");
  const std::string scan = jpeg.substr(table, jpeg.size() - 2 - table);
  std::string out = jpeg.substr(0, table);
  out.reserve(out.size() + scan.size() * static_cast<std::size_t>(copies) + 2);
  for (int i = 0; i < copies; ++i) out += scan;
  return out + "\xFF\xD9";
}

}  // namespace velmora::test
