// Sample formats, audio formats with their settings-bag form, and blocks of samples.
#include "velmora/ffmpeg/audio_decoder.h"
#include "velmora/ffmpeg/audio_format.h"

#include <boost/lexical_cast.hpp>
#include <boost/make_shared.hpp>

#include <cstring>

namespace velmora::media {

namespace {
// Names and measures sample formats, builds audio formats from several sources, and manages the
// memory behind blocks of samples. Formats pass through a settings bag as text: serialize writes
// the keys that the matching create reads back, using the name table for the sample format. A
// block keeps its format and its bytes in one implementation object, and either can be set first,
// since both setters end in recount. That object also records whether it owns the bytes, which
// decides what release frees.
constexpr const char* kNames[] = {"U8", "S16", "S32", "FLT", "DBL", "U8P", "S16P", "S32P", "FLTP", "DBLP"};
// Runs parallel to kNames, with the format's number as the index into both. A new format needs an
// entry in each table and a wider 0 to 9 check in the functions below.
constexpr int kBits[] = {8, 16, 32, 32, 64, 8, 16, 32, 32, 64};
}  // namespace

int bits_per_sample(zv_sample_format_t format) { return format >= 0 && format <= 9 ? kBits[format] : -1; }

zv_sample_format_t audio_sample_format(const char* name) {
  if (name == nullptr) return zv_sample_fmt_none;
  // The match is exact and case-sensitive, so "S16" gives 1 while "s16" gives the none value.
  for (int i = 0; i <= 9; ++i)
    if (std::strcmp(name, kNames[i]) == 0) return i;
  return zv_sample_fmt_none;
}

zv_sample_format_t audio_sample_format(const std::string& name) { return audio_sample_format(name.c_str()); }

std::string audio_sample_format(zv_sample_format_t format) { return format >= 0 && format <= 9 ? kNames[format] : ""; }

// ---- formats

boost::shared_ptr<audio_format> audio_format::create(int sample_rate, zv_sample_format_t format, int channels) {
  return create(sample_rate, format, channels, 0);
}

boost::shared_ptr<audio_format> audio_format::create(int sample_rate, zv_sample_format_t format, int channels,
                                                     long long channel_layout) {
  auto* impl = new Impl;
  impl->sample_rate = sample_rate;
  impl->sample_format = format;
  impl->channels = channels;
  impl->channel_layout = channel_layout;
  return boost::make_shared<audio_format>(impl);
}

boost::shared_ptr<audio_format> audio_format::create(const audio_format* other) {
  if (other == nullptr) VELMORA_THROW(errors::invalid_pointer());
  return create(other->get_sample_rate(), other->get_sample_format(), other->get_channels_count(),
                other->get_channel_layout());
}

boost::shared_ptr<audio_format> audio_format::create(const audio_decoder_info* info) {
  if (info == nullptr) VELMORA_THROW(errors::invalid_pointer());
  return create(info->get_sample_rate(), info->get_sample_format(), info->get_channels_count(),
                info->get_channel_layout());
}

boost::shared_ptr<audio_format> audio_format::create(boost::shared_ptr<media_settings> settings) {
  const auto bag = media_settings::create(settings);
  const int rate = bag->get_param<int>(optSampleRate);
  const zv_sample_format_t format = audio_sample_format(bag->get_param(optSampleFormat));
  const int channels = bag->get_param<int>(optChannelsCount);
  // The layout may be absent and then becomes 0; the other three settings are read without a
  // default.
  const auto layout = bag->get_param_or<unsigned long long>(optChannelLayout, 0);
  return create(rate, format, channels, static_cast<long long>(layout));
}

boost::shared_ptr<media_settings> audio_format::serialize(const audio_format* format) {
  auto bag = media_settings::create();
  // A null format gives an empty bag rather than an exception, unlike the create overloads that
  // take a pointer.
  if (format == nullptr) return bag;
  bag->set_param(optSampleRate, std::to_string(format->get_sample_rate()));
  bag->set_param(optSampleFormat, audio_sample_format(format->get_sample_format()));
  bag->set_param(optChannelsCount, std::to_string(format->get_channels_count()));
  bag->set_param(optChannelLayout, std::to_string(format->get_channel_layout()));
  return bag;
}

size_t audio_format::size_bytes(const audio_format* format, size_t samples) {
  const int bits = format->get_bits_per_sample();
  // An unknown format has -1 bits, which would turn into a huge size once cast to size_t. For a
  // known one, 1024 samples of 16 bits in 2 channels give 4096 bytes.
  if (bits <= 0) return 0;
  return samples * static_cast<size_t>(bits) / 8 * static_cast<size_t>(format->get_channels_count());
}

// ---- blocks

audio_data::~audio_data() { delete impl_; }

// Assumes interleaved samples. In 16-bit stereo with a sample align of 4, channel 1 of sample 10
// lies at byte 4 * 10 + 2 * 1 = 42. The casts keep the product from overflowing int in long
// blocks, and neither index is checked.
const unsigned char* audio_data::Impl::get_data_at(int channel, int sample) const {
  return get_raw_data() + static_cast<ptrdiff_t>(get_sample_align()) * sample +
         static_cast<ptrdiff_t>(get_bits_per_sample() / 8) * channel;
}

audio_data_common_impl::~audio_data_common_impl() { release(); }

// Borrowed memory is merely forgotten. The sizes are not reset here, so callers that go on using
// the object set a new buffer straight afterwards.
void audio_data_common_impl::release() {
  if (owns_) delete[] buffer_;
  buffer_ = nullptr;
  owns_ = false;
}

void audio_data_common_impl::set_buffer(unsigned char* buffer, size_t size, audio_data_common::OwnBuffer mode) {
  switch (mode) {
    case audio_data_common::Copy: {
      // The copy is finished before the old buffer is released, so the source may lie inside that
      // old buffer.
      auto* copy = audio_data_common::alloc_buffer(size);
      if (buffer != nullptr && size != 0) std::memcpy(copy, buffer, size);
      release();
      buffer_ = copy;
      owns_ = true;
      capacity_ = raw_size_ = size;
      break;
    }
    case audio_data_common::Borrow:
    case audio_data_common::Adopt:
      // When the same pointer is handed in again it must not be freed, since it stays in use. An
      // adopted buffer has to come from new[], because release uses delete[].
      if (buffer != buffer_) release();
      buffer_ = buffer;
      owns_ = mode == audio_data_common::Adopt;
      capacity_ = raw_size_ = size;
      break;
    default:
      // Any other mode keeps the current buffer and counts its whole capacity as filled.
      raw_size_ = capacity_;
      break;
  }
  recount();
}

void audio_data_common_impl::set_properties(int sample_rate, int channels, zv_sample_format_t format, int frame_size,
                                            long long channel_layout) {
  sample_rate_ = sample_rate;
  channels_ = channels;
  sample_format_ = format;
  bits_per_sample_ = bits_per_sample(format);
  frame_size_ = frame_size;
  channel_layout_ = channel_layout;
  recount();
}

void audio_data_common_impl::resize(size_t n) {
  if (capacity_ < n) {
    auto* bigger = audio_data_common::alloc_buffer(n);
    // The bytes in use move to the new block before release can free the old one. raw_size_ stays
    // the same, so the added room does not count as data yet.
    if (buffer_ != nullptr && raw_size_ != 0) std::memcpy(bigger, buffer_, raw_size_);
    release();
    buffer_ = bigger;
    owns_ = true;  // the new buffer is ours whatever the old one was
  }
  capacity_ = n;
}

// The same pointer is kept twice: the base class deletes it, and impl_ here is just a typed view
// of it.
audio_data_common::audio_data_common(audio_data_common_impl* impl) : audio_data(impl), impl_(impl) {}

audio_data_common::audio_data_common(const audio_format* format, unsigned char* buffer, size_t size, OwnBuffer mode)
    : audio_data_common(new audio_data_common_impl) {
  // The delegated constructor has already finished at this point, so a throw runs the destructor
  // and the implementation object is freed.
  if (format == nullptr) VELMORA_THROW(errors::invalid_pointer());
  impl_->set_properties(format->get_sample_rate(), format->get_channels_count(), format->get_sample_format(),
                        format->get_sample_align(), format->get_channel_layout());
  // With any other mode the block has a format but no buffer.
  if (mode == Borrow || mode == Adopt || mode == Copy) impl_->set_buffer(buffer, size, mode);
}

audio_data_common::audio_data_common(const audio_decoder_info* info) : audio_data_common(new audio_data_common_impl) {
  if (info == nullptr) VELMORA_THROW(errors::invalid_pointer());
  impl_->set_properties(info->get_sample_rate(), info->get_channels_count(), info->get_sample_format(),
                        info->get_sample_align(), info->get_channel_layout());
}

audio_data_common::audio_data_common() : audio_data_common(new audio_data_common_impl) {}

}  // namespace velmora::media
