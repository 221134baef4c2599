// RFC 1321 MD5, written for the output streams; byte order is handled explicitly, so it gives the
// same digests on any host.
#include "velmora/util/md5.h"

#include <cstring>

namespace {

// Computes MD5 incrementally over a caller-owned context. The context holds the four state words,
// the message length in bits as two 32-bit halves (low half first), and a buffer for the bytes of
// an unfinished block. The order of calls is md5_init, any number of md5_append, then md5_finish,
// which pads through md5_append and so uses the context up; start again with md5_init. Whole
// blocks go through md5_process, which folds 64 bytes into the state.
inline uint32_t rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

inline uint32_t F(uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (~x & z); }
inline uint32_t G(uint32_t x, uint32_t y, uint32_t z) { return (x & z) | (y & ~z); }
inline uint32_t H(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }
inline uint32_t I(uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); }

// T[i] = floor(2^32 * abs(sin(i + 1))).
constexpr uint32_t T[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// Rotation amounts: the row is the round and the column is the step modulo 4. All lie between 4
// and 23, so neither shift in rotl reaches 0 or 32.
constexpr int S[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

}  // namespace

extern "C" {

void md5_init(md5_context* context) {
  context->count[0] = context->count[1] = 0;
  context->abcd[0] = 0x67452301;
  context->abcd[1] = 0xefcdab89;
  context->abcd[2] = 0x98badcfe;
  context->abcd[3] = 0x10325476;
}

void md5_process(md5_context* context, const unsigned char* block) {
  uint32_t x[16];
  for (int i = 0; i < 16; ++i) {
    // Words are assembled low byte first, whatever the host order: bytes 01 02 03 04 give
    // 0x04030201.
    x[i] = uint32_t(block[4 * i]) | uint32_t(block[4 * i + 1]) << 8 | uint32_t(block[4 * i + 2]) << 16 |
           uint32_t(block[4 * i + 3]) << 24;
  }
  uint32_t a = context->abcd[0], b = context->abcd[1], c = context->abcd[2], d = context->abcd[3];
  for (int i = 0; i < 64; ++i) {
    const int round = i / 16;
    uint32_t f;
    int k;
    switch (round) {
      case 0: f = F(b, c, d); k = i; break;
      // Each round reads all 16 words once, in its own order: step 17 takes word (85 + 1) % 16 =
      // 6.
      case 1: f = G(b, c, d); k = (5 * i + 1) % 16; break;
      case 2: f = H(b, c, d); k = (3 * i + 5) % 16; break;
      default: f = I(b, c, d); k = (7 * i) % 16; break;
    }
    const uint32_t next = b + rotl(a + f + x[k] + T[i], S[round][i % 4]);
    a = d;
    d = c;
    c = b;
    b = next;
  }
  // The block's result is added to the state it started from, which chains the blocks; block order
  // therefore matters.
  context->abcd[0] += a;
  context->abcd[1] += b;
  context->abcd[2] += c;
  context->abcd[3] += d;
}

void md5_append(md5_context* context, const unsigned char* data, int nbytes) {
  if (nbytes <= 0) return;
  const unsigned char* p = data;
  unsigned left = static_cast<unsigned>(nbytes);
  const unsigned offset = (context->count[0] >> 3) & 63;
  const uint32_t bits = static_cast<uint32_t>(nbytes) << 3;

  // The length in bits can need 35 bits: the shift by 3 above loses the top three, and they are
  // added to the high half here.
  context->count[1] += static_cast<uint32_t>(nbytes) >> 29;
  context->count[0] += bits;
  // Unsigned addition wraps, so a sum smaller than what was added means a carry into the high
  // half.
  if (context->count[0] < bits) context->count[1]++;

  if (offset) {
    // Tops up the unfinished block first. With offset 60 and 10 bytes left, 4 complete the block
    // and the other 6 end up at the start of buf.
    const unsigned copy = offset + left > 64 ? 64 - offset : left;
    std::memcpy(context->buf + offset, p, copy);
    if (offset + copy < 64) return;
    p += copy;
    left -= copy;
    md5_process(context, context->buf);
  }
  for (; left >= 64; p += 64, left -= 64) md5_process(context, p);
  if (left) std::memcpy(context->buf, p, left);
}

void md5_finish(md5_context* context, unsigned char digest[16]) {
  static const unsigned char pad[64] = {0x80};
  unsigned char length[8];
  // The length has to be saved before padding, because md5_append counts the padding too.
  for (int i = 0; i < 8; ++i) length[i] = static_cast<unsigned char>(context->count[i >> 2] >> ((i & 3) << 3));
  // Pad to 56 bytes modulo 64, then the 64-bit length.
  md5_append(context, pad, static_cast<int>(((55 - (context->count[0] >> 3)) & 63) + 1));
  // Three message bytes get 53 of padding, 56 bytes get 64; these 8 bytes then always complete a
  // block, so nothing stays behind in buf.
  md5_append(context, length, 8);
  for (int i = 0; i < 16; ++i) digest[i] = static_cast<unsigned char>(context->abcd[i >> 2] >> ((i & 3) << 3));
}

}  // extern "C"
