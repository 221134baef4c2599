// MD5 message digest (RFC 1321) as four C functions over a plain context. The context is a value:
// copying it copies the state of the digest, so a digest of what was hashed so far is taken from a
// copy while the original goes on.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct md5_context {
  uint32_t count[2];   /* message length in bits, low word first */
  uint32_t abcd[4];    /* chaining words A, B, C, D */
  unsigned char buf[64]; /* partial block */
} md5_context;

void md5_init(md5_context* context);
/* A count of 0 or below does nothing. */
void md5_append(md5_context* context, const unsigned char* data, int nbytes);
/* One 64-byte block, words read little-endian. */
void md5_process(md5_context* context, const unsigned char* block);
/* Pads, appends the length and writes the digest; the context is consumed. */
void md5_finish(md5_context* context, unsigned char digest[16]);

#ifdef __cplusplus
}
#endif
