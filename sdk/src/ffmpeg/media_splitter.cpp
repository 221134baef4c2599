// The splitter over libavformat: opening by path or over a caller's byte source, packets with
// their stream labels, seeking, stream information.
#include "ff_internal.h"

#include "velmora/core/Log2.h"

#include <boost/make_shared.hpp>

#include <memory>
#include <vector>

namespace velmora::media {

namespace {

// Opens a container by path, over a caller's byte source or from a context that is already open,
// and turns its frames into labelled packets. Opening records the type, time base and frame rate
// of each stream in three parallel tables indexed by stream number. read_packet looks its labels
// up there and updates the end-of-input flag with each read, while stream information is taken
// from the live container on request. FFmpeg's negative results become exceptions, apart from
// those that mean the input has ended or should be tried again.
InitializeFFMPEG initializeFFMPEG;

constexpr int kInputBufferSize = 4096;

// The I/O context over a caller's byte source. It frees the I/O context and its buffer itself
// (FFmpeg leaves a caller's I/O context alone when it closes the container, and may have replaced
// the buffer by then).
class FFMPEGInputContext {
 public:
  explicit FFMPEGInputContext(boost::shared_ptr<InputStream> stream) : stream_(std::move(stream)) {
    auto* buffer = static_cast<unsigned char*>(av_malloc(kInputBufferSize));
    if (buffer == nullptr) VELMORA_THROW(errors::bad_alloc());
    // The zero makes the context read-only. FFmpeg keeps this object's address as the opaque
    // pointer for both callbacks, so the object must stay where it is; that is why copying is
    // deleted below.
    io_ = avio_alloc_context(buffer, kInputBufferSize, 0, this, &FFMPEGInputContext::read, nullptr,
                             &FFMPEGInputContext::seek);
    if (io_ == nullptr) {
      // On failure the buffer is still ours, and the destructor does not run for a constructor
      // that throws.
      av_free(buffer);
      VELMORA_THROW(errors::bad_alloc());
    }
  }
  ~FFMPEGInputContext() {
    // The buffer is reached through io_, so it has to go before the context that holds its
    // address.
    if (io_ != nullptr) av_freep(&io_->buffer);
    avio_context_free(&io_);
  }
  FFMPEGInputContext(const FFMPEGInputContext&) = delete;
  FFMPEGInputContext& operator=(const FFMPEGInputContext&) = delete;

  AVIOContext* getAvIoContext() const { return io_; }

  static int read(void* opaque, unsigned char* buffer, int size) {
    const int result = static_cast<FFMPEGInputContext*>(opaque)->stream_->read(buffer, size);
    // FFmpeg does not accept 0 as the end of the input, so the source's 0 is translated. Positive
    // counts and negative errors pass through.
    return result == 0 ? AVERROR_EOF : result;
  }
  static int64_t seek(void* opaque, int64_t offset, int whence) {
    auto* self = static_cast<FFMPEGInputContext*>(opaque);
    // With AVSEEK_SIZE FFmpeg asks for the total length and expects no movement, so this must not
    // reach the source's seek.
    if (whence == AVSEEK_SIZE) return self->stream_->size();
    return self->stream_->seek(offset, whence);
  }

 private:
  boost::shared_ptr<InputStream> stream_;
  AVIOContext* io_ = nullptr;
};

// avformat_close_input also frees the context and clears the pointer it is given, which here is
// only the local copy.
void closeInput(AVFormatContext* ctx) {
  if (ctx != nullptr) avformat_close_input(&ctx);
}

[[noreturn]] void throwOpenFailure(const char* text, int result) {
  VELMORA_THROW(errors::failure(text) << boost::errinfo_errno(-result)
                                      << boost::errinfo_api_function("av_open_input_file"));
}

boost::shared_ptr<AVFormatContext> zv_av_open_input_file(const char* path, const AVInputFormat* format,
                                                          AVDictionary** options) {
  AVFormatContext* ctx = nullptr;
  const int result = avformat_open_input(&ctx, path ? path : "", format, options);
  if (result < 0) throwOpenFailure("could't open file", result);
  return boost::shared_ptr<AVFormatContext>(ctx, closeInput);
}

boost::shared_ptr<AVFormatContext> zv_av_open_input_file(boost::shared_ptr<InputStream> stream,
                                                          const AVInputFormat* format, AVDictionary** options) {
  // Created before the container, so a throw at any later step releases the I/O context and the
  // byte source.
  auto input = std::make_shared<FFMPEGInputContext>(std::move(stream));
  AVFormatContext* ctx = avformat_alloc_context();
  if (ctx == nullptr) VELMORA_THROW(errors::bad_alloc());
  // Setting pb beforehand makes FFmpeg read through our callbacks; the name passed to the open
  // call is then just a label.
  ctx->pb = input->getAvIoContext();
  // On failure FFmpeg frees the container; the input context frees the I/O context.
  const int result = avformat_open_input(&ctx, "inputstream", format, options);
  if (result < 0) throwOpenFailure("could't open stream", result);
  // The deleter holds a reference to the input context, keeping the byte source alive as long as
  // the container. The container is closed first, because closing may still use the I/O context.
  return boost::shared_ptr<AVFormatContext>(ctx, [input](AVFormatContext* c) mutable {
    closeInput(c);
    input.reset();
  });
}

// Reads ahead to fill in what the headers leave out, and may discover further streams, so stream
// counts should be taken after it.
void zv_av_find_stream_info(AVFormatContext* ctx) {
  const int result = avformat_find_stream_info(ctx, nullptr);
  if (result < 0)
    VELMORA_THROW(errors::failure("could't receive stream info")
                  << boost::errinfo_errno(-result) << boost::errinfo_api_function("av_find_stream_info"));
}

boost::shared_ptr<AVPacket> zv_av_create_packet() {
  AVPacket* packet = av_packet_alloc();
  if (packet == nullptr) VELMORA_THROW(errors::bad_alloc());
  return boost::shared_ptr<AVPacket>(packet, [](AVPacket* p) { av_packet_free(&p); });
}

// The next packet, or empty with `eof` set at the end of the input. Packets that av_read_frame
// returns own their data (refcounted), so no copy is needed as with the old av_dup_packet.
boost::shared_ptr<AVPacket> zv_av_read_frame(AVFormatContext* ctx, bool& eof) {
  if (ctx == nullptr) VELMORA_THROW(errors::invalid_operation());
  eof = false;
  auto packet = zv_av_create_packet();
  int result;
  do {
    // EAGAIN means no packet is ready yet, so the call is repeated at once, without a pause, until
    // the input gives another answer.
    result = av_read_frame(ctx, packet.get());
  } while (result == AVERROR(EAGAIN));
  // An I/O error is reported as the end of the input too, so a file that breaks off ends quietly.
  // Other errors throw.
  if (result == AVERROR_EOF || result == AVERROR(EIO)) {
    eof = true;
    return {};
  }
  if (result < 0)
    VELMORA_THROW(media_splitter::error() << boost::errinfo_errno(-result) << boost::errinfo_api_function("av_read_frame"));
  return packet;
}

void zv_av_seek_frame(AVFormatContext* ctx, int stream_index, long long timestamp, int flags) {
  if (ctx == nullptr) VELMORA_THROW(errors::invalid_operation());
  const int result = av_seek_frame(ctx, stream_index, timestamp, flags);
  if (result < 0)
    VELMORA_THROW(media_splitter::error() << boost::errinfo_errno(-result) << boost::errinfo_api_function("av_seek_frame"));
}

class av_media_splitter_impl : public media_splitter::Impl {
 public:
  explicit av_media_splitter_impl(const char* path) {
    AVDictionary* options = nullptr;
    // Makes the MPEG-TS demuxer scan all program map tables; with other formats the entry stays
    // unused in the dictionary.
    av_dict_set(&options, "scan_all_pmts", "1", 0);
    try {
      auto ctx = zv_av_open_input_file(path, nullptr, &options);
      // FFmpeg hands back the entries it did not consume, so the dictionary needs freeing after
      // success as well. The call also nulls the pointer, so the handler below can repeat it if
      // initParams throws.
      av_dict_free(&options);
      initParams(std::move(ctx), true);
    } catch (...) {
      av_dict_free(&options);
      throw;
    }
  }
  av_media_splitter_impl(boost::shared_ptr<InputStream> stream, const std::string& format) {
    // An empty or unknown format name gives null, and FFmpeg then probes the content to find the
    // format.
    const AVInputFormat* input_format = format.empty() ? nullptr : av_find_input_format(format.c_str());
    initParams(zv_av_open_input_file(std::move(stream), input_format, nullptr), true);
  }
  // The context comes from outside already opened, so no stream analysis is run on it and its
  // streams are taken as they stand.
  explicit av_media_splitter_impl(boost::shared_ptr<AVFormatContext> ctx) { initParams(std::move(ctx), false); }

  boost::shared_ptr<media_packet> read_packet() override {
    for (;;) {
      bool eof = false;
      auto packet = zv_av_read_frame(context_.get(), eof);
      // Set before the return below, so that after an empty result is_eof already tells that the
      // input has ended.
      eof_ = eof;
      if (!packet) return {};
      const int index = packet->stream_index;
      // The tables cover only the streams known at opening. With two streams the valid indexes are
      // 0 and 1, and a packet of stream 2 is dropped. The sign is tested first, because the cast
      // would turn a negative index into a huge one.
      if (index < 0 || static_cast<size_t>(index) >= types_.size()) {
        // A stream the container added while being read: nothing describes it, so it is skipped.
        Log2::write_impl(log::info, "media_splitter: skipped a packet of stream " + std::to_string(index) +
                                        " that was not there at opening");
        continue;
      }
      return boost::make_shared<ff_media_packet>(packet, types_[index], time_bases_[index], frame_rates_[index]);
    }
  }

  // Stream -1 lets FFmpeg pick a default stream, and the timestamp then counts in microseconds,
  // not in a stream's time base. The end flag keeps its value until the next read_packet.
  void seek(long long timestamp) override { zv_av_seek_frame(context_.get(), -1, timestamp, 0); }

  boost::shared_ptr<file_info_general> get_file_info() const override { return file_info_; }

  boost::shared_ptr<stream_info> get_stream_info(unsigned int index) const override {
    if (!context_) VELMORA_THROW(errors::invalid_operation());
    // Compared with the container's present count, not the tables, so a stream that appeared
    // during reading can be described even though its packets are skipped.
    if (index >= context_->nb_streams) VELMORA_THROW(errors::invalid_argument());
    return ff_stream_info::create(context_.get(), context_->streams[index]);
  }

  bool is_eof() const override { return eof_; }

 private:
  // Fills the state shared by the three constructors. Analysis has to precede the count, since it
  // may add streams, and the three tables must keep equal lengths because read_packet checks its
  // index against types_ alone.
  void initParams(boost::shared_ptr<AVFormatContext> ctx, bool find_stream_info) {
    if (find_stream_info) zv_av_find_stream_info(ctx.get());
    file_info_ = boost::make_shared<ff_file_info_general>(ctx.get());
    const unsigned count = ctx->nb_streams;
    // The video type is the starting label and stays for a stream that has no codec parameters.
    types_.assign(count, zv_media_type_video);
    time_bases_.assign(count, zv_rational_t{});
    frame_rates_.assign(count, zv_rational_t{});
    for (unsigned i = 0; i < count; ++i) {
      const AVStream* stream = ctx->streams[i];
      if (stream == nullptr) continue;
      time_bases_[i] = detail::to_zv(stream->time_base);
      frame_rates_[i] = detail::to_zv(stream->r_frame_rate);
      if (stream->codecpar != nullptr) types_[i] = stream->codecpar->codec_type;
    }
    // Moved last, because the lines above still read through ctx, which is null after the move.
    context_ = std::move(ctx);
    eof_ = false;
  }

  boost::shared_ptr<AVFormatContext> context_;
  boost::shared_ptr<file_info_general> file_info_;
  // True until initParams has accepted a container.
  bool eof_ = true;
  std::vector<zv_media_type_t> types_;
  std::vector<zv_rational_t> time_bases_;
  std::vector<zv_rational_t> frame_rates_;
};

}  // namespace

ff_media_splitter::ff_media_splitter(const char* path) : media_splitter(new av_media_splitter_impl(path)) {}
ff_media_splitter::ff_media_splitter(boost::shared_ptr<InputStream> stream)
    : media_splitter(new av_media_splitter_impl(std::move(stream), std::string())) {}
ff_media_splitter::ff_media_splitter(boost::shared_ptr<InputStream> stream, const std::string& format)
    : media_splitter(new av_media_splitter_impl(std::move(stream), format)) {}
ff_media_splitter::ff_media_splitter(boost::shared_ptr<AVFormatContext> context)
    : media_splitter(new av_media_splitter_impl(std::move(context))) {}

boost::shared_ptr<media_splitter> media_splitter_creator::create(const char* path) {
  return boost::make_shared<ff_media_splitter>(path);
}

boost::shared_ptr<media_splitter> media_splitter_creator::create(boost::shared_ptr<InputStream> stream,
                                                                 std::string format) {
  return boost::make_shared<ff_media_splitter>(std::move(stream), format);
}

}  // namespace velmora::media
