// The audio decoder over libavcodec's send/receive calls.
#include "ff_internal.h"

#include "velmora/core/Log2.h"
#include "velmora/ffmpeg/audio_buffer.h"

#include <boost/make_shared.hpp>

#include <cstdlib>
#include <cstring>

extern "C" {
#include <libavutil/samplefmt.h>
}

namespace velmora::media {

namespace {

// Turns compressed audio packets into blocks of samples through libavcodec, in the format the
// stream announced. The constructor opens a codec context from the stream's parameters; decode
// then sends one packet, gathers the frames that come out in a shared sample buffer and returns
// all that the buffer holds. decode_timed wraps decode and adds a running position in
// milliseconds. The context, the reused frame, the buffer and the position belong to one decoder
// and have no lock, so calls on the same decoder must not overlap.
InitializeFFMPEG initializeFFMPEG;

class audio_decoder_additional_info_impl : public audio_decoder_additional_info::Impl {
 public:
  audio_decoder_additional_info_impl(std::string name, std::string long_name)
      : name_(std::move(name)), long_name_(std::move(long_name)) {}
  std::string get_codec_name() const override { return name_; }
  std::string get_codec_long_name() const override { return long_name_; }

 private:
  std::string name_, long_name_;
};

class ff_audio_decoder_impl : public audio_decoder::Impl {
 public:
  // If a step throws, the members built so far clean up after themselves; the destructor does not
  // run then, which is fine for scratch_ because it is still null.
  explicit ff_audio_decoder_impl(const audio_decoder_info* info) {
    if (info == nullptr) VELMORA_THROW(errors::invalid_pointer());
    // The context gets its owner only after a successful open; until then a failure frees it here.
    auto context = zv_create_codec_context();
    AVCodecContext* ctx = context.get();
    ctx->codec_id = static_cast<AVCodecID>(info->get_codec_id());
    ctx->codec_tag = info->get_codec_tag();
    ctx->codec_type = static_cast<AVMediaType>(info->get_codec_type());
    if (info->get_extradata_size() > 0 && info->get_extradata() != nullptr) {
      // libavcodec requires spare bytes after the extradata because its bit readers may run past
      // the end.
      ff_alloc_and_copy(&ctx->extradata, info->get_extradata(), static_cast<size_t>(info->get_extradata_size()),
                        AV_INPUT_BUFFER_PADDING_SIZE);
      ctx->extradata_size = info->get_extradata_size();
    }
    ctx->profile = info->get_profile();
    ctx->level = info->get_level();
    ctx->bit_rate = info->get_bit_rate();
    ctx->time_base = detail::to_av(info->get_time_base());
    ctx->pkt_timebase = ctx->time_base;  // the packets' time base, for trimming and timestamps
    ctx->sample_rate = info->get_sample_rate();
    // Whatever the old layout holds must be released before the plain struct assignment below
    // overwrites it. make_layout uses the mask when its bit count matches the channel count: mask
    // 3 fits 2 channels, but with 6 channels the default layout for 6 is taken.
    av_channel_layout_uninit(&ctx->ch_layout);
    ctx->ch_layout = detail::make_layout(info->get_channel_layout(), info->get_channels_count());
    ctx->sample_fmt = static_cast<AVSampleFormat>(info->get_sample_format());
    ctx->block_align = info->get_sample_align();
    ctx->bits_per_coded_sample = info->get_bits_per_coded_sample();
    ctx->bits_per_raw_sample = info->get_bits_per_raw_sample();

    // Opening comes after the fields above because the codec reads them while it initialises, and
    // before the names below because they are read from the codec of the opened context.
    zv_open_ff_decoder(ctx, ctx->codec_id);
    additional_ = boost::make_shared<audio_decoder_additional_info>(new audio_decoder_additional_info_impl(
        ctx->codec && ctx->codec->name ? ctx->codec->name : "",
        ctx->codec && ctx->codec->long_name ? ctx->codec->long_name : ""));
    // Built from the stream's parameters, not from the opened context. append compares each frame
    // with this format, so it decides which frames are kept.
    format_ = audio_format::create(info->get_sample_rate(), info->get_sample_format(), info->get_channels_count(),
                                   info->get_channel_layout());
    buffer_ = audio_buffer::create(audio_buffer::SameFormat, format_.get());
    frame_.reset(av_frame_alloc(), [](AVFrame* f) { av_frame_free(&f); });
    if (!frame_) VELMORA_THROW(errors::bad_alloc());
    context_ = std::move(context);
  }
  ~ff_audio_decoder_impl() override { std::free(scratch_); }

  void reset() override {
    Log2::write_impl(log::info, "[ff_audio_decoder_impl::reset]");
    // Clears the codec's internal state, while position_ stays as it is until a packet with a
    // timestamp arrives.
    avcodec_flush_buffers(context_.get());
  }
  void restart() override { reset(); }

  boost::shared_ptr<audio_data> decode(boost::shared_ptr<media_packet> packet) override {
    auto copy = packet->duplicate();
    // An empty packet is not sent: libavcodec would take it as the end of the stream and refuse
    // further packets until a flush.
    if (copy->get_data() != nullptr && copy->get_size() > 0) {
      // The FFmpeg packet points into the bytes of copy, so copy has to outlive it; the original
      // packet supplies the side data.
      auto p = detail::av_packet_over(*copy, *packet);
      // A packet the decoder refuses ends this packet's decoding; what it gave so far is kept.
      for (;;) {
        const int sent = avcodec_send_packet(context_.get(), p.get());
        // The codec's output is full and it has not taken the packet. Its frames are collected
        // first, then the same packet is sent again.
        if (sent == AVERROR(EAGAIN)) {
          if (!receiveFrames()) break;
          continue;
        }
        if (sent >= 0) receiveFrames();
        break;
      }
    }
    // Taking everything leaves the buffer empty for the next packet. A codec with delay may give
    // no samples for a packet and more for a later one.
    return buffer_->pop_front(buffer_->get_samples_count());
  }

  boost::shared_ptr<media_data_timed<audio_data>> decode_timed(boost::shared_ptr<media_packet> packet) override {
    // Timestamps become milliseconds: 44100 in units of 1/44100 gives 1000. A packet without one
    // continues from where the previous block ended, so after 1024 samples at 44100 Hz it starts
    // at about 1023.2.
    if (packet->get_pts() != AV_NOPTS_VALUE)
      position_ = static_cast<double>(packet->get_pts()) * (static_cast<double>(context_->time_base.num) /
                                                             context_->time_base.den) * 1000;
    auto block = decode(packet);
    auto timed = boost::make_shared<media_data_timed<audio_data>>();
    timed->data = block;
    timed->position = position_;
    if (context_->sample_rate != 0 && block) {
      timed->duration = block->get_samples_count() * 1000.0 / context_->sample_rate;
      position_ += timed->duration;
    }
    return timed;
  }

  boost::shared_ptr<audio_decoder_info> get_decoder_info() const override {
    return boost::make_shared<ff_audio_decoder_info>(context_.get());
  }
  boost::shared_ptr<audio_decoder_additional_info> get_additional_info() const override { return additional_; }

 private:
  // Appends every frame the decoder has ready; false when an error (not "need more input") ended it.
  bool receiveFrames() {
    for (;;) {
      const int result = avcodec_receive_frame(context_.get(), frame_.get());
      // Both codes mean that no frame is left for now, which is the normal end of a drain.
      if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return true;
      if (result < 0) return false;
      append(frame_.get());
      av_frame_unref(frame_.get());
    }
  }

  void append(const AVFrame* frame) {
    if (frame->linesize[0] <= 0 || frame->nb_samples <= 0) return;
    const int channels = frame->ch_layout.nb_channels;
    // A frame in another format than the stream announced would corrupt the block: it is dropped.
    if (frame->format != format_->get_sample_format() || channels != format_->get_channels_count()) {
      Log2::write_impl(log::warning, "ff_audio_decoder: dropped a frame whose sample format or channel count changed");
      return;
    }
    const auto format = static_cast<AVSampleFormat>(frame->format);
    int line_size = 0;
    // Alignment 1 gives sizes without padding, which the frame's own linesize may include. For
    // 1024 stereo FLTP samples line_size is 4096 and size 8192.
    const int size = av_samples_get_buffer_size(&line_size, channels, frame->nb_samples, format, 1);
    if (size <= 0) return;
    if (!is_planar(frame->format)) {
      buffer_->push_back_raw(frame->data[0], static_cast<size_t>(size));
      return;
    }
    if (scratch_capacity_ < static_cast<size_t>(size)) {
      auto* grown = static_cast<unsigned char*>(std::realloc(scratch_, static_cast<size_t>(size)));
      // A failed realloc leaves the old block valid and still held by scratch_, so the destructor
      // frees it.
      if (grown == nullptr) VELMORA_THROW(errors::bad_alloc());
      scratch_ = grown;
      scratch_capacity_ = static_cast<size_t>(size);
    }
    // Planes are laid end to end, channel 0 first. extended_data is used because data has room for
    // just eight plane pointers.
    for (int c = 0; c < channels; ++c)
      std::memcpy(scratch_ + static_cast<size_t>(c) * line_size, frame->extended_data[c], static_cast<size_t>(line_size));
    scratch_size_ = static_cast<size_t>(size);
    buffer_->push_back_raw(scratch_, scratch_size_);
  }

  boost::shared_ptr<AVCodecContext> context_;
  boost::shared_ptr<audio_format> format_;
  boost::shared_ptr<audio_buffer> buffer_;
  double position_ = 0;
  unsigned char* scratch_ = nullptr;
  size_t scratch_capacity_ = 0;
  size_t scratch_size_ = 0;
  boost::shared_ptr<audio_decoder_additional_info> additional_;
  boost::shared_ptr<AVFrame> frame_;
};

class ff_audio_decoder : public audio_decoder {
 public:
  explicit ff_audio_decoder(const audio_decoder_info* info) : audio_decoder(new ff_audio_decoder_impl(info)) {}
};

}  // namespace

boost::shared_ptr<audio_decoder> audio_decoder::create(const audio_decoder_info* info) {
  if (info == nullptr) VELMORA_THROW(errors::invalid_pointer());
  // The empty pointer tells the caller that this decoder does not handle the codec; setUpAudio in
  // the playable source tests for it.
  if (info->get_codec_base() != 0) return {};
  return boost::make_shared<ff_audio_decoder>(info);
}

}  // namespace velmora::media
