/*
 * Compresses a string into a complete gzip member and feeds the result back in once per further
 * layer; with no layers the data comes back unchanged.
 */
#include "gzip.h"

#include <zlib.h>

#include <stdexcept>

namespace velmora::test {

std::string gzipped(std::string data, int layers) {
  for (int layer = 0; layer < layers; ++layer) {
    z_stream stream{};
    // 15 is the largest window; adding 16 makes zlib write a gzip header and trailer.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
      throw std::runtime_error("deflateInit2 failed");
    // Room for the worst case, so one Z_FINISH call can complete.
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    deflateEnd(&stream);
    if (result != Z_STREAM_END) throw std::runtime_error("deflate did not finish");
    out.resize(stream.total_out);
    data = std::move(out);
  }
  return data;
}

}  // namespace velmora::test
