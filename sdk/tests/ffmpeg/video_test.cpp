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

struct OpenedVideo {
  boost::shared_ptr<media_splitter> splitter;
  boost::shared_ptr<video_decoder_info> info;
  boost::shared_ptr<video_decoder> decoder;
  int index = -1;
};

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
  EXPECT_EQ(v.decoder->get_additional_info(), v.decoder->get_additional_info());

  std::vector<boost::shared_ptr<media_data_timed<video_data>>> pictures;
  int packets = 0;
  while (auto packet = v.splitter->read_packet()) {
    if (packet->get_stream_index() != v.index) continue;
    ++packets;
    if (auto picture = v.decoder->decode_timed(packet)) pictures.push_back(picture);
  }
  // Pictures still held by the decoder at the end are not drained: one per frame of B-frame delay.
  const long long probed = test::probeDecodedPictures(file);
  EXPECT_EQ(packets, probed);
  EXPECT_LE(static_cast<long long>(pictures.size()), probed);
  EXPECT_GE(static_cast<long long>(pictures.size()), probed - 3);
  ASSERT_GE(pictures.size(), 2u);
  for (size_t i = 0; i < pictures.size(); ++i) {
    const auto& p = pictures[i];
    EXPECT_EQ(p->data->get_width(), 160);
    EXPECT_EQ(p->data->get_height(), 120);
    EXPECT_EQ(p->data->get_pixel_format(), 0);  // planar YUV 4:2:0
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

boost::shared_ptr<video_data> solidPicture(int width, int height, int y, int u, int v) {
  auto frame = zv_create_picture(AV_PIX_FMT_YUV420P, width, height);
  for (int row = 0; row < height; ++row) std::memset(frame->data[0] + row * frame->linesize[0], y, width);
  for (int row = 0; row < height / 2; ++row) {
    std::memset(frame->data[1] + row * frame->linesize[1], u, width / 2);
    std::memset(frame->data[2] + row * frame->linesize[2], v, width / 2);
  }
  return boost::make_shared<ff_video_data>(frame, width, height, AV_PIX_FMT_YUV420P);
}

TEST(MediaVideo, ConverterScalesEachPictureFromItsOwnSize) {
  auto convert = picture_convert_creator::create(160, 120, AV_PIX_FMT_YUV420P, 64, 48, AV_PIX_FMT_RGB24, 4);
  auto red = solidPicture(160, 120, 81, 90, 240);
  auto first = convert->convert(red);
  ASSERT_EQ(first->get_width(), 64);
  ASSERT_EQ(first->get_height(), 48);
  EXPECT_EQ(first->get_pixel_format(), AV_PIX_FMT_RGB24);
  EXPECT_EQ(first->get_data_size(), 64u * 48 * 3);
  const unsigned char* pixel = first->get_plane(0) + 47 * first->get_line_size(0);
  EXPECT_GT(pixel[0], 200);
  EXPECT_LT(pixel[1], 40);
  EXPECT_LT(pixel[2], 40);
  auto kept = first->duplicate();

  // A smaller blue picture: every row of the output, the last included, shows it.
  auto blue = solidPicture(80, 60, 41, 240, 110);
  auto second = convert->convert(blue);
  for (int row : {0, 47}) {
    const unsigned char* p = second->get_plane(0) + row * second->get_line_size(0) + 63 * 3;
    EXPECT_LT(p[0], 40) << row;
    EXPECT_GT(p[2], 200) << row;
  }
  // Results share the converter's picture; a duplicate keeps what it was.
  EXPECT_EQ(first->get_data(), second->get_data());
  EXPECT_GT(kept->get_data()[0], 200);

  EXPECT_THROW(picture_convert_creator::create(160, 120, AV_PIX_FMT_YUV420P, 0, 0, AV_PIX_FMT_RGB24, 4),
               picture_convert::error);
}

TEST(MediaVideo, FormatsAndCreatorRules) {
  auto format = video_format::create(640, 360, 2);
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
  int pictures = 0;
  try {
    while (auto packet = v.splitter->read_packet()) {
      if (packet->get_stream_index() == v.index && v.decoder->decode_timed(packet)) ++pictures;
    }
  } catch (const errors::zv_error&) {
  }
  EXPECT_GT(pictures, 0);
  v.decoder->reset();
}

}  // namespace
