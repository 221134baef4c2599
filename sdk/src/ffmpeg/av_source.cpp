// The playable source over a media file: lazy demuxing into per-stream packet queues, audio as
// 44100 Hz S16 stereo, video as 640-pixel-wide RGB pictures.
#include "velmora/ffmpeg/av_source.h"

#include "velmora/ffmpeg/audio_buffer.h"
#include "velmora/ffmpeg/audio_decoder.h"
#include "velmora/ffmpeg/concurrent_queue.h"
#include "velmora/ffmpeg/media_splitter.h"

#include <boost/make_shared.hpp>

#include <atomic>
#include <memory>

namespace velmora::media {

namespace {

// Plays a media file as timed blocks of audio and scaled pictures, reading the file only as far as
// a caller asks. Both sides pull from one splitter: a read takes a packet from its stream's queue,
// and while that queue is empty it demuxes further, putting packets of the other enabled stream
// into theirs. Packets are then decoded and converted to the fixed output format. The two source
// classes are thin views that forward to the shared file object, which owns them. A seek empties
// both queues and clears the end-of-file mark that otherwise stops demuxing.
constexpr int kVideoWidth = 640;
constexpr int kBicubic = 4;

class av_video_file_impl;

class av_video_file_audio_source : public audio_source {
 public:
  explicit av_video_file_audio_source(av_video_file_impl* owner) : owner_(owner) {}
  double get_duration() override;
  double get_current_pos() override;
  double skip(double ms) override;
  bool enabled() override;
  void enabled(bool on) override;
  boost::shared_ptr<media_data_timed<audio_data>> read_audio(double ms) override;
  boost::shared_ptr<audio_format> get_audio_format() override;

 private:
  // Not owned: the file object owns this source, so a pointer obtained from audio() is valid only
  // as long as that object lives.
  av_video_file_impl* owner_;
};

class av_video_file_video_source : public video_source {
 public:
  explicit av_video_file_video_source(av_video_file_impl* owner) : owner_(owner) {}
  double get_duration() override;
  double get_current_pos() override;
  double skip(double ms) override;
  bool enabled() override;
  void enabled(bool on) override;
  boost::shared_ptr<media_data_timed<video_data>> read_video() override;
  boost::shared_ptr<video_format> get_video_format() override;
  double get_frame_rate() override;

 private:
  av_video_file_impl* owner_;
};

using packet_queue = utils::concurrent_queue<boost::shared_ptr<media_packet>>;

class av_video_file_impl : public av_source::Impl {
 public:
  explicit av_video_file_impl(const char* path) {
    // Made before the streams are scanned, because setUpAudio needs it as the target of the
    // resampler.
    audio_format_ = audio_format::create(44100, zv_sample_fmt_s16, 2, 3);
    splitter_ = media_splitter_creator::create(path);
    const unsigned count = splitter_->get_file_info()->get_streams_count();
    for (unsigned i = 0; i < count; ++i) {
      auto stream = splitter_->get_stream_info(i);
      auto info = stream->get_decoder_info();
      if (!info) continue;
      if (info->get_codec_type() == zv_media_type_video && video_index_ < 0 && !video_seen_) {
        // Set before the attempt, so only the first video stream is ever tried; if it cannot be
        // used, the file has no video.
        video_seen_ = true;
        setUpVideo(static_cast<int>(i), *stream, boost::dynamic_pointer_cast<video_decoder_info>(info));
      } else if (info->get_codec_type() == zv_media_type_audio && audio_index_ < 0) {
        // audio_index_ stays negative when the setup fails, so the next audio stream gets its
        // chance.
        setUpAudio(static_cast<int>(i), *stream, boost::dynamic_pointer_cast<audio_decoder_info>(info));
      }
    }
    eof_ = false;
  }

  ~av_video_file_impl() override {
    // Queued packets are let go while the splitter and the decoders still exist.
    video_queue_.clear();
    audio_queue_.clear();
  }

  // Null when the file has no usable video stream, so callers must test it; audio() works the same
  // way.
  video_source* video() override { return video_source_.get(); }
  audio_source* audio() override { return audio_source_.get(); }

  void seek(double ms) override {
    video_queue_.clear();
    audio_queue_.clear();
    // Samples converted but not yet read belong to the old place. Left here, they would come out
    // first, stamped with the new position.
    if (audio_convert_) audio_convert_->pop_front(audio_convert_->get_samples_count());
    const zv_rational_t base = splitter_->get_file_info()->get_time_base();
    // Converts milliseconds to units of the file's time base: with a base of 1/1000000, 2500 ms
    // becomes 2500000.
    const auto ts = static_cast<long long>(base.den * (ms / 1000) / base.num);
    splitter_->seek(ts);
    // Audio positions are counted from here by the length of the blocks handed out, not taken from
    // packet timestamps.
    audio_position_ = ms;
    eof_ = false;
  }

  // Settings are accepted and have no effect on this source.
  void apply_settings(boost::shared_ptr<media_settings>) override {}

  // ---- audio side

  boost::shared_ptr<media_data_timed<audio_data>> read_audio(double ms) {
    if (!audio_enabled_) return {};
    // Rounds to the nearest whole sample: 25 ms at 44100 Hz is 1102.5 and becomes 1103.
    const int wanted = static_cast<int>(audio_format_->get_sample_rate() * ms / 1000 + 0.5);
    // Packets rarely match the requested length, so decoding goes on until the converter holds
    // enough. What is left over stays there for the next call.
    while (audio_convert_->get_samples_count() < wanted) {
      auto packet = read_packet(audio_queue_);
      if (!packet) break;
      auto decoded = audio_decoder_->decode_timed(packet);
      if (decoded && decoded->data && decoded->data->get_samples_count() > 0)
        audio_convert_->push_back(decoded->data.get());
    }
    // Nothing is left at the end of the file, or the request rounds to zero samples. A shorter
    // rest is still delivered.
    if (std::min(audio_convert_->get_samples_count(), wanted) == 0) return {};
    auto block = audio_convert_->pop_front(wanted);
    auto timed = boost::make_shared<media_data_timed<audio_data>>();
    timed->data = block;
    // Uses the samples really delivered, so a short last block reports its true length and the
    // position does not run ahead.
    timed->duration = block->get_samples_count() * 1000.0 / audio_format_->get_sample_rate();
    timed->position = audio_position_.load();
    audio_position_ = timed->position + timed->duration;
    return timed;
  }

  void enable_audio(bool on) {
    // While the stream was off its packets were dropped, so the decoder's state and any queued
    // packets come from before the gap. Both are discarded; switching on a stream that is already
    // on changes nothing.
    if (on && !audio_enabled_ && audio_decoder_) {
      audio_queue_.clear();
      audio_decoder_->reset();
    }
    audio_enabled_ = on;
  }

  // ---- video side

  boost::shared_ptr<media_data_timed<video_data>> read_video() {
    if (!video_enabled_) return {};
    for (;;) {
      auto packet = read_packet(video_queue_);
      if (!packet) return {};
      auto decoded = video_decoder_->decode_timed(packet);
      // A decoder may need several packets before it gives a picture, so an empty result leads to
      // the next packet, not to the end.
      if (!decoded) continue;
      // The reported position is that of the last decoded picture, so after a seek it changes with
      // the next successful read.
      video_position_ = decoded->position;
      auto converted = boost::make_shared<media_data_timed<video_data>>();
      converted->data = picture_convert_->convert(decoded->data);
      converted->duration = decoded->duration;
      converted->position = decoded->position;
      return converted;
    }
  }

  void enable_video(bool on) {
    if (on && !video_enabled_ && video_decoder_) {
      video_decoder_->reset();
      video_queue_.clear();
    }
    video_enabled_ = on;
  }

  // Takes packets from the same queue as read_audio, so a packet fetched here is not decoded by a
  // later read.
  boost::shared_ptr<media_packet> read_audio_packet() { return read_packet(audio_queue_); }
  boost::shared_ptr<media_packet> read_video_packet() { return read_packet(video_queue_); }
  double get_audio_duration() const { return audio_duration_; }
  double get_video_duration() const { return video_duration_; }

  boost::shared_ptr<video_format> video_format_;
  boost::shared_ptr<audio_format> audio_format_;
  // Atomic, so a position can be polled while another thread reads. The flags and durations below
  // have no such protection.
  std::atomic<double> video_position_{0};
  std::atomic<double> audio_position_{0};
  bool video_enabled_ = false;
  bool audio_enabled_ = false;
  double video_duration_ = 0;
  double audio_duration_ = 0;
  double frame_rate_ = 0;

 private:
  void setUpVideo(int index, const stream_info& stream, boost::shared_ptr<video_decoder_info> info) {
    // A stream that reports no picture size cannot be scaled; the file is served without video.
    if (!info || info->get_width() <= 0 || info->get_height() <= 0) return;
    video_decoder_ = video_decoder_creator::create(info.get());
    if (!video_decoder_) return;
    // Keeps the aspect ratio and drops any fraction: 1280x720 becomes 640x360, and so does
    // 1280x721.
    const int height = static_cast<int>(info->get_height() * (static_cast<double>(kVideoWidth) / info->get_width()));
    video_format_ = video_format::create(kVideoWidth, height, zv_pixel_format_rgb24);
    picture_convert_ = picture_convert_creator::create(info->get_width(), info->get_height(), info->get_pix_fmt(),
                                                       kVideoWidth, height, zv_pixel_format_rgb24, kBicubic);
    // From time base units to milliseconds: 900000 units of 1/90000 s make 10000.
    video_duration_ = stream.get_duration() * stream.get_time_base().to_double() * 1000;
    // A rate with a zero denominator is unknown and is reported as 0 instead of being divided.
    frame_rate_ = stream.get_frame_rate().den != 0 ? stream.get_frame_rate().to_double() : 0;
    // Index, source and flag are set last. An early return above therefore leaves video() null,
    // and the stream's packets are not queued.
    video_index_ = index;
    video_source_ = std::make_unique<av_video_file_video_source>(this);
    video_enabled_ = true;
  }

  void setUpAudio(int index, const stream_info& stream, boost::shared_ptr<audio_decoder_info> info) {
    if (!info) return;
    audio_decoder_ = audio_decoder::create(info.get());
    if (!audio_decoder_) return;
    // The decoder gives samples in the stream's own format; the converter made from it brings them
    // to the common output format, which read_audio counts in.
    auto native = audio_format::create(info->get_sample_rate(), info->get_sample_format(), info->get_channels_count(),
                                       info->get_channel_layout());
    audio_convert_ = audio_convert_utils::create_resample_convert(audio_format_.get(), native.get());
    audio_duration_ = stream.get_duration() * stream.get_time_base().to_double() * 1000;
    audio_index_ = index;
    audio_source_ = std::make_unique<av_video_file_audio_source>(this);
    audio_enabled_ = true;
  }

  // Demuxes one packet into the queue of its stream; false at the end of the file.
  bool read_next_packet() {
    if (eof_) return false;
    auto packet = splitter_->read_packet();
    if (!packet) {
      // Stays set until a seek, so later reads at the end do not go back to the splitter.
      eof_ = true;
      return false;
    }
    const int index = packet->get_stream_index();
    // Packets of a disabled or unused stream are dropped here, so they do not pile up in a queue
    // that nobody empties.
    if (index == video_index_ && video_enabled_) {
      video_queue_.push(packet);
    } else if (index == audio_index_ && audio_enabled_) {
      audio_queue_.push(packet);
    }
    // True even for a dropped packet: it means that the file goes on, not that a queue has grown.
    return true;
  }

  boost::shared_ptr<media_packet> read_packet(packet_queue& queue) {
    for (;;) {
      // The size is checked first because a wait on an empty queue could last forever: this same
      // loop is what fills it.
      if (queue.size() != 0) {
        boost::shared_ptr<media_packet> packet;
        queue.wait_and_pop(packet);
        return packet;
      }
      // Each round may bring a packet of another stream, so the loop continues until this queue
      // gets one or the file ends.
      if (!read_next_packet()) return {};
    }
  }

  boost::shared_ptr<media_splitter> splitter_;
  boost::shared_ptr<audio_decoder> audio_decoder_;
  boost::shared_ptr<video_decoder> video_decoder_;
  boost::shared_ptr<picture_convert> picture_convert_;
  boost::shared_ptr<audio_convert> audio_convert_;
  // Negative means no stream was chosen; packet indexes are compared with these two.
  int audio_index_ = -1;
  int video_index_ = -1;
  bool video_seen_ = false;
  std::unique_ptr<av_video_file_video_source> video_source_;
  std::unique_ptr<av_video_file_audio_source> audio_source_;
  packet_queue video_queue_;
  packet_queue audio_queue_;
  bool eof_ = false;
};

double av_video_file_audio_source::get_duration() { return owner_->audio_duration_; }
double av_video_file_audio_source::get_current_pos() { return owner_->audio_position_.load(); }
double av_video_file_audio_source::skip(double ms) {
  // The skipped sound is decoded and thrown away, which moves the position by what was really
  // read. With audio disabled nothing moves.
  owner_->read_audio(ms);
  return owner_->audio_position_.load();
}
bool av_video_file_audio_source::enabled() { return owner_->audio_enabled_; }
void av_video_file_audio_source::enabled(bool on) { owner_->enable_audio(on); }
boost::shared_ptr<media_data_timed<audio_data>> av_video_file_audio_source::read_audio(double ms) {
  return owner_->read_audio(ms);
}
boost::shared_ptr<audio_format> av_video_file_audio_source::get_audio_format() { return owner_->audio_format_; }

double av_video_file_video_source::get_duration() { return owner_->video_duration_; }
double av_video_file_video_source::get_current_pos() { return owner_->video_position_.load(); }
double av_video_file_video_source::skip(double ms) {
  double sum = 0;
  // Whole pictures are read, so the skip can overshoot: for 100 ms with pictures of 40 ms, three
  // are taken, 120 ms in all. Each one is decoded and scaled as in a normal read.
  while (sum < ms) {
    auto picture = owner_->read_video();
    if (!picture) break;
    sum += picture->duration;
  }
  return owner_->video_position_.load();
}
bool av_video_file_video_source::enabled() { return owner_->video_enabled_; }
void av_video_file_video_source::enabled(bool on) { owner_->enable_video(on); }
boost::shared_ptr<media_data_timed<video_data>> av_video_file_video_source::read_video() { return owner_->read_video(); }
boost::shared_ptr<video_format> av_video_file_video_source::get_video_format() { return owner_->video_format_; }
double av_video_file_video_source::get_frame_rate() { return owner_->frame_rate_; }

class av_video_file : public av_source {
 public:
  explicit av_video_file(const char* path) : av_source(new av_video_file_impl(path)) {}
};

}  // namespace

boost::shared_ptr<av_source> av_source_creator::create(const char* path) {
  // The file is opened and its streams are set up during this call, so exceptions from that work
  // reach the caller here.
  return boost::make_shared<av_video_file>(path);
}

}  // namespace velmora::media
