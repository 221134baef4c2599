// Sample FIFOs: blocks of samples go in at the back, any number of frames come out at the front
// as one new block. audio_convert converts on the way through (libswresample), audio_filter
// changes the samples (the amplifier).
//
// On FFmpeg 5.1 the resampler is set up with swr_alloc_set_opts2 and channel layouts
// (AVChannelLayout) in place of swr_alloc_set_opts with layout masks; a layout of 0 stands for the
// default layout of the channel count, as before.
#pragma once

#include "velmora/ffmpeg/audio_format.h"

#include <boost/shared_ptr.hpp>

#include <cstddef>

namespace velmora::media {

class audio_buffer : private interface_base {
 public:
  class Impl : public impl_base {
   public:
    virtual void push_back(const audio_data* block) = 0;
    virtual boost::shared_ptr<audio_data> pop_front(int samples) = 0;
    virtual void push_back_raw(const unsigned char* bytes, size_t size) = 0;
    virtual boost::shared_ptr<audio_format> get_output_audio_format() const = 0;
    virtual int get_samples_count() const = 0;
  };
  class invalid_format : public virtual errors::error {
   public:
    invalid_format() { setMessage("Invalid audio format"); }
    invalid_format(const invalid_format& other) : errors::zv_error(other) { setMessage(other.what()); }
  };
  enum AudioBufferType { SameFormat = 0 };

  // Type 0: a FIFO of one format; any other type: empty.
  static boost::shared_ptr<audio_buffer> create(AudioBufferType type, const audio_format* format);
  // The FIFO implementation for a format (planar or interleaved); null for a null format.
  static Impl* get_buffer_impl(const audio_format* format);

  explicit audio_buffer(Impl* impl) : impl_(impl) {}
  virtual ~audio_buffer() { delete impl_; }

  // Appends every sample of the block. An interleaved FIFO throws invalid_format for a block of
  // another channel count, sample format or layout; a planar one throws unexpected for a block
  // whose size does not match its sample count.
  void push_back(const audio_data* block) { impl_->push_back(block); }
  // Appends bytes already in the output format.
  void push_back_raw(const unsigned char* bytes, size_t size) { impl_->push_back_raw(bytes, size); }
  // Up to `samples` frames from the front as one block in the output format.
  boost::shared_ptr<audio_data> pop_front(int samples) { return impl_->pop_front(samples); }
  int get_samples_count() const { return impl_->get_samples_count(); }
  boost::shared_ptr<audio_format> get_output_audio_format() const { return impl_->get_output_audio_format(); }

 protected:
  Impl* impl_;
};

class audio_buffer_same_format : public audio_buffer {
 public:
  // Throws invalid_pointer for a null format.
  explicit audio_buffer_same_format(const audio_format* format);
};

class audio_convert : public audio_buffer {
 public:
  explicit audio_convert(Impl* impl) : audio_buffer(impl) {}
  boost::shared_ptr<audio_data> convert(const audio_data* block) {
    push_back(block);
    return pop_front(get_samples_count());
  }
};

// Converts rate, sample format and channel layout through libswresample. A planar output with
// another rate than the input's is refused at construction. push_back(nullptr) flushes what the
// resampler still holds.
class ff_swresample : public audio_convert {
 public:
  class error : public virtual errors::zv_error {};
  ff_swresample(const audio_format* in, const audio_format* out);
};

class audio_convert_utils {
 public:
  // A plain FIFO when both formats agree in every respect, else a resampler. Target first.
  static boost::shared_ptr<audio_convert> create_resample_convert(const audio_format* target,
                                                                  const audio_format* source);
};

// The nearest standard MP3 bit rate (the upper one on a tie); r <= 0 comes back unchanged.
int get_correct_mp3_bitrate(int bit_rate);

class audio_filter : public audio_buffer {
 public:
  class Impl : public audio_buffer::Impl {
   public:
    virtual void apply(media_settings* settings) = 0;
  };
  explicit audio_filter(Impl* impl) : audio_buffer(impl), filter_impl_(impl) {}
  void apply(media_settings* settings) { filter_impl_->apply(settings); }

 private:
  Impl* filter_impl_;
};

class audio_filters_utils {
 public:
  // Multiplies every sample by the bag's "gain" (initially 1.0) and clips to full scale. The gain
  // may be changed from one thread while another pushes samples through.
  static boost::shared_ptr<audio_filter> create_amplify(const audio_format* format);
};

}  // namespace velmora::media
