// Writes a HEIC picture of one colour, of the width and height given, to the path given: made once
// with the build for the picture readers' test, as the engine's encoder takes seconds of processor
// time for 12 megapixels (a minute and more beside a busy machine).
//   app_test_plain_heic <width> <height> <path>
#include "velmora/image/HeifCodec.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <width> <height> <path>\n", argv[0]);
        return 2;
    }
    const int width = std::atoi(argv[1]);
    const int height = std::atoi(argv[2]);
    if (width <= 0 || height <= 0) return 2;
    std::vector<unsigned char> pixels(std::size_t(width) * std::size_t(height) * 3);
    for (std::size_t i = 0; i < pixels.size(); i += 3) {
        pixels[i] = 40;
        pixels[i + 1] = 90;
        pixels[i + 2] = 160;
    }
    try {
        const velmora::image::Image image(pixels.data(), width, height, width * 3, 3);
        const std::vector<unsigned char> bytes = velmora::image::velheif::Codec().encode(image, boost::none);
        std::FILE* file = std::fopen(argv[3], "wb");
        if (!file) return 1;
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        return std::fclose(file) == 0 && written ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
