// The frame every part of the media layer shares: the facade and implementation bases, small value
// types, the layer's error classes, the memory helpers for buffers handed to FFmpeg, the decoder
// base and the timed data wrapper. Free of FFmpeg headers; ffmpeg_helpers.h holds the calls that
// take FFmpeg types.
#pragma once

#include "velmora/core/errors.h"

#include <boost/core/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

namespace velmora {

// Empty base of every facade of the media layer.
class interface_base {
 protected:
  interface_base() = default;
  ~interface_base() = default;
};

// Base of every implementation class: never copied, destroyed through the facade.
class impl_base : private boost::noncopyable {
 public:
  virtual ~impl_base() = default;
};

// A rational number; the default value 0/1 means "not set".
struct zv_rational_t {
  int32_t num = 0;
  int32_t den = 1;
  double to_double() const { return static_cast<double>(num) / static_cast<double>(den); }
  friend bool operator==(const zv_rational_t&, const zv_rational_t&) = default;
};

// How a packet receives bytes: borrowed, taken over or copied.
enum zv_own_buffer_t { zv_borrow_buffer = 0, zv_own_buffer = 1, zv_copy_buffer = 2 };

namespace errors {

// Errors of the media layer. Each class with a text of its own sets it in its constructors (the
// virtual base is built by the most-derived class, see core/errors.h).
namespace media {
class error : public virtual zv_error {
 public:
  error() { setMessage("velmora media sdk error"); }
  explicit error(const std::string& message) { setMessage("velmora media sdk error: " + message); }
  error(const error& other) : zv_error(other) { setMessage(other.what()); }
};
}  // namespace media

#define VELMORA_MEDIA_FIXED_TEXT_ERROR(name, text)                       \
  class name : public virtual zv_error {                                \
   public:                                                              \
    name() { setMessage(text); }                                        \
    name(const name& other) : zv_error(other) { setMessage(other.what()); } \
  };
VELMORA_MEDIA_FIXED_TEXT_ERROR(invalid_pointer, "invalid pointer")
VELMORA_MEDIA_FIXED_TEXT_ERROR(bad_alloc, "bad alloc")
VELMORA_MEDIA_FIXED_TEXT_ERROR(invalid_argument, "invalid argument")
VELMORA_MEDIA_FIXED_TEXT_ERROR(unexpected, "unexpected")
#undef VELMORA_MEDIA_FIXED_TEXT_ERROR

// An error with the text given to its constructor.
class failure : public virtual zv_error {
 public:
  explicit failure(const std::string& message) { setMessage(message); }
  failure(const failure& other) : zv_error(other) { setMessage(other.what()); }
};

}  // namespace errors

// Buffers handed to FFmpeg: allocated with av_malloc, `padding` zero bytes after the data.
// ff_alloc throws invalid_pointer for a null `out` and bad_alloc when no memory is left.
void ff_alloc(unsigned char** out, size_t size, size_t padding);
// *out = null; with a source and a length, a copy followed by `padding` zero bytes.
void ff_alloc_and_copy(unsigned char** out, const unsigned char* src, size_t len, size_t padding);
void ff_free(unsigned char** p);

namespace media {

// Numbered as FFmpeg's media types: -1 unknown, 0 video, 1 audio, 2 data, 3 subtitle, 4 attachment.
using zv_media_type_t = int;
// Numbered as FFmpeg's pixel formats (2 is packed 24-bit RGB).
using zv_pixel_format_t = int;
inline constexpr zv_media_type_t zv_media_type_unknown = -1;
inline constexpr zv_media_type_t zv_media_type_video = 0;
inline constexpr zv_media_type_t zv_media_type_audio = 1;
inline constexpr zv_pixel_format_t zv_pixel_format_rgb24 = 2;

// Decoded data with its place in time, both in milliseconds.
template <typename T>
struct media_data_timed {
  boost::shared_ptr<T> data;
  double duration = 0;
  double position = 0;
};

// Optional settings of the decoder creators; the decoders ignore them.
class additional_settings {
 public:
  virtual ~additional_settings() = default;
};

// Base of the video and audio decoders.
class decoder : private interface_base {
 public:
  class Impl : public impl_base {
   public:
    virtual void reset() = 0;
  };
  class create_error : public virtual errors::error {};
  class decode_error : public virtual errors::error {};

  virtual ~decoder() = 0;
  void reset() { impl_->reset(); }

 protected:
  explicit decoder(Impl* impl) : impl_(impl) {}

 private:
  Impl* impl_;
};

}  // namespace media
}  // namespace velmora
