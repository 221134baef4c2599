// Memory helpers, FFmpeg set-up, codec-context and decoder helpers, frame helpers.
#include "ff_internal.h"

#include "velmora/core/Log2.h"

#include <cstring>

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

namespace velmora {

// Allocates padded byte buffers and puts FFmpeg's contexts and frames under shared ownership, each
// with the deleter it needs. Failed allocations and negative FFmpeg results leave these helpers as
// exceptions. A picture owns one plain image block, while a decoded frame starts empty and
// receives refcounted buffers from a decoder, so their two deleters must not be swapped. The log
// level is set once, while namespace-scope objects are constructed.
void ff_alloc(unsigned char** out, size_t size, size_t padding) {
  if (out == nullptr) VELMORA_THROW(errors::invalid_pointer());
  *out = static_cast<unsigned char*>(av_malloc(size + padding));
  if (*out == nullptr) VELMORA_THROW(errors::bad_alloc());
  if (padding != 0) std::memset(*out + size, 0, padding);
}

void ff_alloc_and_copy(unsigned char** out, const unsigned char* src, size_t len, size_t padding) {
  if (out == nullptr) VELMORA_THROW(errors::invalid_pointer());
  *out = nullptr;
  // An absent or empty source is not an error: the output stays null, and ff_free accepts that.
  if (src == nullptr || len == 0) return;
  ff_alloc(out, len, padding);
  std::memcpy(*out, src, len);
}

void ff_free(unsigned char** p) { av_freep(p); }

namespace media {

// Constant-initialised, so it already holds false when a namespace-scope object in another source
// file runs the constructor first.
bool InitializeFFMPEG::initialized = false;

InitializeFFMPEG::InitializeFFMPEG() {
  // Later constructions leave the log level alone, so a level the application has chosen since
  // then survives.
  if (initialized) return;
  av_log_set_level(AV_LOG_INFO);
  initialized = true;
}

namespace {
InitializeFFMPEG initializeFFMPEG;

void destroyCodecContext(AVCodecContext* ctx) {
  // avcodec_free_context closes the codec and frees the extradata, the matrices and the
  // rate-control override array the context owns.
  if (ctx != nullptr) avcodec_free_context(&ctx);
}
}  // namespace

decoder::~decoder() { delete impl_; }

boost::shared_ptr<AVCodecContext> zv_create_codec_context() {
  AVCodecContext* ctx = avcodec_alloc_context3(nullptr);
  if (ctx == nullptr) VELMORA_THROW(errors::bad_alloc());
  return zv_create_codec_context(ctx);
}

boost::shared_ptr<AVCodecContext> zv_create_codec_context(AVCodecContext* ctx) {
  return boost::shared_ptr<AVCodecContext>(ctx, destroyCodecContext);
}

void zv_open_ff_decoder(AVCodecContext* ctx, AVCodecID id) {
  const AVCodec* codec = avcodec_find_decoder(id);
  if (codec == nullptr) VELMORA_THROW(decoder::create_error() << boost::errinfo_api_function("avcodec_find_decoder"));
  const int result = avcodec_open2(ctx, codec, nullptr);
  if (result < 0)
    VELMORA_THROW(decoder::create_error() << boost::errinfo_errno(-result) << boost::errinfo_api_function("avcodec_open"));
}

bool get_ff_codec_name_by_id(AVCodecID id, std::string& name, std::string& long_name) {
  void* state = nullptr;
  // Several codecs can share an id; the first one registered wins, encoder or decoder. Without a
  // match both strings keep their old contents.
  while (const AVCodec* codec = av_codec_iterate(&state)) {
    if (codec->id != id) continue;
    name = codec->name ? codec->name : "";
    long_name = codec->long_name ? codec->long_name : "";
    return true;
  }
  return false;
}

namespace {
void destroyPicture(AVFrame* frame) {
  if (frame == nullptr) return;
  // av_image_alloc makes a single block that starts at data[0], so this one call releases the
  // other planes too.
  if (frame->data[0] != nullptr) av_freep(&frame->data[0]);
  for (int i = 0; i < AV_NUM_DATA_POINTERS; ++i) {
    frame->data[i] = nullptr;
    frame->linesize[i] = 0;
  }
  av_frame_free(&frame);
}
void destroyDecodedFrame(AVFrame* frame) { av_frame_free(&frame); }
}  // namespace

boost::shared_ptr<AVFrame> zv_create_picture(int format, int width, int height) {
  AVFrame* frame = av_frame_alloc();
  if (frame == nullptr) VELMORA_THROW(errors::bad_alloc());
  // Ownership is taken before the image is allocated, so a throw below still frees the frame.
  boost::shared_ptr<AVFrame> picture(frame, destroyPicture);
  // Alignment 1 packs the rows tightly: a YUV420P picture 101 pixels wide gets line sizes 101, 51
  // and 51.
  const int result = av_image_alloc(frame->data, frame->linesize, width, height, static_cast<AVPixelFormat>(format), 1);
  if (result < 0)
    VELMORA_THROW(errors::unexpected() << boost::errinfo_errno(-result) << boost::errinfo_api_function("avpicture_alloc"));
  frame->width = width;
  frame->height = height;
  frame->format = format;
  return picture;
}

boost::shared_ptr<AVFrame> zv_create_decoded_frame() {
  AVFrame* frame = av_frame_alloc();
  if (frame == nullptr) VELMORA_THROW(errors::bad_alloc());
  return boost::shared_ptr<AVFrame>(frame, destroyDecodedFrame);
}

}  // namespace media
}  // namespace velmora
