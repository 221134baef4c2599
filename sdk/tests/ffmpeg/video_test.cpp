// Video decoding with timing, pictures and the converter (including pictures of another size than
// the converter was made for).
#include "media_fixtures.h"

#include "velmora/ffmpeg/ffmpeg_objects.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace velmora;
using namespace velmora::media;

// What openVideo() found. Without a video stream, info and decoder stay null and index stays -1,
// so the tests assert the decoder before they use the rest.
struct OpenedVideo {
  boost::shared_ptr<media_splitter> splitter;
  boost::shared_ptr<video_decoder_info> info;
  boost::shared_ptr<video_decoder> decoder;
  int index = -1;
};

// Takes the first video stream and stops looking; the loop's position becomes the index that
// packets are compared with later.
OpenedVideo openVideo(const std::string& file) {
  OpenedVideo v;
  v.splitter = media_splitter_creator::create(file.c_str());
  for (unsigned i = 0; i < v.splitter->get_file_info()->get_streams_count(); ++i) {
    auto info = v.splitter->get_stream_info(i)->get_decoder_info();
    if (info->get_codec_type() == zv_media_type_video) {
      v.info = boost::dynamic_pointer_cast<video_decoder_info>(info);
      v.index = static_cast<int>(i);
      break;
    }
  }
  if (v.info) v.decoder = video_decoder_creator::create(v.info.get());
  return v;
}

TEST(MediaVideo, DecodesTimedPictures) {
  test::MediaFixtures fixtures;
  const std::string file = fixtures.shortVideo();
  auto v = openVideo(file);
  ASSERT_TRUE(v.decoder);
  EXPECT_EQ(v.info->get_width(), 160);
  EXPECT_EQ(v.info->get_height(), 120);
  EXPECT_EQ(v.decoder->get_additional_info()->get_codec_name(), "mpeg4");
  EXPECT_NE(v.decoder->get_additional_info()->get_codec_long_name(), "mpeg4");
  // Two calls must give the same object, not a new one per call.
  EXPECT_EQ(v.decoder->get_additional_info(), v.decoder->get_additional_info());

  std::vector<boost::shared_ptr<media_data_timed<video_data>>> pictures;
  int packets = 0;
  while (auto packet = v.splitter->read_packet()) {
    // Packets of other streams must neither reach the video decoder nor enter the count, which is
    // compared with the number of pictures.
    if (packet->get_stream_index() != v.index) continue;
    ++packets;
    // An empty result is no failure here: the decoder may need further packets before it can hand
    // out a picture.
    if (auto picture = v.decoder->decode_timed(packet)) pictures.push_back(picture);
  }
  // Pictures still held by the decoder at the end are not drained: one per frame of B-frame delay.
  const long long probed = test::probeDecodedPictures(file);
  // In this file one video packet carries one picture, so the two counts agree. The decoder may
  // still hold back up to three pictures at the end.
  EXPECT_EQ(packets, probed);
  EXPECT_LE(static_cast<long long>(pictures.size()), probed);
  EXPECT_GE(static_cast<long long>(pictures.size()), probed - 3);
  // Stops the test here if there are fewer than two pictures, because pictures[0] and pictures[1]
  // are read below.
  ASSERT_GE(pictures.size(), 2u);
  for (size_t i = 0; i < pictures.size(); ++i) {
    const auto& p = pictures[i];
    EXPECT_EQ(p->data->get_width(), 160);
    EXPECT_EQ(p->data->get_height(), 120);
    EXPECT_EQ(p->data->get_pixel_format(), 0);  // planar YUV 4:2:0
    // 160 * 120 = 19200 bytes of luma and two chroma planes of 80 * 60 = 4800 give 28800, so the
    // rows carry no padding.
    EXPECT_EQ(p->data->get_data_size(), 160u * 120 * 3 / 2);
    EXPECT_NEAR(p->duration, 40.0, 1e-6) << i;
    if (i > 0) {
      EXPECT_GT(p->position, pictures[i - 1]->position) << i;
    }
  }
  // Each picture is a copy of its own.
  EXPECT_NE(pictures[0]->data->get_data(), pictures[1]->data->get_data());

  auto info = v.decoder->get_decoder_info();
  EXPECT_EQ(info->get_width(), 160);
}

// A 4x2 grey picture stream: every packet of 8 bytes decodes into one picture at once.
class GreyInfo : public video_decoder_info::Impl {
 public:
  const unsigned char* get_extradata() const override { return nullptr; }
  int get_extradata_size() const override { return 0; }
  std::string get_codec_name() const override { return {}; }
  // TimingRules sets this to 1 to see the creator refuse the stream; with 0 it gets a decoder.
  int get_codec_base() const override { return base; }
  zv_media_type_t get_codec_type() const override { return zv_media_type_video; }
  int get_codec_id() const override { return AV_CODEC_ID_RAWVIDEO; }
  unsigned int get_codec_tag() const override { return 0; }
  int get_profile() const override { return 0; }
  int get_level() const override { return 0; }
  int get_bit_rate() const override { return 0; }
  // One tick is a millisecond, as in greyPacket(), so a dts of 40 is expected as position 40.
  zv_rational_t get_time_base() const override { return {1, 1000}; }
  int get_rc_max_rate() const override { return 0; }
  int get_rc_buffer_size() const override { return 0; }
  int get_width() const override { return 4; }
  int get_height() const override { return 2; }
  zv_pixel_format_t get_pix_fmt() const override { return AV_PIX_FMT_GRAY8; }
  bool has_b_frames() const override { return false; }
  zv_rational_t get_sample_aspect_ratio() const override { return {1, 1}; }
  const uint16_t* get_intra_matrix() const override { return nullptr; }
  const uint16_t* get_inter_matrix() const override { return nullptr; }
  int get_reference_frames() const override { return 1; }
  int get_ticks_per_frame() const override { return 1; }
  int base = 0;
};

// Times are in ticks of 1/1000 s. dts and pts may be AV_NOPTS_VALUE, and a duration of 0 leaves
// the decoder to work one out.
struct TimedPacket {
  long long dts, pts;
  int duration;
  zv_rational_t frameRate;
};

boost::shared_ptr<media_packet> greyPacket(const TimedPacket& t) {
  // Static because the packet borrows the buffer instead of copying it: the bytes must outlive the
  // packet returned.
  static unsigned char pixels[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  auto* impl = new common_media_packet2_impl;
  auto packet = boost::make_shared<media_packet>(impl);
  impl->final_construct();
  // impl is the object the packet was built around, so what the setter writes here shows up in the
  // packet.
  common_media_packet2_impl::setter set(*impl);
  set.set_data(pixels, sizeof pixels, zv_borrow_buffer);
  set.set_dts(t.dts);
  set.set_pts(t.pts);
  set.set_duration(t.duration);
  set.set_flags(AV_PKT_FLAG_KEY);
  set.set_time_base({1, 1000});
  set.set_frame_rate(t.frameRate);
  return packet;
}

// The steps run through one decoder and depend on their order, since a duration may be the
// distance from the position before. The packet's duration comes first, then that distance, then 1
// / frame rate. In the second step 10 frames per second would give 100 ms, but 40 - 0 = 40 is
// expected. The fifth counts from position 120, not from its end at 153: 200 - 120 = 80.
TEST(MediaVideo, TimingRules) {
  video_decoder_info info(new GreyInfo);
  auto decoder = video_decoder_creator::create(&info);
  ASSERT_TRUE(decoder);
  struct Step {
    TimedPacket packet;
    bool resetBefore;
    double position, duration;  // ms
  };
  const long long none = AV_NOPTS_VALUE;
  const Step steps[] = {
      {{0, 0, 0, {25, 1}}, false, 0, 40},         // first picture: 1 / frame rate
      {{40, 40, 0, {10, 1}}, false, 40, 40},      // then the distance to the last position
      {{100, 100, 0, {25, 1}}, false, 100, 60},
      {{120, 120, 33, {25, 1}}, false, 120, 33},  // a packet duration wins
      {{none, 200, 0, {25, 1}}, false, 200, 80},  // no dts: the picture's own pts
      {{none, none, 0, {25, 1}}, false, 0, -200}, // neither: position 0
      {{500, 500, 0, {25, 1}}, true, 500, 40},    // after a reset: 1 / frame rate again
      {{600, 600, 0, {0, 1}}, true, 600, 0},      // no frame rate and nothing to go by: 0, not infinity
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.packet.dts);
    // The reset makes the decoder forget the last position. Without it the step at 500 would
    // measure its distance from position 0 and give 500 instead of 40.
    if (step.resetBefore) decoder->reset();
    auto picture = decoder->decode_timed(greyPacket(step.packet));
    ASSERT_TRUE(picture);
    EXPECT_DOUBLE_EQ(picture->position, step.position);
    EXPECT_DOUBLE_EQ(picture->duration, step.duration);
    EXPECT_EQ(picture->data->get_width(), 4);
    // Byte 5 is the second pixel of the second row: with 4 bytes a row and no padding it holds the
    // 6 of the packet.
    EXPECT_EQ(picture->data->get_plane(0)[5], 6);
  }
  auto plain = decoder->decode(greyPacket({700, 700, 0, {25, 1}}));
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->get_data_size(), 8u);

  // The raw pointer serves to set base before the info object is made from it. The creator answers
  // a refused stream with an empty pointer, not an exception.
  auto* refused = new GreyInfo;
  refused->base = 1;
  video_decoder_info refusedInfo(refused);
  EXPECT_FALSE(video_decoder_creator::create(&refusedInfo));
}

// Makes a YUV 4:2:0 picture of one colour. The chroma planes have half the width and height, so
// both sizes should be even.
boost::shared_ptr<video_data> solidPicture(int width, int height, int y, int u, int v) {
  auto frame = zv_create_picture(AV_PIX_FMT_YUV420P, width, height);
  // Rows are filled one at a time because linesize may be larger than the width; one memset over
  // width * height would then miss the last rows.
  for (int row = 0; row < height; ++row) std::memset(frame->data[0] + row * frame->linesize[0], y, width);
  for (int row = 0; row < height / 2; ++row) {
    std::memset(frame->data[1] + row * frame->linesize[1], u, width / 2);
    std::memset(frame->data[2] + row * frame->linesize[2], v, width / 2);
  }
  return boost::make_shared<ff_video_data>(frame, width, height, AV_PIX_FMT_YUV420P);
}

TEST(MediaVideo, ConverterScalesEachPictureFromItsOwnSize) {
  auto convert = picture_convert_creator::create(160, 120, AV_PIX_FMT_YUV420P, 64, 48, AV_PIX_FMT_RGB24, 4);
  // Y 81, U 90, V 240 is pure red in limited-range BT.601. The bounds below leave room for
  // rounding in the conversion.
  auto red = solidPicture(160, 120, 81, 90, 240);
  auto first = convert->convert(red);
  ASSERT_EQ(first->get_width(), 64);
  ASSERT_EQ(first->get_height(), 48);
  EXPECT_EQ(first->get_pixel_format(), AV_PIX_FMT_RGB24);
  EXPECT_EQ(first->get_data_size(), 64u * 48 * 3);
  // Start of the last of the 48 rows, which shows that the picture was scaled down to its end.
  const unsigned char* pixel = first->get_plane(0) + 47 * first->get_line_size(0);
  EXPECT_GT(pixel[0], 200);
  EXPECT_LT(pixel[1], 40);
  EXPECT_LT(pixel[2], 40);
  // Has to be taken before the next convert(), which writes over the picture that first refers to.
  auto kept = first->duplicate();

  // A smaller blue picture: every row of the output, the last included, shows it.
  auto blue = solidPicture(80, 60, 41, 240, 110);
  auto second = convert->convert(blue);
  // Looks at the last pixel of the first and last rows, at byte 63 * 3 = 189. Red left over from
  // the first picture would show in the far corner.
  for (int row : {0, 47}) {
    const unsigned char* p = second->get_plane(0) + row * second->get_line_size(0) + 63 * 3;
    EXPECT_LT(p[0], 40) << row;
    EXPECT_GT(p[2], 200) << row;
  }
  // Results share the converter's picture; a duplicate keeps what it was.
  EXPECT_EQ(first->get_data(), second->get_data());
  EXPECT_GT(kept->get_data()[0], 200);

  // A target size of zero is refused when the converter is made, not at the first picture.
  EXPECT_THROW(picture_convert_creator::create(160, 120, AV_PIX_FMT_YUV420P, 0, 0, AV_PIX_FMT_RGB24, 4),
               picture_convert::error);
}

TEST(MediaVideo, FormatsAndCreatorRules) {
  auto format = video_format::create(640, 360, 2);
  // Left out, the aspect ratio is 1:1; the last check passes 2:3 as the fourth argument and gets
  // it back.
  EXPECT_EQ(format->get_pix_aspect_ratio(), (zv_rational_t{1, 1}));
  auto copy = format->clone();
  EXPECT_EQ(copy->get_width(), 640);
  EXPECT_EQ(copy->get_height(), 360);
  EXPECT_EQ(copy->get_pix_fmt(), 2);
  EXPECT_EQ(video_format::create(4, 3, 0, {2, 3})->get_pix_aspect_ratio(), (zv_rational_t{2, 3}));
}

// Damaged input ends decoding with an empty result or an SDK error, never a crash (run under
// AddressSanitizer too).
TEST(MediaVideo, TruncatedFileDecodesWithoutHarm) {
  test::MediaFixtures fixtures;
  auto v = openVideo(fixtures.truncated());
  ASSERT_TRUE(v.decoder);
  // Counted outside the try block, so pictures decoded before an error still count. An exception
  // of a type other than zv_error escapes and fails the test.
  int pictures = 0;
  try {
    while (auto packet = v.splitter->read_packet()) {
      if (packet->get_stream_index() == v.index && v.decoder->decode_timed(packet)) ++pictures;
    }
  } catch (const errors::zv_error&) {
  }
  EXPECT_GT(pictures, 0);
  // The decoder must still accept a reset after the damaged input.
  v.decoder->reset();
}

}  // namespace
