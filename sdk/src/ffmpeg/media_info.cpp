// Decoder, stream and file information captured from FFmpeg's objects.
#include "ff_internal.h"

#include "velmora/core/utf.h"

#include <boost/make_shared.hpp>

#include <cmath>
#include <vector>

namespace velmora::media {

// Copies what FFmpeg's codec contexts and streams say into objects that stay readable after those
// are gone. A public info object holds an implementation pointer and deletes it, and the
// constructors here choose which implementation goes in. A stream snapshot fills a temporary codec
// context from the stream's parameters, and create_ff_decoder_info then picks the audio, video or
// general capture by codec type. File information is the exception: it reads through a borrowed
// container pointer at each call, so the container has to outlive its use.
decoder_info::~decoder_info() {
  delete impl_;
  impl_ = nullptr;
}
file_info_general::~file_info_general() { delete impl_; }
stream_info::~stream_info() { delete impl_; }

std::wstring file_info_general::get_file_name() const { return utf8_to_utf16(impl_->get_file_name()); }

namespace {

// FFmpeg's bitstream readers may run past the end of extradata, so a copy handed back to a decoder
// needs this many zero bytes behind it.
constexpr size_t kExtradataPadding = AV_INPUT_BUFFER_PADDING_SIZE;
// A quantiser matrix has 8 x 8 = 64 entries of two bytes each, which makes 128 bytes.
constexpr size_t kMatrixBytes = 64 * sizeof(uint16_t);

// The codec values every kind of decoder information captures, over the interface `Base`.
template <typename Base>
class captured_codec_info : public Base {
 public:
  // Takes everything by value or deep copy and does not keep ctx, so the context may be freed as
  // soon as the constructor returns. ctx must not be null, because it is read without a check.
  explicit captured_codec_info(const AVCodecContext* ctx) {
    // Pointer and size are set together or not at all: without extradata the getters report null
    // and 0.
    if (ctx->extradata_size > 0 && ctx->extradata != nullptr) {
      ff_alloc_and_copy(&extradata_, ctx->extradata, static_cast<size_t>(ctx->extradata_size), kExtradataPadding);
      extradata_size_ = ctx->extradata_size;
    }
    codec_type_ = ctx->codec_type;
    codec_id_ = ctx->codec_id;
    codec_tag_ = ctx->codec_tag;
    profile_ = ctx->profile;
    level_ = ctx->level;
    time_base_ = detail::to_zv(ctx->time_base);
    bit_rate_ = ctx->bit_rate;
    rc_max_rate_ = ctx->rc_max_rate;
    rc_buffer_size_ = ctx->rc_buffer_size;
  }
  // Releases the block from ff_alloc_and_copy, which comes from av_malloc and therefore has to go
  // back through av_freep. Pointers obtained from get_extradata end here.
  ~captured_codec_info() override { ff_free(&extradata_); }

  const unsigned char* get_extradata() const override { return extradata_; }
  int get_extradata_size() const override { return extradata_size_; }
  std::string get_codec_name() const override { return {}; }
  int get_codec_base() const override { return 0; }
  zv_media_type_t get_codec_type() const override { return codec_type_; }
  int get_codec_id() const override { return codec_id_; }
  unsigned int get_codec_tag() const override { return codec_tag_; }
  int get_profile() const override { return profile_; }
  int get_level() const override { return level_; }
  // The 64-bit rate passes through 32 unsigned bits: 128000 comes out unchanged, while anything
  // above 2147483647 keeps only its low 32 bits. get_rc_max_rate narrows in the same way.
  int get_bit_rate() const override { return static_cast<int>(static_cast<uint32_t>(bit_rate_)); }
  zv_rational_t get_time_base() const override { return time_base_; }
  int get_rc_max_rate() const override { return static_cast<int>(static_cast<uint32_t>(rc_max_rate_)); }
  int get_rc_buffer_size() const override { return rc_buffer_size_; }

 private:
  unsigned char* extradata_ = nullptr;
  int extradata_size_ = 0;
  zv_media_type_t codec_type_ = zv_media_type_unknown;
  int codec_id_ = 0;
  unsigned int codec_tag_ = 0;
  int profile_ = 0;
  int level_ = 0;
  zv_rational_t time_base_;
  long long bit_rate_ = 0;
  long long rc_max_rate_ = 0;
  int rc_buffer_size_ = 0;
};

using av_decoder_info_impl = captured_codec_info<decoder_info::Impl>;

// Adds picture geometry and private copies of the quantiser matrices to the common codec values.
// The base constructor runs first and the base destructor last, so the extradata is handled there
// and only the two matrices are released here.
class av_video_decoder_info_impl : public captured_codec_info<video_decoder_info::Impl> {
 public:
  explicit av_video_decoder_info_impl(const AVCodecContext* ctx) : captured_codec_info(ctx) {
    width_ = ctx->width;
    height_ = ctx->height;
    pix_fmt_ = ctx->pix_fmt;
    has_b_frames_ = ctx->has_b_frames != 0;
    sample_aspect_ratio_ = detail::to_zv(ctx->sample_aspect_ratio);
    ticks_per_frame_ = ctx->ticks_per_frame;
    refs_ = ctx->refs;
    // Codecs without custom matrices leave these pointers null; ff_alloc_and_copy then leaves the
    // copy null as well, and the getter returns null instead of an empty matrix. No padding is
    // needed, as a matrix is read by index and not by a bitstream reader.
    ff_alloc_and_copy(&intra_, reinterpret_cast<const unsigned char*>(ctx->intra_matrix), kMatrixBytes, 0);
    ff_alloc_and_copy(&inter_, reinterpret_cast<const unsigned char*>(ctx->inter_matrix), kMatrixBytes, 0);
  }
  ~av_video_decoder_info_impl() override {
    ff_free(&intra_);
    ff_free(&inter_);
  }

  // The values were fixed at construction, so a later change of size in the decoder does not show
  // here.
  int get_width() const override { return width_; }
  int get_height() const override { return height_; }
  zv_pixel_format_t get_pix_fmt() const override { return pix_fmt_; }
  bool has_b_frames() const override { return has_b_frames_; }
  zv_rational_t get_sample_aspect_ratio() const override { return sample_aspect_ratio_; }
  // The copy is held as bytes because the allocation helpers work on unsigned char; av_malloc
  // aligns the block well enough to read it as uint16_t.
  const uint16_t* get_intra_matrix() const override { return reinterpret_cast<const uint16_t*>(intra_); }
  const uint16_t* get_inter_matrix() const override { return reinterpret_cast<const uint16_t*>(inter_); }
  int get_reference_frames() const override { return refs_; }
  int get_ticks_per_frame() const override { return ticks_per_frame_; }

 private:
  int width_ = 0, height_ = 0;
  // Minus one equals AV_PIX_FMT_NONE, since 0 is already a real pixel format.
  zv_pixel_format_t pix_fmt_ = -1;
  bool has_b_frames_ = false;
  zv_rational_t sample_aspect_ratio_;
  int ticks_per_frame_ = 0;
  int refs_ = 0;
  unsigned char* intra_ = nullptr;
  unsigned char* inter_ = nullptr;
};

// Adds the sample layout to the common codec values. It owns no memory beyond the base's
// extradata, so it needs no destructor of its own.
class av_audio_decoder_info_impl : public captured_codec_info<audio_decoder_info::Impl> {
 public:
  explicit av_audio_decoder_info_impl(const AVCodecContext* ctx) : captured_codec_info(ctx) {
    sample_rate_ = ctx->sample_rate;
    channels_ = ctx->ch_layout.nb_channels;
    sample_format_ = ctx->sample_fmt;
    block_align_ = ctx->block_align;
    channel_layout_ = detail::layout_mask(ctx->ch_layout);
    bits_per_coded_sample_ = ctx->bits_per_coded_sample;
    bits_per_raw_sample_ = ctx->bits_per_raw_sample;
  }

  int get_sample_rate() const override { return sample_rate_; }
  int get_channels_count() const override { return channels_; }
  zv_sample_format_t get_sample_format() const override { return sample_format_; }
  int get_block_align() const override { return block_align_; }
  long long get_channel_layout() const override { return channel_layout_; }
  int get_bits_per_coded_sample() const override { return bits_per_coded_sample_; }
  int get_bits_per_raw_sample() const override { return bits_per_raw_sample_; }

 private:
  int sample_rate_ = 0;
  int channels_ = 0;
  zv_sample_format_t sample_format_ = zv_sample_fmt_none;
  int block_align_ = 0;
  long long channel_layout_ = 0;
  int bits_per_coded_sample_ = 0;
  int bits_per_raw_sample_ = 0;
};

// Audio information built from a handful of known values with no codec context behind it. The
// sample format is fixed at signed 16-bit, and fields the caller cannot supply read as 0 or empty.
class audio_decoder_info_simple : public audio_decoder_info::Impl {
 public:
  audio_decoder_info_simple(int codec_id, int sample_rate, int channels, const unsigned char* extradata, int size)
      : codec_id_(codec_id), sample_rate_(sample_rate), channels_(channels) {
    // A null pointer or a size of zero or less leaves the vector empty. Unlike the captured
    // variant, this copy carries no padding after its last byte.
    if (extradata != nullptr && size > 0) extradata_.assign(extradata, extradata + size);
  }
  // data() of an empty vector may be anything, so null is returned explicitly to match what the
  // captured variant reports.
  const unsigned char* get_extradata() const override { return extradata_.empty() ? nullptr : extradata_.data(); }
  int get_extradata_size() const override { return static_cast<int>(extradata_.size()); }
  std::string get_codec_name() const override { return {}; }
  int get_codec_base() const override { return 0; }
  zv_media_type_t get_codec_type() const override { return zv_media_type_audio; }
  int get_codec_id() const override { return codec_id_; }
  unsigned int get_codec_tag() const override { return 0; }
  int get_profile() const override { return 0; }
  int get_level() const override { return 0; }
  int get_bit_rate() const override { return 0; }
  zv_rational_t get_time_base() const override { return {}; }
  int get_rc_max_rate() const override { return 0; }
  int get_rc_buffer_size() const override { return 0; }
  int get_sample_rate() const override { return sample_rate_; }
  int get_channels_count() const override { return channels_; }
  zv_sample_format_t get_sample_format() const override { return zv_sample_fmt_s16; }
  int get_block_align() const override { return 0; }
  long long get_channel_layout() const override { return 0; }
  int get_bits_per_coded_sample() const override { return 0; }
  int get_bits_per_raw_sample() const override { return 0; }

 private:
  int codec_id_;
  int sample_rate_;
  int channels_;
  std::vector<unsigned char> extradata_;
};

// Hands its argument straight back, so the check can run inside a constructor's initialiser list,
// before the capture reads from the context.
const AVCodecContext* checked_audio_context(const AVCodecContext* ctx) {
  if (ctx == nullptr) VELMORA_THROW(errors::invalid_argument());
  return ctx;
}

}  // namespace

// The capture dereferences ctx at once, so callers must pass a real context;
// create_ff_decoder_info makes that check before it comes here. The new implementation belongs to
// the base object, which deletes it.
ff_decoder_info::ff_decoder_info(const AVCodecContext* ctx) : decoder_info(new av_decoder_info_impl(ctx)) {}
ff_video_decoder_info::ff_video_decoder_info(const AVCodecContext* ctx)
    : video_decoder_info(new av_video_decoder_info_impl(ctx)) {}
ff_audio_decoder_info::ff_audio_decoder_info(const AVCodecContext* ctx)
    : audio_decoder_info(new av_audio_decoder_info_impl(checked_audio_context(ctx))) {}

boost::shared_ptr<audio_decoder_info> audio_decoder_info::create(int codec_id, int sample_rate, int channels,
                                                                 const unsigned char* extradata, int extradata_size) {
  // Copies the extradata, so the caller's buffer is free for reuse after the call.
  return boost::make_shared<audio_decoder_info>(
      new audio_decoder_info_simple(codec_id, sample_rate, channels, extradata, extradata_size));
}

// Chooses the most specific information object for the context. The result is typed as the general
// base, so a caller that wants width or sample rate has to cast it to the video or audio type.
boost::shared_ptr<decoder_info> create_ff_decoder_info(AVCodecContext* ctx) {
  if (ctx == nullptr) VELMORA_THROW(errors::invalid_pointer());
  switch (ctx->codec_type) {
    case AVMEDIA_TYPE_AUDIO: return boost::make_shared<ff_audio_decoder_info>(ctx);
    case AVMEDIA_TYPE_VIDEO: return boost::make_shared<ff_video_decoder_info>(ctx);
    // Subtitles, data and unknown types carry only the common codec values.
    default: return boost::make_shared<ff_decoder_info>(ctx);
  }
}

// ---- stream snapshots

namespace {

// A snapshot of one stream taken in the constructor. Neither the container nor the stream is kept,
// so it remains valid after the input closes, but it does not follow later changes.
class ff_stream_info_impl : public stream_info::Impl {
 public:
  ff_stream_info_impl(const AVFormatContext* ctx, const AVStream* stream) {
    if (stream == nullptr) VELMORA_THROW(errors::invalid_pointer());
    index_ = stream->index;
    id_ = stream->id;
    frame_rate_ = detail::to_zv(stream->r_frame_rate);
    first_dts_ = AV_NOPTS_VALUE;  // no longer public in FFmpeg 5.1
    time_base_ = detail::to_zv(stream->time_base);
    start_time_ = stream->start_time;
    duration_ = stream->duration;
    // Some containers state a duration only for the whole file. It stands in when the stream has
    // none; the test on the numerator keeps the division below from hitting zero. If the container
    // has none either, or ctx is null, AV_NOPTS_VALUE remains.
    if (duration_ == AV_NOPTS_VALUE && ctx != nullptr && ctx->duration != AV_NOPTS_VALUE && time_base_.num != 0) {
      // The container counts in microseconds and the stream in its own time base. With a time base
      // of 1/1000, 1234567 becomes 1.234567 s, then 1234.567 ticks, and adding 0.5 before
      // truncation gives 1235.
      duration_ = static_cast<long long>(time_base_.den * (static_cast<double>(ctx->duration) / 1000000.0) /
                                             time_base_.num +
                                         0.5);
    }
    frames_ = stream->nb_frames;
    sample_aspect_ratio_ = detail::to_zv(stream->sample_aspect_ratio);
    avg_frame_rate_ = detail::to_zv(stream->avg_frame_rate);
    // Stays empty, but exists so that callers get a map and not a null pointer.
    metadata_ = boost::make_shared<stream_info::metadata_t>();

    // The codec parameters go through a context of our own, as the old per-stream context did.
    auto context = zv_create_codec_context();
    // Without parameters the context keeps its defaults, whose codec type is unknown, and the
    // general information object is built below.
    if (stream->codecpar != nullptr) {
      const int result = avcodec_parameters_to_context(context.get(), stream->codecpar);
      if (result < 0) VELMORA_THROW(errors::bad_alloc() << boost::errinfo_errno(-result));
    }
    // avcodec_parameters_to_context does not carry a time base, so it is set by hand, and before
    // the capture on the next line reads it.
    context->time_base = stream->time_base;
    // The capture copies what it needs, extradata included, so the temporary context can be freed
    // when this constructor ends.
    decoder_info_ = create_ff_decoder_info(context.get());
  }

  int get_index_impl() const override { return index_; }
  int get_id_impl() const override { return id_; }
  zv_rational_t get_frame_rate_impl() const override { return frame_rate_; }
  long long get_first_dts_impl() const override { return first_dts_; }
  zv_rational_t get_time_base_impl() const override { return time_base_; }
  long long get_start_time_impl() const override { return start_time_; }
  long long get_duration_impl() const override { return duration_; }
  std::string get_language_impl() const override { return {}; }
  long long get_frames_count_impl() const override { return frames_; }
  zv_rational_t get_sample_aspect_ratio_impl() const override { return sample_aspect_ratio_; }
  boost::shared_ptr<stream_info::metadata_t> get_metadata_impl() const override { return metadata_; }
  zv_rational_t get_avg_frame_rate_impl() const override { return avg_frame_rate_; }
  boost::shared_ptr<decoder_info> get_decoder_info_impl() const override { return decoder_info_; }

 private:
  int index_ = 0, id_ = 0;
  zv_rational_t frame_rate_;
  long long first_dts_ = 0;
  zv_rational_t time_base_;
  long long start_time_ = 0;
  long long duration_ = 0;
  long long frames_ = 0;
  zv_rational_t sample_aspect_ratio_;
  boost::shared_ptr<stream_info::metadata_t> metadata_;
  zv_rational_t avg_frame_rate_;
  boost::shared_ptr<decoder_info> decoder_info_;
};

// A live view of the container, not a snapshot: each call reads the current value, for example a
// stream count that has grown during reading. With a null container the getters fall back to empty
// strings, zero counts and AV_NOPTS_VALUE.
class ff_file_info_general_impl : public file_info_general::Impl {
 public:
  explicit ff_file_info_general_impl(AVFormatContext* ctx) : ctx_(ctx) {}
  void set(AVFormatContext* ctx) { ctx_ = ctx; }

  std::string get_file_name() const override { return ctx_ && ctx_->url ? ctx_->url : ""; }
  unsigned int get_streams_count() const override { return ctx_ ? ctx_->nb_streams : 0; }
  unsigned int get_chapters_count() const override { return ctx_ ? ctx_->nb_chapters : 0; }
  unsigned int get_programs_count() const override { return ctx_ ? ctx_->nb_programs : 0; }
  std::string get_format_name() const override {
    return ctx_ && ctx_->iformat && ctx_->iformat->name ? ctx_->iformat->name : "";
  }
  std::string get_format_long_name() const override {
    return ctx_ && ctx_->iformat && ctx_->iformat->long_name ? ctx_->iformat->long_name : "";
  }
  long long get_start_time() const override { return ctx_ ? ctx_->start_time : AV_NOPTS_VALUE; }
  long long get_duration() const override { return ctx_ ? ctx_->duration : AV_NOPTS_VALUE; }
  long long get_file_size() const override { return 0; }
  int get_bit_rate() const override { return ctx_ ? static_cast<int>(static_cast<uint32_t>(ctx_->bit_rate)) : 0; }
  file_info_general::metadata_t get_metadata() const override { return {}; }
  // AVFormatContext expresses start time and duration in microseconds, so this base turns a
  // duration of 2500000 into 2.5 s.
  zv_rational_t get_time_base() const override { return {1, 1000000}; }

 private:
  // Borrowed and never freed here; whoever owns the container must keep it open while this object
  // is queried.
  AVFormatContext* ctx_;
};

}  // namespace

ff_stream_info::ff_stream_info(const AVFormatContext* ctx, const AVStream* stream)
    : stream_info(new ff_stream_info_impl(ctx, stream)) {}

boost::shared_ptr<stream_info> ff_stream_info::create(const AVFormatContext* ctx, const AVStream* stream) {
  return boost::make_shared<ff_stream_info>(ctx, stream);
}

ff_file_info_general::ff_file_info_general(AVFormatContext* ctx) : file_info_general(new ff_file_info_general_impl(ctx)) {}
// Swaps in a fresh implementation for the new container rather than pointing the present one
// elsewhere.
void ff_file_info_general::set(AVFormatContext* ctx) { reset(new ff_file_info_general_impl(ctx)); }

}  // namespace velmora::media
