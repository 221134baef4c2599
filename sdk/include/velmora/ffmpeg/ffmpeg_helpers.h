// Media-layer calls that take FFmpeg types: codec contexts, decoder opening, codec names, frames.
// Included by the layer's sources and by code that builds facades over its own FFmpeg objects;
// the other media headers stay free of FFmpeg.
//
// On FFmpeg 5.1 the process-wide set-up of older versions (codec registration and the lock
// manager) is gone: the libraries register their codecs and lock internally. What stays of the
// set-up is the log level, set once by InitializeFFMPEG.
#pragma once

#include <boost/shared_ptr.hpp>

#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

namespace velmora::media {

// Sets FFmpeg's log level to info once per process; every source that calls FFmpeg holds one.
class InitializeFFMPEG {
 public:
  InitializeFFMPEG();
  static bool initialized;
};

// A new codec context without codec, or an existing one taken over. The deleter closes and frees
// the context together with the extradata and matrices it owns.
boost::shared_ptr<AVCodecContext> zv_create_codec_context();
boost::shared_ptr<AVCodecContext> zv_create_codec_context(AVCodecContext* ctx);

// Finds the decoder for `id` and opens it on `ctx` without options; throws decoder::create_error
// (api function "avcodec_find_decoder" or "avcodec_open", errno the negated result).
void zv_open_ff_decoder(AVCodecContext* ctx, AVCodecID id);

// The first registered codec with this id: its names, and true; false leaves both strings alone.
bool get_ff_codec_name_by_id(AVCodecID id, std::string& name, std::string& long_name);

// A frame with picture buffers of its own (align 1, as the old avpicture_alloc); throws bad_alloc
// when the frame cannot be allocated and unexpected ("avpicture_alloc") when the buffers cannot.
boost::shared_ptr<AVFrame> zv_create_picture(int format, int width, int height);
// An empty frame for a decoder to fill. The frame holds references to the decoder's buffers, so
// the deleter is av_frame_free, which drops them (in place of freeing only the frame).
boost::shared_ptr<AVFrame> zv_create_decoded_frame();

}  // namespace velmora::media
