// The splitter over files and over a caller's byte source: streams, packet labels, the end of the
// input, seeking and the open failures.
#include "log_capture.h"
#include "media_fixtures.h"

#include "velmora/ffmpeg/ffmpeg_objects.h"

#include <boost/exception/errinfo_api_function.hpp>
#include <boost/exception/errinfo_errno.hpp>
#include <boost/exception/get_error_info.hpp>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

using namespace velmora;
using namespace velmora::media;

// ffprobe prints a rational as two numbers with a slash, so "1/1000" becomes {1, 1000}.
zv_rational_t parseRational(const std::string& text) {
  const auto slash = text.find('/');
  return {std::stoi(text.substr(0, slash)), std::stoi(text.substr(slash + 1))};
}

TEST(MediaSplitter, ReadsEveryPacketWithItsStreamLabels) {
  test::MediaFixtures fixtures;
  const std::string file = fixtures.shortVideo();
  auto splitter = media_splitter_creator::create(file.c_str());
  auto info = splitter->get_file_info();
  ASSERT_EQ(info->get_streams_count(), 2u);
  // A second call has to return the same info object, not a fresh one.
  EXPECT_EQ(splitter->get_file_info(), info);
  EXPECT_EQ(info->get_time_base(), (zv_rational_t{1, 1000000}));
  // Widens the path byte by byte, which matches the reported name as long as the path is plain
  // ASCII.
  EXPECT_EQ(info->get_file_name(), std::wstring(file.begin(), file.end()));
  // The size is reported as 0 although the file has content, so it cannot be used to tell an empty
  // file.
  EXPECT_EQ(info->get_file_size(), 0);
  EXPECT_EQ(info->get_format_name(), "matroska,webm");

  // The expected rationals come from ffprobe, so the splitter is compared with an independent
  // reading of the same file.
  const zv_rational_t videoBase = parseRational(test::probeStream(file, "v", "time_base"));
  const zv_rational_t videoRate = parseRational(test::probeStream(file, "v", "r_frame_rate"));
  EXPECT_EQ(splitter->get_stream_info(0)->get_decoder_info()->get_codec_type(), zv_media_type_video);
  EXPECT_EQ(splitter->get_stream_info(1)->get_decoder_info()->get_codec_type(), zv_media_type_audio);
  EXPECT_EQ(splitter->get_stream_info(0)->get_frame_rate(), videoRate);
  // With two streams the valid indexes are 0 and 1; 2 is the first one past the end.
  EXPECT_THROW(splitter->get_stream_info(2), errors::invalid_argument);

  int counts[2] = {0, 0};
  EXPECT_FALSE(splitter->is_eof());
  while (auto packet = splitter->read_packet()) {
    const int index = packet->get_stream_index();
    // Must stop the test here, because the index is used for the counts array on the next line.
    ASSERT_TRUE(index == 0 || index == 1) << index;
    ++counts[index];
    EXPECT_TRUE(packet->is_valid());
    EXPECT_GT(packet->get_size(), 0);
    EXPECT_EQ(packet->get_media_type(), index == 0 ? zv_media_type_video : zv_media_type_audio);
    if (index == 0) {
      EXPECT_EQ(packet->get_time_base(), videoBase);
      EXPECT_EQ(packet->get_frame_rate(), videoRate);
    }
    // Holds after the last packet too: the end is reported once a read has come back empty, not
    // when the final packet is handed out.
    EXPECT_FALSE(splitter->is_eof());
  }
  EXPECT_TRUE(splitter->is_eof());
  // Reading again after the end gives another empty result and does not throw.
  EXPECT_FALSE(splitter->read_packet());
  // 1 second at 25 pictures per second, with one packet per picture. The audio check is a lower
  // bound, since its packet count depends on how the encoder cuts frames.
  EXPECT_EQ(counts[0], 25);
  EXPECT_GT(counts[1], 10);

  // Back to the start: the first packet comes again.
  splitter->seek(0);
  // The seek must also clear the end state, otherwise this read would stay empty.
  auto again = splitter->read_packet();
  ASSERT_TRUE(again);
  EXPECT_FALSE(splitter->is_eof());
}

// A container that shows a stream more than the splitter was told of at opening (as one that adds
// streams while it is read): that stream's packets are skipped, with a log line.
TEST(MediaSplitter, PacketsOfUnknownStreamsAreSkipped) {
  test::MediaFixtures fixtures;
  const std::string file = fixtures.shortVideo();
  AVFormatContext* raw = nullptr;
  ASSERT_EQ(avformat_open_input(&raw, file.c_str(), nullptr, nullptr), 0);
  // The container is shared with the splitter; the deleter closes it through the address of its
  // own pointer copy, as avformat_close_input expects.
  boost::shared_ptr<AVFormatContext> container(raw, [](AVFormatContext* c) { avformat_close_input(&c); });
  ASSERT_GE(avformat_find_stream_info(raw, nullptr), 0);
  ASSERT_EQ(raw->nb_streams, 2u);
  raw->nb_streams = 1;  // the splitter learns of the video stream only
  ff_media_splitter splitter(container);
  // Restored before the first read, so the container knows both streams while the splitter's list
  // still has one. Closing the container also relies on the full count to free both streams.
  raw->nb_streams = 2;

  // Has to exist before the reads, as the log lines are written while packets are skipped.
  test::LogCapture log;
  int packets = 0;
  // A skipped packet must not surface as an empty result, because that would end this loop early;
  // the count of 25 below checks it.
  while (auto packet = splitter.read_packet()) {
    EXPECT_EQ(packet->get_stream_index(), 0);
    EXPECT_EQ(packet->get_media_type(), zv_media_type_video);
    ++packets;
  }
  EXPECT_EQ(packets, 25);
  // Asks for at least one line, so the test does not depend on how many of the skipped packets are
  // logged.
  EXPECT_GT(log.count("media_splitter: skipped a packet of stream 1"), 0u);
}

TEST(MediaSplitter, OpenFailures) {
  test::MediaFixtures fixtures;
  const std::string missing = fixtures.path("missing.mp3");
  try {
    media_splitter_creator::create(missing.c_str());
    FAIL() << "opened a missing file";
  } catch (const errors::failure& e) {
    EXPECT_STREQ(e.what(), "could't open file");
    ASSERT_NE(boost::get_error_info<boost::errinfo_errno>(e), nullptr);
    // The attached value is the positive errno, not FFmpeg's negative error code.
    EXPECT_EQ(*boost::get_error_info<boost::errinfo_errno>(e), ENOENT);
    EXPECT_STREQ(*boost::get_error_info<boost::errinfo_api_function>(e), "av_open_input_file");
  }
  const std::string text = fixtures.notMedia();
  // The file opens here, but its text matches no container format; the empty file below has no
  // bytes to recognise at all. Both end in the same error type as a missing file.
  EXPECT_THROW(media_splitter_creator::create(text.c_str()), errors::failure);
  const std::string empty = fixtures.writeFile("empty.wav", "");
  EXPECT_THROW(media_splitter_creator::create(empty.c_str()), errors::failure);
}

// A byte source over bytes in memory.
class MemoryInput : public InputStream {
 public:
  explicit MemoryInput(std::string bytes) : bytes_(std::move(bytes)) {}
  // Copies at most what is left. At the end it returns AVERROR_EOF, since FFmpeg does not take 0
  // as an end of input. The subtraction cannot wrap because position_ stays within the size of
  // bytes_.
  int read(unsigned char* buffer, int size) override {
    const size_t n = std::min(static_cast<size_t>(size), bytes_.size() - position_);
    if (n == 0) return AVERROR_EOF;
    std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    return static_cast<int>(n);
  }
  int64_t seek(int64_t offset, int whence) override {
    // A whence other than SEEK_SET and SEEK_CUR counts from the end: with 100 bytes, an offset of
    // -10 gives 90.
    int64_t target = whence == SEEK_SET ? offset : whence == SEEK_CUR ? static_cast<int64_t>(position_) + offset
                                                                      : static_cast<int64_t>(bytes_.size()) + offset;
    // The position just past the last byte is allowed, and the next read then reports the end. A
    // refused seek leaves the old position in place.
    if (target < 0 || target > static_cast<int64_t>(bytes_.size())) return AVERROR(EINVAL);
    position_ = static_cast<size_t>(target);
    return target;
  }
  int64_t size() override { return static_cast<int64_t>(bytes_.size()); }

 private:
  std::string bytes_;
  // Stays between 0 and bytes_.size(): read() adds no more than what is left and seek() refuses
  // targets outside.
  size_t position_ = 0;
};

TEST(MediaSplitter, CustomInputProbesTheFormat) {
  test::MediaFixtures fixtures;
  std::ifstream in(fixtures.toneWav(), std::ios::binary);
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The format name is a hint: an empty, a right and an unknown name must all open the same
  // stream.
  for (const std::string format : {"", "wav", "no-such-format"}) {
    SCOPED_TRACE(format);
    // Each pass gets a new input, so reading starts at position 0 again.
    auto splitter = media_splitter_creator::create(boost::make_shared<MemoryInput>(bytes), format);
    ASSERT_EQ(splitter->get_file_info()->get_streams_count(), 1u);
    // There is no path to report for a byte source, so a fixed name stands in its place.
    EXPECT_EQ(splitter->get_file_info()->get_file_name(), L"inputstream");
    long long total = 0;
    while (auto packet = splitter->read_packet()) total += packet->get_size();
    // 0.5 s at 44100 Hz is 22050 samples of 4 bytes, 88200 bytes in all.
    EXPECT_EQ(total, 22050 * 4);
  }
  // 300 equal bytes match no format, so probing fails even though the input can be read.
  EXPECT_THROW(media_splitter_creator::create(boost::make_shared<MemoryInput>(std::string(300, 'x')), ""),
               errors::failure);
}

TEST(MediaSplitter, StreamSnapshots) {
  test::MediaFixtures fixtures;
  const std::string file = fixtures.toneWav();
  auto splitter = media_splitter_creator::create(file.c_str());
  auto stream = splitter->get_stream_info(0);
  EXPECT_EQ(stream->get_index(), 0);
  EXPECT_EQ(stream->get_time_base(), (zv_rational_t{1, 44100}));
  // The time base is 1/44100, so the duration counts samples: 22050 is half a second.
  EXPECT_EQ(stream->get_duration(), 22050);
  EXPECT_TRUE(stream->get_language().empty());
  EXPECT_TRUE(stream->get_metadata()->empty());
  // The stream returns a general decoder info; the sound values are reached through a cast, which
  // gives null for another kind of stream.
  auto decoder = boost::dynamic_pointer_cast<audio_decoder_info>(stream->get_decoder_info());
  ASSERT_TRUE(decoder);
  EXPECT_EQ(decoder->get_sample_rate(), 44100);
  EXPECT_EQ(decoder->get_channels_count(), 2);
  EXPECT_EQ(decoder->get_channel_layout(), 0);  // a plain WAV header names no layout
  EXPECT_EQ(decoder->get_sample_format(), zv_sample_fmt_s16);
  EXPECT_EQ(decoder->get_sample_align(), 4);
  EXPECT_EQ(decoder->get_extradata(), nullptr);
  EXPECT_EQ(decoder->get_codec_base(), 0);
  EXPECT_THROW(ff_stream_info::create(nullptr, nullptr), errors::invalid_pointer);

  // A stream without a duration of its own takes the container's, rounded to its time base; a
  // data stream is described without picture or sound values.
  std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)> container(avformat_alloc_context(),
                                                                         avformat_free_context);
  // The container owns the new stream and frees it, so the test must not release it by itself.
  AVStream* data = avformat_new_stream(container.get(), nullptr);
  data->time_base = {1, 44100};
  // Marks the duration as unknown, which makes the snapshot turn to the container's value.
  data->duration = AV_NOPTS_VALUE;
  data->codecpar->codec_type = AVMEDIA_TYPE_DATA;
  // Container durations are in microseconds: 1500000 is 1.5 s, and 1.5 * 44100 = 66150 in the
  // stream's time base.
  container->duration = 1500000;
  auto snapshot = ff_stream_info::create(container.get(), data);
  EXPECT_EQ(snapshot->get_duration(), 66150);
  // 2 is the number of AVMEDIA_TYPE_DATA, passed through as it is.
  EXPECT_EQ(snapshot->get_decoder_info()->get_codec_type(), 2);
  EXPECT_FALSE(boost::dynamic_pointer_cast<video_decoder_info>(snapshot->get_decoder_info()));
  EXPECT_FALSE(boost::dynamic_pointer_cast<audio_decoder_info>(snapshot->get_decoder_info()));
  EXPECT_THROW(create_ff_decoder_info(nullptr), errors::invalid_pointer);
}

}  // namespace
