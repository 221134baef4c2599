// The reader's allocation functions: the C library's own, which also note that an allocation was
// refused. Under the address-space limit the kernel refuses memory to the allocator and the
// allocator to its caller; a decoder that then gives up says only that it failed. The note tells
// the reader that the limit, not the file, ended the decoding.
//
// Defined in the program, these take the place of the C library's for every library loaded into
// it (the image readers' plug-ins included), as the C library provides for.
#include "app/reader/Allocation.h"

#include <cerrno>
#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
void __libc_free(void* pointer);
}

namespace PictureReader {

namespace {

volatile std::sig_atomic_t refused = 0;

void* noted(void* pointer) {
    if (!pointer) refused = 1;
    return pointer;
}

}  // namespace

bool allocationRefused() { return refused != 0; }

void forgetRefusedAllocations() { refused = 0; }

}  // namespace PictureReader

using PictureReader::noted;

extern "C" {

void* malloc(std::size_t size) { return noted(__libc_malloc(size)); }

void free(void* pointer) { __libc_free(pointer); }

void* calloc(std::size_t count, std::size_t size) { return noted(__libc_calloc(count, size)); }

void* realloc(void* pointer, std::size_t size) {
    void* moved = __libc_realloc(pointer, size);
    // realloc(p, 0) frees p and may answer with nothing: no refusal.
    return size == 0 ? moved : noted(moved);
}

void* memalign(std::size_t alignment, std::size_t size) { return noted(__libc_memalign(alignment, size)); }

void* aligned_alloc(std::size_t alignment, std::size_t size) { return noted(__libc_memalign(alignment, size)); }

int posix_memalign(void** result, std::size_t alignment, std::size_t size) {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* pointer = noted(__libc_memalign(alignment, size));
    if (!pointer) return ENOMEM;
    *result = pointer;
    return 0;
}

void* valloc(std::size_t size) { return noted(__libc_valloc(size)); }

void* pvalloc(std::size_t size) { return noted(__libc_pvalloc(size)); }

}  // extern "C"
