// The media facades built over FFmpeg's own objects: packets, decoder, stream and file
// information, the splitter over an open container, pictures. For code that holds FFmpeg objects
// itself; everything else uses the creators of the other headers.
//
// FFmpeg 5.1 has no per-stream codec context (AVStream::codec): stream snapshots take the codec
// parameters (AVStream::codecpar) through a codec context of their own, and the stream's time base
// stands in for the old context's time base.
#pragma once

#include "velmora/ffmpeg/audio_decoder.h"
#include "velmora/ffmpeg/ffmpeg_helpers.h"
#include "velmora/ffmpeg/media_splitter.h"
#include "velmora/ffmpeg/video.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace velmora::media {

class ff_media_packet : public media_packet {
 public:
  explicit ff_media_packet(boost::shared_ptr<AVPacket> packet);
  ff_media_packet(boost::shared_ptr<AVPacket> packet, zv_media_type_t type);
  ff_media_packet(boost::shared_ptr<AVPacket> packet, zv_media_type_t type, zv_rational_t time_base);
  ff_media_packet(boost::shared_ptr<AVPacket> packet, zv_media_type_t type, zv_rational_t time_base,
                  zv_rational_t frame_rate);
};

// Snapshot of a codec context chosen by its type (audio, video, other); invalid_pointer for null.
boost::shared_ptr<decoder_info> create_ff_decoder_info(AVCodecContext* ctx);

class ff_decoder_info : public decoder_info {
 public:
  explicit ff_decoder_info(const AVCodecContext* ctx);
};

class ff_video_decoder_info : public video_decoder_info {
 public:
  explicit ff_video_decoder_info(const AVCodecContext* ctx);
};

class ff_audio_decoder_info : public audio_decoder_info {
 public:
  // Throws invalid_argument for a null context.
  explicit ff_audio_decoder_info(const AVCodecContext* ctx);
};

class ff_stream_info : public stream_info {
 public:
  // Throws invalid_pointer for a null stream.
  static boost::shared_ptr<stream_info> create(const AVFormatContext* ctx, const AVStream* stream);
  ff_stream_info(const AVFormatContext* ctx, const AVStream* stream);
};

class ff_file_info_general : public file_info_general {
 public:
  explicit ff_file_info_general(AVFormatContext* ctx);
  void set(AVFormatContext* ctx);
};

class ff_media_splitter : public media_splitter {
 public:
  explicit ff_media_splitter(const char* path);
  explicit ff_media_splitter(boost::shared_ptr<InputStream> stream);
  ff_media_splitter(boost::shared_ptr<InputStream> stream, const std::string& format);
  // Adopts a container whose stream information has been read already.
  explicit ff_media_splitter(boost::shared_ptr<AVFormatContext> context);
};

class ff_video_data : public video_data {
 public:
  ff_video_data(boost::shared_ptr<AVFrame> frame, int width, int height, zv_pixel_format_t format);
  // Deep copies.
  explicit ff_video_data(const video_data* source);
  explicit ff_video_data(const video_data::Impl* source);
};

}  // namespace velmora::media
