// Video decoding and picture conversion: the video decoder with its timing rules, pictures
// (video_data), picture descriptions (video_format) and the picture converter.
//
// On FFmpeg 5.1 a packet goes in with avcodec_send_packet and at most one picture per packet comes
// out with avcodec_receive_frame (in place of avcodec_decode_video2); the decoded frame's own pts
// takes the place of the old reordered_opaque hand-over. Picture buffers come from av_image_alloc
// (align 1) in place of avpicture_alloc.
#pragma once

#include "velmora/ffmpeg/media_info.h"
#include "velmora/ffmpeg/media_packet.h"

#include <boost/shared_ptr.hpp>

#include <cstddef>
#include <string>

namespace velmora::media {

class video_data : private interface_base {
 public:
  class Impl : public impl_base {
   public:
    virtual int get_width() const = 0;
    virtual int get_height() const = 0;
    virtual zv_pixel_format_t get_pixel_format() const = 0;
    virtual unsigned char* get_data() const = 0;
    virtual size_t get_data_size() const = 0;
    virtual size_t get_planes_count() const = 0;
    virtual unsigned char* get_plane(size_t i) const = 0;
    virtual int get_line_size(size_t i) const = 0;
    // A deep copy in a picture of its own.
    virtual boost::shared_ptr<video_data> duplicate() const;
  };

  explicit video_data(Impl* impl) : impl_(impl) {}
  virtual ~video_data() = 0;

  int get_width() const { return impl_->get_width(); }
  int get_height() const { return impl_->get_height(); }
  zv_pixel_format_t get_pixel_format() const { return impl_->get_pixel_format(); }
  unsigned char* get_data() const { return impl_->get_data(); }
  size_t get_data_size() const { return impl_->get_data_size(); }
  size_t get_planes_count() const { return impl_->get_planes_count(); }
  // i below 8.
  unsigned char* get_plane(size_t i) const { return impl_->get_plane(i); }
  int get_line_size(size_t i) const { return impl_->get_line_size(i); }
  boost::shared_ptr<video_data> duplicate() const { return impl_->duplicate(); }
  boost::shared_ptr<video_data> clone() const { return impl_->duplicate(); }

  const Impl* impl() const { return impl_; }

 private:
  Impl* impl_;
};

class video_format : private interface_base {
 public:
  struct Record {
    int width = 0;
    int height = 0;
    zv_pixel_format_t pix_fmt = -1;
    zv_rational_t pix_aspect_ratio;
  };
  static boost::shared_ptr<video_format> create(int width, int height, zv_pixel_format_t format);
  static boost::shared_ptr<video_format> create(int width, int height, zv_pixel_format_t format,
                                                zv_rational_t aspect);

  explicit video_format(Record* record) : record_(record) {}
  virtual ~video_format() { delete record_; }

  boost::shared_ptr<video_format> duplicate() const;
  boost::shared_ptr<video_format> clone() const { return duplicate(); }
  int get_width() const { return record_->width; }
  int get_height() const { return record_->height; }
  zv_pixel_format_t get_pix_fmt() const { return record_->pix_fmt; }
  zv_rational_t get_pix_aspect_ratio() const { return record_->pix_aspect_ratio; }

 private:
  Record* record_;
};

class video_decoder_additional_info : public interface_base {
 public:
  class Impl : public impl_base {
   public:
    virtual std::string get_codec_name() const = 0;
    virtual std::string get_codec_long_name() const = 0;
  };
  explicit video_decoder_additional_info(Impl* impl) : impl_(impl) {}
  virtual ~video_decoder_additional_info() { delete impl_; }
  std::string get_codec_name() const { return impl_->get_codec_name(); }
  std::string get_codec_long_name() const { return impl_->get_codec_long_name(); }

 private:
  Impl* impl_;
};

class video_decoder : public decoder {
 public:
  class Impl : public decoder::Impl {
   public:
    virtual boost::shared_ptr<video_data> decode(boost::shared_ptr<media_packet> packet) = 0;
    virtual boost::shared_ptr<media_data_timed<video_data>> decode_timed(boost::shared_ptr<media_packet> packet) = 0;
    virtual boost::shared_ptr<video_decoder_info> get_decoder_info() const = 0;
    virtual boost::shared_ptr<video_decoder_additional_info> get_additional_info() const = 0;
  };

  explicit video_decoder(Impl* impl) : decoder(impl), video_impl_(impl) {}

  // The picture the packet completed (a deep copy), or empty.
  boost::shared_ptr<video_data> decode(boost::shared_ptr<media_packet> packet) { return video_impl_->decode(packet); }
  // The same with position and duration in ms, or empty (the timing state is then unchanged).
  boost::shared_ptr<media_data_timed<video_data>> decode_timed(boost::shared_ptr<media_packet> packet) {
    return video_impl_->decode_timed(packet);
  }
  boost::shared_ptr<video_decoder_info> get_decoder_info() const { return video_impl_->get_decoder_info(); }
  boost::shared_ptr<video_decoder_additional_info> get_additional_info() const {
    return video_impl_->get_additional_info();
  }

 private:
  Impl* video_impl_;
};

class video_decoder_creator {
 public:
  // Empty when the information's codec base is not 0; throws decoder::create_error when the
  // decoder cannot be opened.
  static boost::shared_ptr<video_decoder> create(video_decoder_info* info);
  static boost::shared_ptr<video_decoder> create(video_decoder_info* info, const additional_settings* settings);
};

class picture_convert : private interface_base {
 public:
  class Impl : public impl_base {
   public:
    virtual boost::shared_ptr<video_data> convert(boost::shared_ptr<video_data> picture) = 0;
  };
  class error : public virtual errors::error {};

  explicit picture_convert(Impl* impl) : impl_(impl) {}
  virtual ~picture_convert() { delete impl_; }

  // The picture scaled and converted to the target size and format. Every result of one converter
  // shares the converter's output picture: keep a duplicate() of a result that must stay. A
  // picture of another size or format than the converter was made for is scaled from its own size.
  boost::shared_ptr<video_data> convert(boost::shared_ptr<video_data> picture) { return impl_->convert(picture); }

 private:
  Impl* impl_;
};

class picture_convert_creator {
 public:
  // `flags` are libswscale's scaling flags (4 is bicubic). Throws picture_convert::error
  // ("sws_getContext") when the formats cannot be converted.
  static boost::shared_ptr<picture_convert> create(int source_width, int source_height, zv_pixel_format_t source_format,
                                                   int target_width, int target_height, zv_pixel_format_t target_format,
                                                   int flags);
};

}  // namespace velmora::media
