// Video decoding with its timing rules, pictures, picture descriptions and the converter.
#include "ff_internal.h"

#include <boost/make_shared.hpp>

#include <cstring>

extern "C" {
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace velmora::media {

namespace {
// Decodes packets into pictures through libavcodec and rescales or converts pictures through
// libswscale, behind the SDK's Impl-based interfaces. A packet goes through the decoder, comes out
// as an AVFrame and is deep-copied into an ff_video_data, which convert can then read plane by
// plane. Timed decoding also carries the previous position from call to call, so packets must
// arrive in stream order and reset belongs between unrelated stretches of a stream. Decoder and
// converter both keep a native context that changes while they work, and nothing here locks it.
InitializeFFMPEG initializeFFMPEG;
}

// The picture owns its Impl; each ff_video_data constructor passes a freshly allocated one, so no
// two pictures delete the same object.
video_data::~video_data() { delete impl_; }

// ---- pictures

namespace {

class ff_video_data_impl : public video_data::Impl {
 public:
  // Shares the given frame without copying pixels, so whoever else holds the frame sees and can
  // change the same planes.
  ff_video_data_impl(boost::shared_ptr<AVFrame> frame, int width, int height, zv_pixel_format_t format)
      : frame_(std::move(frame)), width_(width), height_(height), format_(format) {
    // Alignment 1 gives the tightly packed size: 1920x1080 in YUV 4:2:0 with 8 bits is 1920 * 1080
    // * 3 / 2 = 3110400 bytes. Rows in the frame may be padded, so this is not necessarily the
    // extent of the memory behind get_data.
    const int size = av_image_get_buffer_size(static_cast<AVPixelFormat>(format), width, height, 1);
    data_size_ = static_cast<size_t>(static_cast<long long>(size));
  }

  // Deep copy of another picture.
  explicit ff_video_data_impl(const video_data::Impl* source)
      : width_(source->get_width()), height_(source->get_height()), format_(source->get_pixel_format()) {
    const uint8_t* planes[AV_NUM_DATA_POINTERS];
    int lines[AV_NUM_DATA_POINTERS];
    // Reads the source only through the Impl interface, so a picture of another implementation can
    // be copied too.
    for (size_t i = 0; i < AV_NUM_DATA_POINTERS; ++i) {
      planes[i] = source->get_plane(i);
      lines[i] = source->get_line_size(i);
    }
    frame_ = zv_create_picture(format_, width_, height_);
    // Takes separate line sizes for source and target, so the copy is right even when the two pad
    // their rows differently.
    av_image_copy(frame_->data, frame_->linesize, planes, lines, static_cast<AVPixelFormat>(format_), width_, height_);
    const int size = av_image_get_buffer_size(static_cast<AVPixelFormat>(format_), width_, height_, 1);
    data_size_ = static_cast<size_t>(static_cast<long long>(size));
  }

  int get_width() const override { return width_; }
  int get_height() const override { return height_; }
  zv_pixel_format_t get_pixel_format() const override { return format_; }
  unsigned char* get_data() const override { return frame_->data[0]; }
  size_t get_data_size() const override { return data_size_; }
  // A fixed upper bound, not the number of planes the format uses: a packed RGB picture also
  // reports 4. Callers tell used planes by a non-null get_plane.
  size_t get_planes_count() const override { return 4; }
  unsigned char* get_plane(size_t i) const override { return i < AV_NUM_DATA_POINTERS ? frame_->data[i] : nullptr; }
  int get_line_size(size_t i) const override { return i < AV_NUM_DATA_POINTERS ? frame_->linesize[i] : 0; }

 private:
  boost::shared_ptr<AVFrame> frame_;
  int width_, height_;
  zv_pixel_format_t format_;
  size_t data_size_ = 0;
};

}  // namespace

ff_video_data::ff_video_data(boost::shared_ptr<AVFrame> frame, int width, int height, zv_pixel_format_t format)
    : video_data(new ff_video_data_impl(std::move(frame), width, height, format)) {}
ff_video_data::ff_video_data(const video_data* source) : video_data(new ff_video_data_impl(source->impl())) {}
ff_video_data::ff_video_data(const video_data::Impl* source) : video_data(new ff_video_data_impl(source)) {}

// Passing this as an Impl pointer picks the deep-copying constructor. The result is an
// ff_video_data with its own planes, whatever implementation the source has.
boost::shared_ptr<video_data> video_data::Impl::duplicate() const { return boost::make_shared<ff_video_data>(this); }

// ---- picture descriptions

boost::shared_ptr<video_format> video_format::create(int width, int height, zv_pixel_format_t format) {
  // An aspect ratio of 1:1 means square pixels.
  return create(width, height, format, zv_rational_t{1, 1});
}
boost::shared_ptr<video_format> video_format::create(int width, int height, zv_pixel_format_t format,
                                                     zv_rational_t aspect) {
  // Record is filled by position, so a change to the order of its fields must be followed here.
  return boost::make_shared<video_format>(new Record{width, height, format, aspect});
}
boost::shared_ptr<video_format> video_format::duplicate() const {
  // Goes through create to get a Record of its own; a field added to Record has to be passed along
  // here or the duplicate loses it.
  return create(record_->width, record_->height, record_->pix_fmt, record_->pix_aspect_ratio);
}

// ---- decoder

namespace {

class video_decoder_additional_info_impl : public video_decoder_additional_info::Impl {
 public:
  video_decoder_additional_info_impl(std::string name, std::string long_name)
      : name_(std::move(name)), long_name_(std::move(long_name)) {}
  std::string get_codec_name() const override { return name_; }
  std::string get_codec_long_name() const override { return long_name_; }

 private:
  std::string name_, long_name_;
};

// Drives one libavcodec context with its send and receive calls and derives position and duration
// for each timed picture.
class ff_video_decoder_impl : public video_decoder::Impl {
 public:
  explicit ff_video_decoder_impl(const video_decoder_info* info) {
    // The context gets its owner only after a successful open; until then a failure frees it here.
    auto context = zv_create_codec_context();
    AVCodecContext* ctx = context.get();
    ctx->codec_id = static_cast<AVCodecID>(info->get_codec_id());
    ctx->codec_tag = info->get_codec_tag();
    ctx->codec_type = static_cast<AVMediaType>(info->get_codec_type());
    if (info->get_extradata_size() > 0 && info->get_extradata() != nullptr) {
      // The padding is required by libavcodec, whose bit readers may run past the end of the data.
      // extradata_size below leaves it out.
      ff_alloc_and_copy(&ctx->extradata, info->get_extradata(), static_cast<size_t>(info->get_extradata_size()),
                        AV_INPUT_BUFFER_PADDING_SIZE);
      ctx->extradata_size = info->get_extradata_size();
    }
    unsigned char* matrix = nullptr;
    // A quantisation matrix has 64 coefficients of two bytes each, hence 128 bytes.
    ff_alloc_and_copy(&matrix, reinterpret_cast<const unsigned char*>(info->get_inter_matrix()), 128, 0);
    ctx->inter_matrix = reinterpret_cast<uint16_t*>(matrix);
    matrix = nullptr;
    ff_alloc_and_copy(&matrix, reinterpret_cast<const unsigned char*>(info->get_intra_matrix()), 128, 0);
    ctx->intra_matrix = reinterpret_cast<uint16_t*>(matrix);
    ctx->width = info->get_width();
    ctx->height = info->get_height();
    ctx->profile = info->get_profile();
    ctx->level = info->get_level();
    ctx->bit_rate = info->get_bit_rate();
    ctx->time_base = detail::to_av(info->get_time_base());
    ctx->pkt_timebase = ctx->time_base;  // the packets' time base, for trimming and timestamps
    ctx->pix_fmt = static_cast<AVPixelFormat>(info->get_pix_fmt());
    ctx->refs = info->get_reference_frames();
    ctx->sample_aspect_ratio = detail::to_av(info->get_sample_aspect_ratio());
    ctx->has_b_frames = info->has_b_frames() ? 1 : 0;
    ctx->ticks_per_frame = info->get_ticks_per_frame();

    // The fields above must be set before the open, because the codec reads them while it
    // initialises.
    zv_open_ff_decoder(ctx, ctx->codec_id);
    // Read after the open, when the context knows its codec; a missing name becomes an empty
    // string.
    additional_ = boost::make_shared<video_decoder_additional_info>(new video_decoder_additional_info_impl(
        ctx->codec && ctx->codec->name ? ctx->codec->name : "",
        ctx->codec && ctx->codec->long_name ? ctx->codec->long_name : ""));
    context_ = std::move(context);
  }

  // For use after a seek. Besides dropping the pictures libavcodec still holds, it forgets the
  // last position; otherwise the first picture after the jump could get the length of the jump as
  // its duration.
  void reset() override {
    seen_position_ = false;
    last_position_ = 0;
    last_duration_ = 0;
    avcodec_flush_buffers(context_.get());
  }

  // Leaves the timing state alone: after a mix of both calls, decode_timed measures from the last
  // timed picture, not from the last decoded one.
  boost::shared_ptr<video_data> decode(boost::shared_ptr<media_packet> packet) override {
    auto frame = decodeFrame(packet);
    if (!frame) return {};
    return wrap(frame);
  }

  // Computes in seconds and returns milliseconds. With a time base of 1/90000, a timestamp of
  // 180000 is position 2.0 s, returned as 2000. An empty result means that this packet yielded no
  // picture, which is no error.
  boost::shared_ptr<media_data_timed<video_data>> decode_timed(boost::shared_ptr<media_packet> packet) override {
    auto frame = decodeFrame(packet);
    if (!frame) return {};

    long long ts = packet->get_dts();
    if (ts == AV_NOPTS_VALUE) ts = frame->pts;  // the pts of the packet the picture came from
    if (ts == AV_NOPTS_VALUE) ts = 0;
    const zv_rational_t rate = packet->get_frame_rate();
    // Without a frame rate there is no default duration (rather than a division by zero).
    double default_duration = rate.num != 0 ? 1.0 / rate.to_double() : 0.0;
    const zv_rational_t time_base = packet->get_time_base();
    const double position = time_base.to_double() * static_cast<double>(ts);
    // From the second picture on, the distance to the previous one replaces the frame rate's
    // value: positions 1.96 and 2.0 give 0.04 s. It counts only if the packet has no duration of
    // its own.
    if (seen_position_) default_duration = position - last_position_;
    last_position_ = position;
    seen_position_ = true;
    double duration = packet->get_duration() > 0 ? packet->get_duration() * time_base.to_double() : default_duration;
    // repeat_pict counts extra half durations: 40 ms with a value of 1 becomes 60 ms.
    duration += 0.5 * duration * frame->repeat_pict;
    last_duration_ = duration;

    auto picture = wrap(frame);
    if (!picture) return {};
    auto timed = boost::make_shared<media_data_timed<video_data>>();
    timed->data = picture;
    timed->duration = duration * 1000;
    timed->position = position * 1000;
    return timed;
  }

  boost::shared_ptr<video_decoder_info> get_decoder_info() const override {
    return boost::make_shared<ff_video_decoder_info>(context_.get());
  }
  boost::shared_ptr<video_decoder_additional_info> get_additional_info() const override { return additional_; }

 private:
  // At most one picture per packet. A decoder that holds a finished picture when the packet
  // arrives hands it out first; the packet is then sent again.
  boost::shared_ptr<AVFrame> decodeFrame(const boost::shared_ptr<media_packet>& packet) {
    auto frame = zv_create_decoded_frame();
    auto av_packet = detail::av_packet_over(*packet, *packet);
    int result = avcodec_send_packet(context_.get(), av_packet.get());
    // The decoder takes no input until a picture is fetched. The one returned here therefore stems
    // from earlier input, and this packet's own picture comes out of a later call.
    if (result == AVERROR(EAGAIN)) {
      result = avcodec_receive_frame(context_.get(), frame.get());
      if (result < 0) throwDecodeError(result);
      avcodec_send_packet(context_.get(), av_packet.get());
      return frame;
    }
    // End of file from the send means the decoder is already draining; the receive below can still
    // hand out the pictures left in it.
    if (result < 0 && result != AVERROR_EOF) throwDecodeError(result);
    result = avcodec_receive_frame(context_.get(), frame.get());
    // Either more input is needed, as with reordered frames, or the drain is complete. Both give
    // an empty pointer.
    if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return {};
    if (result < 0) throwDecodeError(result);
    return frame;
  }

  // Error codes are negative in FFmpeg while errinfo_errno expects a positive one, so
  // AVERROR(EINVAL), -22 on Linux, is reported as 22. The function name is a fixed label,
  // whichever of the calls failed.
  [[noreturn]] static void throwDecodeError(int result) {
    VELMORA_THROW(decoder::decode_error() << boost::errinfo_errno(-result)
                                          << boost::errinfo_api_function("avcodec_decode_video"));
  }

  // The temporary shares the decoder's frame and duplicate copies it, so the caller's picture does
  // not tie up the decoder's buffers. Size and format come from the frame, since they can change
  // in mid-stream.
  boost::shared_ptr<video_data> wrap(const boost::shared_ptr<AVFrame>& frame) const {
    if (frame->data[0] == nullptr) return {};
    ff_video_data decoded(frame, frame->width, frame->height, frame->format);
    return decoded.duplicate();
  }

  boost::shared_ptr<AVCodecContext> context_;
  boost::shared_ptr<video_decoder_additional_info> additional_;
  bool seen_position_ = false;
  // In seconds, and meaningful only while seen_position_ is true.
  double last_position_ = 0;
  double last_duration_ = 0;
};

class ff_video_decoder : public video_decoder {
 public:
  explicit ff_video_decoder(const video_decoder_info* info) : video_decoder(new ff_video_decoder_impl(info)) {}
};

}  // namespace

boost::shared_ptr<video_decoder> video_decoder_creator::create(video_decoder_info* info) {
  return create(info, nullptr);
}
// Callers must handle two kinds of refusal: a null info throws, while a nonzero codec base returns
// an empty pointer. The settings are ignored.
boost::shared_ptr<video_decoder> video_decoder_creator::create(video_decoder_info* info, const additional_settings*) {
  if (info == nullptr) VELMORA_THROW(errors::invalid_pointer());
  if (info->get_codec_base() != 0) return {};
  return boost::make_shared<ff_video_decoder>(info);
}

// ---- converter

namespace {

class swscale_picture_convert_impl : public picture_convert::Impl {
 public:
  swscale_picture_convert_impl(int source_width, int source_height, zv_pixel_format_t source_format, int target_width,
                               int target_height, zv_pixel_format_t target_format, int flags)
      : target_width_(target_width), target_height_(target_height), target_format_(target_format),
        source_width_(source_width), source_height_(source_height), source_format_(source_format), flags_(flags) {
    context_ = sws_getContext(source_width, source_height, static_cast<AVPixelFormat>(source_format), target_width,
                              target_height, static_cast<AVPixelFormat>(target_format), flags, nullptr, nullptr, nullptr);
    if (context_ == nullptr)
      VELMORA_THROW(picture_convert::error() << boost::errinfo_api_function("sws_getContext"));
    // The destructor does not run for an object whose constructor throws, so the context has to be
    // freed here.
    try {
      output_ = zv_create_picture(target_format, target_width, target_height);
    } catch (...) {
      sws_freeContext(context_);
      throw;
    }
  }
  // context_ is null after a failed rebuild in convert; sws_freeContext accepts that.
  ~swscale_picture_convert_impl() override { sws_freeContext(context_); }

  boost::shared_ptr<video_data> convert(boost::shared_ptr<video_data> picture) override {
    // Once a rebuild has failed there is no context left, and each later call ends here.
    if (context_ == nullptr || !picture) VELMORA_THROW(errors::unexpected());
    // A picture of another size or format than the context was made for gets a context of its
    // own: scaling it with the old size would read outside its planes.
    const int width = picture->get_width(), height = picture->get_height();
    const zv_pixel_format_t format = picture->get_pixel_format();
    if (width != source_width_ || height != source_height_ || format != source_format_) {
      // Frees the old context when the parameters differ, even if making the new one fails. That
      // is why context_ is cleared on failure: keeping the old pointer would free it twice.
      SwsContext* cached = sws_getCachedContext(context_, width, height, static_cast<AVPixelFormat>(format),
                                                target_width_, target_height_,
                                                static_cast<AVPixelFormat>(target_format_), flags_, nullptr, nullptr,
                                                nullptr);
      if (cached == nullptr) {
        context_ = nullptr;
        VELMORA_THROW(picture_convert::error() << boost::errinfo_api_function("sws_getContext"));
      }
      context_ = cached;
      // Updated only after success, so these fields describe the current context. After a change
      // from 1920x1080 to 1280x720, further 1280x720 pictures skip the rebuild.
      source_width_ = width;
      source_height_ = height;
      source_format_ = format;
    }
    const uint8_t* planes[4];
    int lines[4];
    for (size_t i = 0; i < 4; ++i) {
      planes[i] = picture->get_plane(i);
      lines[i] = picture->get_line_size(i);
    }
    // Scales the whole picture as one slice starting at row 0; source_height_ equals the picture's
    // height by now.
    sws_scale(context_, planes, lines, 0, source_height_, output_->data, output_->linesize);
    // No pixels are copied: every result shares output_, and the next convert overwrites it. A
    // caller that keeps a picture longer must duplicate it first.
    return boost::make_shared<ff_video_data>(output_, target_width_, target_height_, target_format_);
  }

 private:
  int target_width_, target_height_;
  zv_pixel_format_t target_format_;
  // What context_ is made for at present, which need not be what the constructor was given.
  int source_width_, source_height_;
  zv_pixel_format_t source_format_;
  int flags_;
  SwsContext* context_ = nullptr;
  boost::shared_ptr<AVFrame> output_;
};

class swscale_picture_convert : public picture_convert {
 public:
  swscale_picture_convert(int sw, int sh, zv_pixel_format_t sf, int tw, int th, zv_pixel_format_t tf, int flags)
      : picture_convert(new swscale_picture_convert_impl(sw, sh, sf, tw, th, tf, flags)) {}
};

}  // namespace

boost::shared_ptr<picture_convert> picture_convert_creator::create(int source_width, int source_height,
                                                                   zv_pixel_format_t source_format, int target_width,
                                                                   int target_height, zv_pixel_format_t target_format,
                                                                   int flags) {
  // The flags reach swscale unchanged and are used again for each rebuild. A combination swscale
  // cannot handle throws picture_convert::error from here.
  return boost::make_shared<swscale_picture_convert>(source_width, source_height, source_format, target_width,
                                                     target_height, target_format, flags);
}

}  // namespace velmora::media
