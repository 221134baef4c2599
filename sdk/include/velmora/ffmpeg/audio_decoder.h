// The audio decoder: turns the packets of one audio stream into blocks of PCM samples in the
// stream's own format, with a running position; and its description objects.
//
// On FFmpeg 5.1 decoding goes through avcodec_send_packet / avcodec_receive_frame in place of
// avcodec_decode_audio4: every frame a packet yields is gathered into the block of that packet;
// a packet the decoder refuses ends that packet's decoding without an error.
#pragma once

#include "velmora/ffmpeg/audio_format.h"
#include "velmora/ffmpeg/media_info.h"
#include "velmora/ffmpeg/media_packet.h"

#include <boost/shared_ptr.hpp>

#include <string>

namespace velmora::media {

class audio_decoder_info : public decoder_info {
 public:
  class Impl : public decoder_info::Impl {
   public:
    virtual int get_sample_rate() const = 0;
    virtual int get_channels_count() const = 0;
    virtual zv_sample_format_t get_sample_format() const = 0;
    virtual int get_block_align() const = 0;
    virtual long long get_channel_layout() const = 0;
    virtual int get_bits_per_coded_sample() const = 0;
    virtual int get_bits_per_raw_sample() const = 0;
  };

  explicit audio_decoder_info(Impl* impl) : decoder_info(impl), audio_impl_(impl) {}

  // A description from a few numbers (sample format S16, no time base); the extradata is copied.
  // `codec_id` is FFmpeg's AVCodecID.
  static boost::shared_ptr<audio_decoder_info> create(int codec_id, int sample_rate, int channels,
                                                      const unsigned char* extradata, int extradata_size);

  int get_sample_rate() const { return audio_impl_->get_sample_rate(); }
  int get_channels_count() const { return audio_impl_->get_channels_count(); }
  zv_sample_format_t get_sample_format() const { return audio_impl_->get_sample_format(); }
  // The block alignment of the codec.
  int get_sample_align() const { return audio_impl_->get_block_align(); }
  long long get_channel_layout() const { return audio_impl_->get_channel_layout(); }
  int get_bits_per_coded_sample() const { return audio_impl_->get_bits_per_coded_sample(); }
  int get_bits_per_raw_sample() const { return audio_impl_->get_bits_per_raw_sample(); }

 private:
  Impl* audio_impl_;
};

class audio_decoder_additional_info : private interface_base {
 public:
  class Impl : public impl_base {
   public:
    virtual std::string get_codec_name() const = 0;
    virtual std::string get_codec_long_name() const = 0;
  };
  explicit audio_decoder_additional_info(Impl* impl) : impl_(impl) {}
  virtual ~audio_decoder_additional_info() { delete impl_; }
  std::string get_codec_name() const { return impl_->get_codec_name(); }
  std::string get_codec_long_name() const { return impl_->get_codec_long_name(); }

 private:
  Impl* impl_;
};

class audio_decoder : public decoder {
 public:
  class Impl : public decoder::Impl {
   public:
    virtual boost::shared_ptr<audio_data> decode(boost::shared_ptr<media_packet> packet) = 0;
    virtual boost::shared_ptr<media_data_timed<audio_data>> decode_timed(boost::shared_ptr<media_packet> packet) = 0;
    virtual boost::shared_ptr<audio_decoder_info> get_decoder_info() const = 0;
    virtual boost::shared_ptr<audio_decoder_additional_info> get_additional_info() const = 0;
    virtual void restart() = 0;
  };

  // A decoder for the stream described by `info`; empty when its codec base is not 0. Throws
  // decoder::create_error when there is no decoder for the codec or it does not open.
  static boost::shared_ptr<audio_decoder> create(const audio_decoder_info* info);

  explicit audio_decoder(Impl* impl) : decoder(impl), audio_impl_(impl) {}

  // Every sample the packet yields, in the stream's format (possibly 0 samples, never null).
  boost::shared_ptr<audio_data> decode(boost::shared_ptr<media_packet> packet) { return audio_impl_->decode(packet); }
  // The same with the block's position and duration in ms; a packet with a pts re-anchors the
  // running position.
  boost::shared_ptr<media_data_timed<audio_data>> decode_timed(boost::shared_ptr<media_packet> packet) {
    return audio_impl_->decode_timed(packet);
  }
  boost::shared_ptr<audio_decoder_info> get_decoder_info() const { return audio_impl_->get_decoder_info(); }
  boost::shared_ptr<audio_decoder_additional_info> get_additional_info() const {
    return audio_impl_->get_additional_info();
  }
  void restart() { audio_impl_->restart(); }

 private:
  Impl* audio_impl_;
};

}  // namespace velmora::media
