// A playable source: opens a media file and serves its first audio stream as timed blocks of
// 44100 Hz, 16-bit stereo samples and its first video stream as timed 640-pixel-wide RGB pictures,
// each pulled on demand. Demuxing is lazy: a reader of one stream reads packets until one of its
// stream turns up and queues the others' packets for them.
#pragma once

#include "velmora/async/media_settings.h"
#include "velmora/ffmpeg/audio_format.h"
#include "velmora/ffmpeg/video.h"

#include <boost/core/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

namespace velmora::media {

class media_source {
 public:
  virtual double get_duration() = 0;
  virtual double get_current_pos() = 0;
  virtual double skip(double ms) = 0;
  virtual bool enabled() = 0;
  virtual void enabled(bool on) = 0;
  virtual ~media_source() = default;
};

class audio_source : public media_source {
 public:
  // About `ms` worth of samples (rounded to whole frames); null when nothing is left or the
  // stream is disabled.
  virtual boost::shared_ptr<media_data_timed<audio_data>> read_audio(double ms) = 0;
  virtual boost::shared_ptr<audio_format> get_audio_format() = 0;
};

class video_source : public media_source {
 public:
  virtual boost::shared_ptr<media_data_timed<video_data>> read_video() = 0;
  virtual boost::shared_ptr<video_format> get_video_format() = 0;
  virtual double get_frame_rate() = 0;
};

class av_source : private interface_base {
 public:
  class Impl : private boost::noncopyable {
   public:
    virtual video_source* video() = 0;
    virtual audio_source* audio() = 0;
    virtual void seek(double ms) = 0;
    virtual void apply_settings(boost::shared_ptr<media_settings> settings) = 0;
    virtual ~Impl() = default;
  };

  explicit av_source(Impl* impl) : impl_(impl) {}
  virtual ~av_source() { delete impl_; }

  // The sub-sources; null when the file has no stream of that kind. They live as long as the source.
  video_source* video() { return impl_->video(); }
  audio_source* audio() { return impl_->audio(); }
  // Repositions the audio side (in ms); the next read_audio starts there.
  void seek(double ms) { impl_->seek(ms); }
  void apply_settings(boost::shared_ptr<media_settings> settings) { impl_->apply_settings(settings); }

 private:
  Impl* impl_;
};

class av_source_creator {
 public:
  // A source over the file (UTF-8 path). Errors of opening and of creating the decoders propagate.
  static boost::shared_ptr<av_source> create(const char* path);
};

}  // namespace velmora::media
