// The media splitter: opens a container by path or over a byte source of the caller's, reads its
// stream information and hands out its packets one by one, each labelled with the media type, time
// base and frame rate of its stream.
//
// On FFmpeg 5.1 the packets av_read_frame returns own their data (reference-counted), so the old
// av_dup_packet step is gone, and a stream's media type comes from its codec parameters
// (AVStream::codecpar) in place of its codec context. A byte source's read answering 0 is passed on
// as AVERROR_EOF, which FFmpeg 5.1 expects at the end of the input.
#pragma once

#include "velmora/ffmpeg/media_info.h"
#include "velmora/ffmpeg/media_packet.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>

namespace velmora::media {

class media_splitter : private interface_base {
 public:
  class Impl : public impl_base {
   public:
    virtual boost::shared_ptr<media_packet> read_packet() = 0;
    virtual void seek(long long timestamp) = 0;
    virtual boost::shared_ptr<file_info_general> get_file_info() const = 0;
    virtual boost::shared_ptr<stream_info> get_stream_info(unsigned int index) const = 0;
    virtual bool is_eof() const = 0;
  };
  // Reading or seeking failed; what() is the SDK's default text.
  class error : public virtual errors::media::error {
   public:
    error() { setMessage("velmora sdk error"); }
    error(const error& other) : errors::zv_error(other), errors::media::error(other) { setMessage(other.what()); }
  };

  explicit media_splitter(Impl* impl) : impl_(impl) {}
  virtual ~media_splitter() { delete impl_; }

  // The next packet; empty at the end of the input (a read error of the input counts as its end).
  // A packet of a stream that appeared after opening is skipped with a log line.
  boost::shared_ptr<media_packet> read_packet() { return impl_->read_packet(); }
  // In the file information's time base (1/1000000 second).
  void seek(long long timestamp) { impl_->seek(timestamp); }
  // The same object on every call.
  boost::shared_ptr<file_info_general> get_file_info() const { return impl_->get_file_info(); }
  // A new snapshot per call; invalid_argument when index is not below the number of streams.
  boost::shared_ptr<stream_info> get_stream_info(unsigned int index) const { return impl_->get_stream_info(index); }
  bool is_eof() const { return impl_->is_eof(); }

 private:
  Impl* impl_;
};

// A byte source of the caller's. read and seek answer as FFmpeg's I/O callbacks do (a count or a
// position, or a negative FFmpeg error); size answers the total size, negative when unknown.
class InputStream {
 public:
  virtual ~InputStream() = default;
  virtual int read(unsigned char* buffer, int size) = 0;
  virtual int64_t seek(int64_t offset, int whence) = 0;
  virtual int64_t size() = 0;
};

class media_splitter_creator {
 public:
  // Opens a file (UTF-8 path). Throws failure "could't open file" or "could't receive stream info".
  static boost::shared_ptr<media_splitter> create(const char* path);
  // Opens a byte source; an empty or unknown format name lets FFmpeg probe. Throws failure
  // "could't open stream" or "could't receive stream info".
  static boost::shared_ptr<media_splitter> create(boost::shared_ptr<InputStream> stream, std::string format);
};

}  // namespace velmora::media
