// Sample FIFOs of one format (interleaved and planar), the libswresample converter, the
// amplifier filter and the MP3 bit-rate helper.
#include "ff_internal.h"

#include "velmora/ffmpeg/audio_buffer.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <list>
#include <memory>
#include <new>
#include <vector>

extern "C" {
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

namespace velmora {
namespace details {

// A byte FIFO of chunks: each push copies into a chunk of its own, reads consume from the front and
// free a chunk as soon as it is read out.
class memory_buffer_simple {
 public:
  memory_buffer_simple() = default;
  // Each chunk owns a malloc'd block, so a copied list would free the same blocks twice.
  memory_buffer_simple(const memory_buffer_simple&) = delete;
  memory_buffer_simple& operator=(const memory_buffer_simple&) = delete;
  // Frees what was never read out; blocks that pop() emptied have already left the list.
  ~memory_buffer_simple() {
    for (auto& chunk : chunks_) std::free(chunk.block);
  }

  // The bytes are copied, so the caller may reuse its memory straight away. Empty pushes add no
  // chunk, which keeps every chunk in the list with at least one unread byte.
  void push(const unsigned char* bytes, size_t size) {
    if (size == 0) return;
    auto* block = static_cast<unsigned char*>(std::malloc(size));
    if (block == nullptr) throw std::bad_alloc();
    std::memcpy(block, bytes, size);
    chunks_.push_back({block, block, size});
    total_ += size;
  }

  // Copies up to `size` bytes to `out`; the number copied.
  size_t pop(unsigned char* out, size_t size) {
    // With chunks of 4 and 6 bytes, a pop of 7 takes all 4 from the first, frees it, then takes 3
    // from the second and leaves 3 unread. Asking for more than is held is no error; the result is
    // just shorter.
    size_t copied = 0;
    while (copied < size && !chunks_.empty()) {
      auto& front = chunks_.front();
      const size_t n = std::min(size - copied, front.unread);
      std::memcpy(out + copied, front.read, n);
      front.read += n;
      front.unread -= n;
      copied += n;
      if (front.unread == 0) {
        std::free(front.block);
        chunks_.pop_front();
      }
    }
    // Subtracts what was delivered, not what was asked for, so total_ stays the sum of all unread
    // bytes.
    total_ -= copied;
    return copied;
  }

  size_t size() const { return total_; }

 private:
  // `block` keeps the address malloc returned, which free() needs, while `read` moves forward
  // through it as bytes are consumed.
  struct Chunk {
    unsigned char* block;
    unsigned char* read;
    size_t unread;
  };
  size_t total_ = 0;
  std::list<Chunk> chunks_;
};

}  // namespace details

namespace media {

namespace {

InitializeFFMPEG initializeFFMPEG;

// FIFO for interleaved formats. All channels of a sample lie together, so blocks can be joined as
// plain bytes in one queue and cut again at any multiple of the sample align.
class audio_buffer_same_format_impl : public audio_buffer::Impl {
 public:
  explicit audio_buffer_same_format_impl(const audio_format* format) {
    if (format == nullptr) VELMORA_THROW(errors::invalid_pointer());
    format_ = audio_format::create(format);
  }

  // The sample rate is not part of the comparison: blocks that differ from the buffer in rate
  // alone are accepted.
  bool check_format(const audio_data* block) const {
    return block->get_channels_count() == format_->get_channels_count() &&
           block->get_sample_format() == format_->get_sample_format() &&
           block->get_channel_layout() == format_->get_channel_layout();
  }

  // A null block is ignored, while one of another format throws, because its bytes could not be
  // told apart from the rest once queued.
  void push_back(const audio_data* block) override {
    if (block == nullptr) return;
    if (!check_format(block)) VELMORA_THROW(audio_buffer::invalid_format());
    bytes_.push(block->get_raw_data(), static_cast<size_t>(block->get_raw_size()));
  }
  // No format can be checked on bare bytes, so the caller must supply them in this buffer's
  // format.
  void push_back_raw(const unsigned char* bytes, size_t size) override {
    if (bytes != nullptr) bytes_.push(bytes, size);
  }
  boost::shared_ptr<audio_data> pop_front(int samples) override {
    // A negative request counts as 0. With an align of 4, asking for 100 samples allocates 400
    // bytes; if only 120 are queued, the block is made with 120 bytes, that is 30 samples.
    const size_t want = static_cast<size_t>(std::max(samples, 0)) * static_cast<size_t>(format_->get_sample_align());
    unsigned char* buffer = audio_data_common::alloc_buffer(want);
    const size_t copied = bytes_.pop(buffer, want);
    // The buffer is not freed here: Adopt hands it to the block, whose size is the number of bytes
    // really copied.
    return boost::make_shared<audio_data_common>(format_.get(), buffer, copied, audio_data_common::Adopt);
  }
  boost::shared_ptr<audio_format> get_output_audio_format() const override { return format_; }
  int get_samples_count() const override {
    const int align = format_->get_sample_align();
    // Counts whole samples only: 10 queued bytes at an align of 4 give 2. The test on align avoids
    // a division by zero.
    return align > 0 ? static_cast<int>(bytes_.size() / static_cast<size_t>(align)) : 0;
  }

 private:
  details::memory_buffer_simple bytes_;
  boost::shared_ptr<audio_format> format_;
};

// FIFO for planar formats. A planar block holds one channel's samples after the other's, so
// joining whole blocks would mix the channels up; each channel therefore gets a byte queue of its
// own, and pop_front() puts the planes together again.
class audio_buffer_planar_impl : public audio_buffer::Impl {
 public:
  explicit audio_buffer_planar_impl(const audio_format* format) {
    if (format == nullptr) VELMORA_THROW(errors::invalid_pointer());
    format_ = format->clone();
    planes_ = std::make_unique<details::memory_buffer_simple[]>(static_cast<size_t>(std::max(format_->get_channels_count(), 0)));
  }

  void push_back(const audio_data* block) override {
    if (block == nullptr) return;
    const int channels = format_->get_channels_count();
    const int samples = block->get_samples_count();
    int line_size = 0;
    // An alignment of 1 means planes without padding: 2 channels of 100 four-byte samples give a
    // line_size of 400 and a total of 800. The block must have exactly that size, since line_size
    // is used below to find each plane.
    const int expected = av_samples_get_buffer_size(&line_size, channels, samples,
                                                    static_cast<AVSampleFormat>(format_->get_sample_format()), 1);
    if (expected < 0 || expected != block->get_raw_size()) VELMORA_THROW(errors::unexpected());
    const size_t plane_bytes = static_cast<size_t>(samples) * bytes_per_sample(format_->get_sample_format());
    for (int c = 0; c < channels; ++c)
      planes_[c].push(block->get_raw_data() + static_cast<size_t>(c) * line_size, plane_bytes);
    // Counted per channel, not summed over the channels, and raised only after every plane has
    // received its bytes.
    samples_ += samples;
  }

  void push_back_raw(const unsigned char* bytes, size_t size) override {
    if (bytes == nullptr || size == 0) return;
    // Wrapping the bytes in a block lets push_back() derive the sample count, check the size and
    // split the planes. Raw input must thus be laid out as whole planes too.
    audio_data_common block(format_.get(), const_cast<unsigned char*>(bytes), size, audio_data_common::Copy);
    push_back(&block);
  }

  boost::shared_ptr<audio_data> pop_front(int samples) override {
    // The request is cut to what is held before anything is allocated, so the buffer below is
    // always filled completely.
    const int m = std::min(samples_, std::max(samples, 0));
    // Nothing to deliver still gives a valid block without data, not a null pointer.
    if (m == 0) return boost::make_shared<audio_data_common>(format_.get(), nullptr, 0, audio_data_common::Borrow);
    const int channels = format_->get_channels_count();
    int line_size = 0;
    // line_size is worked out anew for m samples, as the planes of the new block sit closer
    // together or further apart than those pushed: 50 four-byte samples put the second plane at
    // byte 200.
    const int size =
        av_samples_get_buffer_size(&line_size, channels, m, static_cast<AVSampleFormat>(format_->get_sample_format()), 1);
    unsigned char* buffer = audio_data_common::alloc_buffer(static_cast<size_t>(size));
    const size_t plane_bytes = static_cast<size_t>(m) * bytes_per_sample(format_->get_sample_format());
    for (int c = 0; c < channels; ++c) planes_[c].pop(buffer + static_cast<size_t>(c) * line_size, plane_bytes);
    samples_ -= m;
    return boost::make_shared<audio_data_common>(format_.get(), buffer, static_cast<size_t>(size),
                                                 audio_data_common::Adopt);
  }

  boost::shared_ptr<audio_format> get_output_audio_format() const override { return format_; }
  int get_samples_count() const override { return samples_; }

 private:
  boost::shared_ptr<audio_format> format_;
  // Samples held per channel; every queue in planes_ holds this many.
  int samples_ = 0;
  std::unique_ptr<details::memory_buffer_simple[]> planes_;
};

// ---- resampler

void freeSwr(SwrContext* ctx) { swr_free(&ctx); }

}  // namespace

// Types other than SameFormat give an empty pointer, not an exception.
boost::shared_ptr<audio_buffer> audio_buffer::create(AudioBufferType type, const audio_format* format) {
  if (type != SameFormat) return {};
  return boost::make_shared<audio_buffer_same_format>(format);
}

// The caller becomes the owner of the returned object. The sample format alone decides between the
// one-queue and the queue-per-channel version.
audio_buffer::Impl* audio_buffer::get_buffer_impl(const audio_format* format) {
  if (format == nullptr) return nullptr;
  if (is_planar(format->get_sample_format())) return new audio_buffer_planar_impl(format);
  return new audio_buffer_same_format_impl(format);
}

namespace {
// get_buffer_impl() answers a null format with null; this turns that case into an exception before
// the base class is constructed.
audio_buffer::Impl* checked_buffer_impl(const audio_format* format) {
  if (format == nullptr) VELMORA_THROW(errors::invalid_pointer());
  return audio_buffer::get_buffer_impl(format);
}
}  // namespace

audio_buffer_same_format::audio_buffer_same_format(const audio_format* format)
    : audio_buffer(checked_buffer_impl(format)) {}

// swr_alloc_set_opts2 with channel layouts takes the place of swr_alloc_set_opts with masks.
boost::shared_ptr<SwrContext> swr_alloc_set_opts_(const audio_format* in, const audio_format* out) {
  // The converter below spaces its output planes by the input sample count. That matches the
  // layout of the finished block only when as many samples come out as went in, which a change of
  // rate breaks.
  if (is_planar(out->get_sample_format()) && out->get_sample_rate() != in->get_sample_rate())
    VELMORA_THROW(ff_swresample::error());
  AVChannelLayout in_layout = detail::make_layout(in->get_channel_layout(), in->get_channels_count());
  AVChannelLayout out_layout = detail::make_layout(out->get_channel_layout(), out->get_channels_count());
  SwrContext* raw = nullptr;
  // A null `raw` makes the call allocate a new context. The output side comes before the input
  // side in the argument list.
  const int set = swr_alloc_set_opts2(&raw, &out_layout, static_cast<AVSampleFormat>(out->get_sample_format()),
                                      out->get_sample_rate(), &in_layout,
                                      static_cast<AVSampleFormat>(in->get_sample_format()), in->get_sample_rate(), 0,
                                      nullptr);
  // Both layouts are released before the result is looked at, so the throws below leave neither
  // behind.
  av_channel_layout_uninit(&in_layout);
  av_channel_layout_uninit(&out_layout);
  // Owned from here on, so the context is freed even when swr_init() fails. swr_free() accepts a
  // pointer to null.
  boost::shared_ptr<SwrContext> ctx(raw, freeSwr);
  if (set < 0 || raw == nullptr) VELMORA_THROW(errors::bad_alloc());
  const int result = swr_init(raw);
  // FFmpeg reports errors as negative numbers; the sign is turned for errinfo_errno.
  if (result < 0)
    VELMORA_THROW(ff_swresample::error() << boost::errinfo_errno(-result) << boost::errinfo_api_function("swr_init"));
  return ctx;
}

namespace {

// Converts at push time: push_back() runs the block through swr_convert() into a scratch buffer
// and queues the result in output_, a FIFO of the target format. Reading and counting go straight
// to that FIFO.
class ff_swresample_impl : public audio_buffer::Impl {
 public:
  ff_swresample_impl(const audio_format* in, const audio_format* out) {
    if (in == nullptr || out == nullptr) VELMORA_THROW(errors::invalid_pointer());
    context_ = swr_alloc_set_opts_(in, out);
    output_ = audio_buffer::create(audio_buffer::SameFormat, out);
    in_ = in->clone();
    out_ = out->clone();
    // Output bytes per input byte. From 44100 Hz, 16 bits, stereo to 48000 Hz, 32 bits, stereo
    // this is 2 * (32 * 1.0884 / 16) / 2, about 2.18. push_back() sizes its scratch buffer with
    // it.
    ratio_ = out->get_channels_count() *
             (out->get_bits_per_sample() * (static_cast<double>(out->get_sample_rate()) / in->get_sample_rate()) /
              in->get_bits_per_sample()) /
             in->get_channels_count();
  }
  ~ff_swresample_impl() override { std::free(scratch_); }

  void push_back(const audio_data* block) override {
    // The estimated output size plus 1024 bytes of headroom: 4096 input bytes at a ratio of 2 need
    // 9216. Without a block only the headroom remains.
    const size_t capacity =
        (block ? static_cast<size_t>(static_cast<long long>(block->get_raw_size() * ratio_)) : 0) + 1024;
    // The buffer only grows and is kept between calls, so blocks of steady size allocate once.
    if (scratch_capacity_ < capacity) {
      // The result goes into a separate pointer because realloc() leaves the old block alive on
      // failure; scratch_ must still name it for the destructor to free.
      auto* grown = static_cast<unsigned char*>(std::realloc(scratch_, capacity));
      if (grown == nullptr) VELMORA_THROW(errors::bad_alloc());
      scratch_ = grown;
      scratch_capacity_ = capacity;
    }
    const int out_channels = out_->get_channels_count();
    const int out_bytes = bytes_per_sample(out_->get_sample_format());
    const int in_bytes = bytes_per_sample(in_->get_sample_format());
    // A null block passes null input and a count of 0 to swr_convert(), which makes it flush the
    // samples it still holds back. Callers push null at the end of a stream to get them.
    const int in_samples = block ? block->get_samples_count() : 0;

    std::vector<uint8_t*> out_planes(static_cast<size_t>(std::max(out_channels, 1)), nullptr);
    // libswresample wants one pointer per channel for planar data but a single one for interleaved
    // data, where only the first entry is used.
    if (is_planar(out_->get_sample_format())) {
      for (int c = 0; c < out_channels; ++c)
        out_planes[c] = scratch_ + static_cast<size_t>(c) * in_samples * out_bytes;
    } else {
      out_planes[0] = scratch_;
    }
    std::vector<const uint8_t*> in_planes(static_cast<size_t>(std::max(in_->get_channels_count(), 1)), nullptr);
    if (block != nullptr) {
      // Input planes are expected back to back without padding, so channel c starts after c full
      // planes of in_samples each.
      if (is_planar(in_->get_sample_format())) {
        for (int c = 0; c < in_->get_channels_count(); ++c)
          in_planes[c] = block->get_raw_data() + static_cast<size_t>(c) * in_samples * in_bytes;
      } else {
        in_planes[0] = block->get_raw_data();
      }
    }
    // swr_convert() counts samples per channel, not bytes: 9216 bytes for 2 channels of 4 bytes
    // make 1152. Output beyond this limit stays inside the context and comes out with a later
    // call.
    const int out_capacity = static_cast<int>(capacity / static_cast<size_t>(out_channels) / out_bytes);
    const int frames = swr_convert(context_.get(), out_planes.data(), out_capacity,
                                   block ? in_planes.data() : nullptr, in_samples);
    if (frames < 0)
      VELMORA_THROW(ff_swresample::error() << boost::errinfo_errno(-frames) << boost::errinfo_api_function("swr_convert"));
    // `frames` is what was really written, which may be less than the capacity, so the size is
    // taken from it and the unused tail never reaches the FIFO.
    scratch_size_ = audio_format::size_bytes(out_.get(), static_cast<size_t>(frames));
    // Borrow leaves scratch_ in this object's hands. The FIFO copies the bytes while pushing, so
    // the next call may overwrite them.
    audio_data_common converted(out_.get(), scratch_, scratch_size_, audio_data_common::Borrow);
    output_->push_back(&converted);
  }

  // These bytes skip the conversion and are queued as they are, so they count as data already in
  // the output format.
  void push_back_raw(const unsigned char* bytes, size_t size) override { output_->push_back_raw(bytes, size); }
  boost::shared_ptr<audio_data> pop_front(int samples) override { return output_->pop_front(samples); }
  boost::shared_ptr<audio_format> get_output_audio_format() const override { return output_->get_output_audio_format(); }
  int get_samples_count() const override { return output_->get_samples_count(); }

 private:
  boost::shared_ptr<SwrContext> context_;
  boost::shared_ptr<audio_buffer> output_;
  // Managed with realloc() and free(), not new and delete. Its content matters only during one
  // push_back() call.
  unsigned char* scratch_ = nullptr;
  size_t scratch_capacity_ = 0;
  size_t scratch_size_ = 0;
  boost::shared_ptr<audio_format> in_;
  boost::shared_ptr<audio_format> out_;
  double ratio_ = 1;
};

// Stricter than the FIFO's own check: rate, bit depth and align must agree as well, because
// equality here means that conversion is left out altogether.
bool same_format(const audio_format* a, const audio_format* b) {
  return a->get_bits_per_sample() == b->get_bits_per_sample() && a->get_channels_count() == b->get_channels_count() &&
         a->get_channel_layout() == b->get_channel_layout() && a->get_sample_align() == b->get_sample_align() &&
         a->get_sample_format() == b->get_sample_format() && a->get_sample_rate() == b->get_sample_rate();
}

}  // namespace

ff_swresample::ff_swresample(const audio_format* in, const audio_format* out)
    : audio_convert(new ff_swresample_impl(in, out)) {}

// The target comes first here, while ff_swresample takes the source first. Equal formats get a
// plain FIFO behind the same interface, so callers need not know whether anything is converted.
boost::shared_ptr<audio_convert> audio_convert_utils::create_resample_convert(const audio_format* target,
                                                                              const audio_format* source) {
  if (target == nullptr || source == nullptr) VELMORA_THROW(errors::invalid_pointer());
  if (same_format(target, source)) return boost::make_shared<audio_convert>(audio_buffer::get_buffer_impl(target));
  return boost::make_shared<ff_swresample>(source, target);
}

// Picks the nearest listed rate, the higher one on a tie. 118000 lies 10000 below 128000 and 6000
// above 112000, so it gives 112000; 120000 is 8000 from both and gives 128000. Zero and negative
// values are returned unchanged.
int get_correct_mp3_bitrate(int bit_rate) {
  static constexpr int MP3_BITRATES[] = {96000, 112000, 128000, 160000, 192000, 224000, 256000, 320000};
  if (bit_rate <= 0) return bit_rate;
  const auto* end = std::end(MP3_BITRATES);
  // The binary search finds the first rate not below the request, so the table must stay in
  // ascending order.
  const auto* it = std::lower_bound(std::begin(MP3_BITRATES), end, bit_rate);
  if (it == end) return 320000;
  // Requests up to 96000 end here, which also keeps `it - 1` below from stepping in front of the
  // table.
  if (it == std::begin(MP3_BITRATES)) return *it;
  const int upper = *it, lower = *(it - 1);
  return (upper - bit_rate) <= (bit_rate - lower) ? upper : lower;
}

// ---- amplifier

namespace {

// Works in three stages: input_ converts to interleaved float, transform() scales the samples, and
// output_ converts back to the caller's format. Every push runs all three, so pop_front() only
// reads finished data.
class audio_filter_amplify_impl : public audio_filter::Impl {
 public:
  explicit audio_filter_amplify_impl(const audio_format* format) {
    if (format == nullptr) VELMORA_THROW(errors::invalid_pointer());
    format_ = format->clone();
    // Only the sample format differs from the caller's. The rate stays the same, so converting
    // back to a planar format is not refused by swr_alloc_set_opts_().
    working_ = audio_format::create(format->get_sample_rate(), zv_sample_fmt_flt, format->get_channels_count(),
                                    format->get_channel_layout());
    input_ = audio_convert_utils::create_resample_convert(working_.get(), format_.get());
    output_ = audio_convert_utils::create_resample_convert(format_.get(), working_.get());
  }

  void push_back(const audio_data* block) override {
    input_->push_back(block);
    transform();
  }
  void push_back_raw(const unsigned char* bytes, size_t size) override {
    input_->push_back_raw(bytes, size);
    transform();
  }
  boost::shared_ptr<audio_data> pop_front(int samples) override { return output_->pop_front(samples); }
  boost::shared_ptr<audio_format> get_output_audio_format() const override { return output_->get_output_audio_format(); }
  int get_samples_count() const override { return output_->get_samples_count(); }

  // The gain is atomic: the player changes it on its own thread while the audio thread filters.
  void apply(media_settings* settings) override {
    if (settings == nullptr) return;
    // Takes effect with the next block that is pushed; samples already waiting in output_ keep the
    // gain they were made with.
    gain_.store(settings->get_param<double>("gain"));
  }

 private:
  void transform() {
    // Takes everything converted so far, so input_ is left with no whole samples between pushes.
    auto block = input_->pop_front(input_->get_samples_count());
    // Read once per block, so a change made meanwhile cannot give the samples of one block
    // different gains.
    const double gain = gain_.load();
    unsigned char* bytes = block->lock_data();
    const int channels = block->get_channels_count();
    const int samples = block->get_samples_count();
    const int align = block->get_sample_align();
    // An empty block may have no data, hence the test on `bytes` beside the count.
    for (int s = 0; s < samples && bytes != nullptr; ++s) {
      auto* frame = reinterpret_cast<float*>(bytes + static_cast<size_t>(s) * align);
      for (int c = 0; c < channels; ++c) {
        // Limits the result to the float sample range of -1 to 1: at a gain of 2, a sample of 0.7
        // becomes 1.4 and is cut to 1.0, while -0.3 becomes -0.6 and stays.
        float value = static_cast<float>(static_cast<double>(frame[c]) * gain);
        if (value > 1.0f) value = 1.0f;
        if (value < -1.0f) value = -1.0f;
        frame[c] = value;
      }
    }
    // The samples are changed in place, so the lock is given back before output_ reads the same
    // block.
    block->unlock_data();
    output_->push_back(block.get());
  }

  boost::shared_ptr<audio_convert> input_;
  boost::shared_ptr<audio_convert> output_;
  boost::shared_ptr<audio_format> format_;
  boost::shared_ptr<audio_format> working_;
  // A gain of 1 leaves the level as it is until apply() sets another.
  std::atomic<double> gain_{1.0};
};

class audio_filter_amplify : public audio_filter {
 public:
  explicit audio_filter_amplify(const audio_format* format) : audio_filter(new audio_filter_amplify_impl(format)) {}
};

}  // namespace

// A null format throws from the implementation's constructor, so no empty pointer is returned for
// it.
boost::shared_ptr<audio_filter> audio_filters_utils::create_amplify(const audio_format* format) {
  return boost::make_shared<audio_filter_amplify>(format);
}

}  // namespace media
}  // namespace velmora
