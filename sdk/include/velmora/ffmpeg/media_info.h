// Read-only descriptions of an opened container: the file (file_info_general, read live from the
// container), one stream (stream_info, a snapshot) and a stream's codec parameters (decoder_info
// and video_decoder_info, snapshots from which decoders are made; the audio kind is in
// audio_decoder.h).
#pragma once

#include "velmora/ffmpeg/media_base.h"

#include <boost/shared_ptr.hpp>

#include <map>
#include <string>

namespace velmora::media {

// Gives read-only access to what a container holds: the codec parameters of a stream, the stream
// itself and the file as a whole. Each facade forwards its getters to an Impl object passed to its
// constructor, so callers depend neither on FFmpeg's types nor on where the values come from. The
// usual path runs from a stream_info through its decoder_info to a decoder creator. Codec and
// stream descriptions keep the Impl they were built with, while file_info_general lets a derived
// class exchange its Impl. No getter checks the Impl pointer, so it must not be null when one is
// called.
class decoder_info : private interface_base {
 public:
  class Impl : public impl_base {
   public:
    virtual const unsigned char* get_extradata() const = 0;
    virtual int get_extradata_size() const = 0;
    virtual std::string get_codec_name() const = 0;
    virtual int get_codec_base() const = 0;
    virtual zv_media_type_t get_codec_type() const = 0;
    virtual int get_codec_id() const = 0;
    virtual unsigned int get_codec_tag() const = 0;
    virtual int get_profile() const = 0;
    virtual int get_level() const = 0;
    virtual int get_bit_rate() const = 0;
    virtual zv_rational_t get_time_base() const = 0;
    virtual int get_rc_max_rate() const = 0;
    virtual int get_rc_buffer_size() const = 0;
  };

  explicit decoder_info(Impl* impl) : impl_(impl) {}
  // Pure virtual only to keep the base class abstract: objects are made from derived classes such
  // as video_decoder_info. The destructor still needs a definition outside the class, because
  // every derived destructor calls it.
  virtual ~decoder_info() = 0;

  // The codec extradata followed by 64 zero bytes; null when there is none.
  const unsigned char* get_extradata() const { return impl_->get_extradata(); }
  int get_extradata_size() const { return impl_->get_extradata_size(); }
  std::string get_codec_name() const { return impl_->get_codec_name(); }
  // Non-zero makes the decoder creators refuse the information.
  int get_codec_base() const { return impl_->get_codec_base(); }
  zv_media_type_t get_codec_type() const { return impl_->get_codec_type(); }
  // FFmpeg's AVCodecID.
  int get_codec_id() const { return impl_->get_codec_id(); }
  unsigned int get_codec_tag() const { return impl_->get_codec_tag(); }
  int get_profile() const { return impl_->get_profile(); }
  int get_level() const { return impl_->get_level(); }
  int get_bit_rate() const { return impl_->get_bit_rate(); }
  // The default 0/1 means "not set" and converts to 0.0, so test for it before dividing by the
  // result. A set value such as 1/25 converts to 0.04.
  zv_rational_t get_time_base() const { return impl_->get_time_base(); }
  int get_rc_max_rate() const { return impl_->get_rc_max_rate(); }
  int get_rc_buffer_size() const { return impl_->get_rc_buffer_size(); }

 private:
  Impl* impl_;
};

class video_decoder_info : public decoder_info {
 public:
  // Extends the base Impl, so a single object answers both the general codec getters and the
  // picture getters.
  class Impl : public decoder_info::Impl {
   public:
    virtual int get_width() const = 0;
    virtual int get_height() const = 0;
    virtual zv_pixel_format_t get_pix_fmt() const = 0;
    virtual bool has_b_frames() const = 0;
    virtual zv_rational_t get_sample_aspect_ratio() const = 0;
    virtual const uint16_t* get_intra_matrix() const = 0;
    virtual const uint16_t* get_inter_matrix() const = 0;
    virtual int get_reference_frames() const = 0;
    virtual int get_ticks_per_frame() const = 0;
  };

  // The same object goes to both places: the base receives it as decoder_info::Impl for the
  // general getters, and video_impl_ keeps the full type. Neither pointer is changed afterwards in
  // this class, so the two stay in step without a cast.
  explicit video_decoder_info(Impl* impl) : decoder_info(impl), video_impl_(impl) {}

  int get_width() const { return video_impl_->get_width(); }
  int get_height() const { return video_impl_->get_height(); }
  zv_pixel_format_t get_pix_fmt() const { return video_impl_->get_pix_fmt(); }
  bool has_b_frames() const { return video_impl_->has_b_frames(); }
  zv_rational_t get_sample_aspect_ratio() const { return video_impl_->get_sample_aspect_ratio(); }
  // 64 coefficients (128 bytes); null when the codec had none.
  const uint16_t* get_intra_matrix() const { return video_impl_->get_intra_matrix(); }
  const uint16_t* get_inter_matrix() const { return video_impl_->get_inter_matrix(); }
  int get_reference_frames() const { return video_impl_->get_reference_frames(); }
  int get_ticks_per_frame() const { return video_impl_->get_ticks_per_frame(); }

 private:
  // A second, typed pointer to the object the base already holds, needed because the base's impl_
  // is private. It must not be deleted here as well.
  Impl* video_impl_;
};

// The container as it is now; valid only while the splitter that made it keeps the container open.
class file_info_general : private interface_base {
 public:
  using metadata_t = std::map<std::string, std::string>;
  class Impl : public impl_base {
   public:
    virtual std::string get_file_name() const = 0;
    virtual unsigned int get_streams_count() const = 0;
    virtual unsigned int get_chapters_count() const = 0;
    virtual unsigned int get_programs_count() const = 0;
    virtual std::string get_format_name() const = 0;
    virtual std::string get_format_long_name() const = 0;
    virtual long long get_start_time() const = 0;
    virtual long long get_duration() const = 0;
    virtual long long get_file_size() const = 0;
    virtual int get_bit_rate() const = 0;
    virtual metadata_t get_metadata() const = 0;
    virtual zv_rational_t get_time_base() const = 0;
  };

  explicit file_info_general(Impl* impl) : impl_(impl) {}
  virtual ~file_info_general() = 0;

  // The path given at opening ("inputstream" for a custom input); empty when it is not UTF-8.
  std::wstring get_file_name() const;
  unsigned int get_streams_count() const { return impl_->get_streams_count(); }
  unsigned int get_chapters_count() const { return impl_->get_chapters_count(); }
  unsigned int get_programs_count() const { return impl_->get_programs_count(); }
  std::string get_format_name() const { return impl_->get_format_name(); }
  std::string get_format_long_name() const { return impl_->get_format_long_name(); }
  // In 1/1000000 second.
  long long get_start_time() const { return impl_->get_start_time(); }
  long long get_duration() const { return impl_->get_duration(); }
  long long get_file_size() const { return impl_->get_file_size(); }
  int get_bit_rate() const { return impl_->get_bit_rate(); }
  // Returned by value, so the caller's map is its own and does not follow later changes in the
  // container.
  metadata_t get_metadata() const { return impl_->get_metadata(); }
  // Always 1/1000000.
  zv_rational_t get_time_base() const { return impl_->get_time_base(); }

 protected:
  // Lets a derived class switch to another Impl, which this facade then owns. The old one is
  // deleted first, so `impl` must be a different object allocated with new. References to the
  // facade stay valid across the exchange.
  void reset(Impl* impl) {
    delete impl_;
    impl_ = impl;
  }

 private:
  // Private, so derived classes can replace it only through reset(), which keeps the deletion and
  // the assignment together.
  Impl* impl_;
};

// A snapshot of one stream.
class stream_info : public interface_base {
 public:
  using metadata_t = std::map<std::string, std::string>;
  class Impl : public impl_base {
   public:
    virtual int get_index_impl() const = 0;
    virtual int get_id_impl() const = 0;
    virtual zv_rational_t get_frame_rate_impl() const = 0;
    virtual long long get_first_dts_impl() const = 0;
    virtual zv_rational_t get_time_base_impl() const = 0;
    virtual long long get_start_time_impl() const = 0;
    virtual long long get_duration_impl() const = 0;
    virtual std::string get_language_impl() const = 0;
    virtual long long get_frames_count_impl() const = 0;
    virtual zv_rational_t get_sample_aspect_ratio_impl() const = 0;
    virtual boost::shared_ptr<metadata_t> get_metadata_impl() const = 0;
    virtual zv_rational_t get_avg_frame_rate_impl() const = 0;
    virtual boost::shared_ptr<decoder_info> get_decoder_info_impl() const = 0;
  };

  explicit stream_info(Impl* impl) : impl_(impl) {}
  // Keeps stream_info abstract, so a concrete stream description has to derive from it. As with
  // the other facades, the definition lives outside the class.
  virtual ~stream_info() = 0;

  int get_index() const { return impl_->get_index_impl(); }
  int get_id() const { return impl_->get_id_impl(); }
  // The real base frame rate.
  zv_rational_t get_frame_rate() const { return impl_->get_frame_rate_impl(); }
  long long get_first_dts() const { return impl_->get_first_dts_impl(); }
  // Seconds per tick, used to turn the stream's tick counts into time: with 1/90000, a duration of
  // 450000 ticks is 450000 / 90000 = 5 seconds. The file-wide values use 1/1000000 instead, so
  // convert before comparing the two.
  zv_rational_t get_time_base() const { return impl_->get_time_base_impl(); }
  long long get_start_time() const { return impl_->get_start_time_impl(); }
  // In the stream's time base; from the container's duration when the stream has none.
  long long get_duration() const { return impl_->get_duration_impl(); }
  std::string get_language() const { return impl_->get_language_impl(); }
  long long get_frames_count() const { return impl_->get_frames_count_impl(); }
  zv_rational_t get_sample_aspect_ratio() const { return impl_->get_sample_aspect_ratio_impl(); }
  // Shared rather than copied, unlike the file's metadata: the map can outlive this object, and a
  // change made through one pointer is seen by every holder of the same map.
  boost::shared_ptr<metadata_t> get_metadata() const { return impl_->get_metadata_impl(); }
  // Check for 0/1 before inverting it to a frame duration. For example, 30000/1001 is about 29.97
  // frames per second, or 33.37 ms per frame.
  zv_rational_t get_avg_frame_rate() const { return impl_->get_avg_frame_rate_impl(); }
  // The static type is the base class, while audio_decoder::create takes an audio_decoder_info.
  // Check get_codec_type() (0 video, 1 audio) and use a checked downcast to reach the specific
  // description. The shared pointer keeps the description alive after this stream_info is gone.
  boost::shared_ptr<decoder_info> get_decoder_info() const { return impl_->get_decoder_info_impl(); }

 private:
  Impl* impl_;
};

}  // namespace velmora::media
