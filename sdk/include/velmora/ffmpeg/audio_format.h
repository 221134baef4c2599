// Audio vocabulary of the media layer: sample formats (numbered as FFmpeg's), the format value
// (rate, sample format, channels, layout) with its settings-bag form, blocks of PCM samples, and
// the timed wrapper (media_base.h).
#pragma once

#include "velmora/async/media_settings.h"
#include "velmora/ffmpeg/media_base.h"

#include <boost/shared_ptr.hpp>

#include <cstddef>
#include <string>

namespace velmora::media {

class audio_decoder_info;

// 0 U8, 1 S16, 2 S32, 3 FLT, 4 DBL, then 5..9 their planar forms; -1 unknown.
using zv_sample_format_t = int;
inline constexpr zv_sample_format_t zv_sample_fmt_none = -1;
inline constexpr zv_sample_format_t zv_sample_fmt_u8 = 0;
inline constexpr zv_sample_format_t zv_sample_fmt_s16 = 1;
inline constexpr zv_sample_format_t zv_sample_fmt_s32 = 2;
inline constexpr zv_sample_format_t zv_sample_fmt_flt = 3;
inline constexpr zv_sample_format_t zv_sample_fmt_dbl = 4;
inline constexpr zv_sample_format_t zv_sample_fmt_fltp = 8;

inline bool is_planar(zv_sample_format_t format) { return format >= 5 && format <= 9; }
// -1 for an unknown format.
int bits_per_sample(zv_sample_format_t format);
// 0 for an unknown format.
inline int bytes_per_sample(zv_sample_format_t format) {
  const int bits = bits_per_sample(format);
  return bits > 0 ? bits / 8 : 0;
}

// "U8", "S16", ... "DBLP" (exact, case-sensitive); -1 for null or any other text.
zv_sample_format_t audio_sample_format(const char* name);
zv_sample_format_t audio_sample_format(const std::string& name);
// The name; empty for an unknown value.
std::string audio_sample_format(zv_sample_format_t format);

class audio_format : private interface_base {
 public:
  struct Impl {
    virtual ~Impl() = default;
    zv_sample_format_t sample_format = zv_sample_fmt_none;
    long long channel_layout = 0;
    int channels = 0;
    int sample_rate = 0;
  };
  class invalid_format : public virtual errors::error {
   public:
    invalid_format() { setMessage("invalid audio format"); }
    invalid_format(const invalid_format& other) : errors::zv_error(other) { setMessage(other.what()); }
  };

  static inline const std::string optSampleRate = "audio-sample-rate";
  static inline const std::string optSampleFormat = "audio-sample-format";
  static inline const std::string optChannelsCount = "audio-channels-count";
  static inline const std::string optChannelLayout = "audio-channel-layout";

  static boost::shared_ptr<audio_format> create(int sample_rate, zv_sample_format_t format, int channels);
  static boost::shared_ptr<audio_format> create(int sample_rate, zv_sample_format_t format, int channels,
                                                long long channel_layout);
  static boost::shared_ptr<audio_format> create(const audio_format* other);
  static boost::shared_ptr<audio_format> create(const audio_decoder_info* info);
  // From a settings bag: rate and channels are required (boost::bad_lexical_cast otherwise), an
  // unknown sample format gives -1, a missing layout 0.
  static boost::shared_ptr<audio_format> create(boost::shared_ptr<media_settings> settings);
  // The four keys above; an empty bag for a null format.
  static boost::shared_ptr<media_settings> serialize(const audio_format* format);
  // samples x bits per sample / 8 x channels.
  static size_t size_bytes(const audio_format* format, size_t samples);

  explicit audio_format(Impl* impl) : impl_(impl) {}
  virtual ~audio_format() { delete impl_; }

  boost::shared_ptr<audio_format> clone() const { return create(this); }
  boost::shared_ptr<audio_format> duplicate() const { return create(this); }

  int get_sample_rate() const { return impl_->sample_rate; }
  zv_sample_format_t get_sample_format() const { return impl_->sample_format; }
  int get_channels_count() const { return impl_->channels; }
  long long get_channel_layout() const { return impl_->channel_layout; }
  int get_bits_per_sample() const { return bits_per_sample(impl_->sample_format); }
  // Bytes of one sample frame (one sample of every channel); 0 when the format is unknown.
  int get_sample_align() const { return bytes_per_sample(impl_->sample_format) * impl_->channels; }

 private:
  Impl* impl_;
};

// A block of PCM samples. Interleaved formats hold frame after frame; planar formats plane after
// plane (each plane all samples of one channel) in one contiguous buffer.
class audio_data : private interface_base {
 public:
  class Impl : public impl_base {
   public:
    virtual const unsigned char* get_raw_data() const = 0;
    virtual const unsigned char* get_data_at(int channel, int sample) const;
    virtual int get_raw_size() const = 0;
    virtual int get_sample_align() const = 0;
    virtual int get_samples_count() const = 0;
    virtual zv_sample_format_t get_sample_format() const = 0;
    virtual long long get_channel_layout() const = 0;
    virtual int get_channels_count() const = 0;
    virtual int get_bits_per_sample() const = 0;
    virtual unsigned char* lock_data() = 0;
    virtual void unlock_data() = 0;
  };

  explicit audio_data(Impl* impl) : impl_(impl) {}
  virtual ~audio_data() = 0;

  const unsigned char* get_raw_data() const { return impl_->get_raw_data(); }
  int get_raw_size() const { return impl_->get_raw_size(); }
  int get_samples_count() const { return impl_->get_samples_count(); }
  zv_sample_format_t get_sample_format() const { return impl_->get_sample_format(); }
  long long get_channel_layout() const { return impl_->get_channel_layout(); }
  int get_channels_count() const { return impl_->get_channels_count(); }
  int get_bits_per_sample() const { return impl_->get_bits_per_sample(); }
  int get_sample_align() const { return impl_->get_sample_align(); }
  // Address of one channel's value in one frame of interleaved data.
  const unsigned char* get_data_at(int channel, int sample) const { return impl_->get_data_at(channel, sample); }
  // Writable bytes; bracket in-place changes with lock_data() and unlock_data().
  unsigned char* lock_data() { return impl_->lock_data(); }
  void unlock_data() { impl_->unlock_data(); }
  void reset_impl(Impl* impl) {
    delete impl_;
    impl_ = impl;
  }

 private:
  Impl* impl_;
};

class audio_data_common_impl;

class audio_data_common : public audio_data {
 public:
  enum OwnBuffer { Borrow = 0, Adopt = 1, Copy = 2 };

  // Borrow: points at the caller's bytes; Adopt: takes over a buffer from alloc_buffer; Copy:
  // copies `size` bytes into a buffer of its own (nothing is copied from a null source). Any other
  // mode leaves the block empty. A block over an unknown sample format reports 0 samples.
  audio_data_common(const audio_format* format, unsigned char* buffer, size_t size, OwnBuffer mode);
  explicit audio_data_common(const audio_decoder_info* info);
  audio_data_common();

  static unsigned char* alloc_buffer(size_t n) { return new unsigned char[n]; }
  static void free_buffer(unsigned char* buffer) { delete[] buffer; }

  audio_data_common_impl* common_impl() const { return impl_; }

 private:
  explicit audio_data_common(audio_data_common_impl* impl);
  audio_data_common_impl* impl_;
};

class audio_data_common_impl : public audio_data::Impl {
 public:
  audio_data_common_impl() = default;
  ~audio_data_common_impl() override;

  const unsigned char* get_raw_data() const override { return buffer_; }
  int get_raw_size() const override { return static_cast<int>(raw_size_); }
  int get_sample_align() const override { return bits_per_sample_ / 8 * channels_; }
  int get_samples_count() const override { return samples_; }
  zv_sample_format_t get_sample_format() const override { return sample_format_; }
  long long get_channel_layout() const override { return channel_layout_; }
  int get_channels_count() const override { return channels_; }
  int get_bits_per_sample() const override { return bits_per_sample_; }
  unsigned char* lock_data() override { return buffer_; }
  void unlock_data() override {}

  void set_buffer(unsigned char* buffer, size_t size, audio_data_common::OwnBuffer mode);
  void set_properties(int sample_rate, int channels, zv_sample_format_t format, int frame_size,
                      long long channel_layout);
  void resize(size_t n);

 private:
  void recount() { samples_ = frame_size_ > 0 ? static_cast<int>(raw_size_ / frame_size_) : 0; }
  void release();

  unsigned char* buffer_ = nullptr;
  size_t capacity_ = 0;
  size_t raw_size_ = 0;
  bool owns_ = false;
  int samples_ = 0;
  zv_sample_format_t sample_format_ = zv_sample_fmt_none;
  long long channel_layout_ = 0;
  int channels_ = 0;
  int bits_per_sample_ = -1;
  int sample_rate_ = 0;
  long long frame_size_ = 0;
};

}  // namespace velmora::media
