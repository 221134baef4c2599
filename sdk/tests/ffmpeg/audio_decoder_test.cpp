// The audio decoder against ffprobe's view of the same files, planar layout, timing, and the
// description objects.
#include "media_fixtures.h"

#include "velmora/ffmpeg/ffmpeg_objects.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using namespace velmora;
using namespace velmora::media;

// Keeps a file's splitter together with its first audio stream and the decoder for it. Without an
// audio stream, info and decoder stay null and index stays -1, so tests check decoder before they
// read packets.
struct OpenedAudio {
  boost::shared_ptr<media_splitter> splitter;
  boost::shared_ptr<audio_decoder_info> info;
  boost::shared_ptr<audio_decoder> decoder;
  int index = -1;
};

OpenedAudio openAudio(const std::string& file) {
  OpenedAudio a;
  a.splitter = media_splitter_creator::create(file.c_str());
  for (unsigned i = 0; i < a.splitter->get_file_info()->get_streams_count(); ++i) {
    auto info = a.splitter->get_stream_info(i)->get_decoder_info();
    if (info->get_codec_type() == zv_media_type_audio) {
      // The codec type has been checked just before, so the description is expected to be an audio
      // one; the cast would give null otherwise.
      a.info = boost::dynamic_pointer_cast<audio_decoder_info>(info);
      a.index = static_cast<int>(i);
      // The first audio stream wins. Its index is kept because read_packet also delivers the
      // packets of other streams.
      break;
    }
  }
  if (a.info) a.decoder = audio_decoder::create(a.info.get());
  return a;
}

std::string lower(std::string s) {
  // The lambda takes an unsigned char because std::tolower is undefined for negative values other
  // than EOF, which a plain char may hold.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// Compares the stream's description with the probe, then decodes the whole file and checks size,
// timing and the total number of samples.
TEST(MediaAudioDecoder, SamplesAndFormatsMatchTheProbe) {
  test::MediaFixtures fixtures;
  for (const std::string& file : {fixtures.sineMp3(), fixtures.toneWav(), fixtures.coverMp3(), fixtures.shortVideo()}) {
    SCOPED_TRACE(file);
    auto a = openAudio(file);
    ASSERT_TRUE(a.decoder);
    EXPECT_EQ(lower(audio_sample_format(a.info->get_sample_format())), test::probeStream(file, "a", "sample_fmt"));
    EXPECT_EQ(std::to_string(a.info->get_sample_rate()), test::probeStream(file, "a", "sample_rate"));
    EXPECT_EQ(std::to_string(a.info->get_channels_count()), test::probeStream(file, "a", "channels"));

    long long samples = 0;
    double expectedPosition = 0;
    while (auto packet = a.splitter->read_packet()) {
      // The decoder is opened for one stream only, so packets of a picture or video stream must
      // not reach it.
      if (packet->get_stream_index() != a.index) continue;
      auto timed = a.decoder->decode_timed(packet);
      ASSERT_TRUE(timed && timed->data);
      const auto& block = timed->data;
      EXPECT_EQ(block->get_sample_format(), a.info->get_sample_format());
      EXPECT_EQ(block->get_channels_count(), a.info->get_channels_count());
      // The block must hold whole frames and nothing more, with no padding bytes at the end.
      EXPECT_EQ(block->get_raw_size(), block->get_samples_count() * block->get_sample_align());
      // Times are in milliseconds: 1152 frames at 44100 Hz last about 26.12 ms.
      EXPECT_NEAR(timed->duration, block->get_samples_count() * 1000.0 / a.info->get_sample_rate(), 1e-9);
      // A packet without a timestamp has to continue where the block before it ended, starting
      // from 0. Where there is one, the position is taken as given and only carried forward.
      if (packet->get_pts() == AV_NOPTS_VALUE) {
        EXPECT_NEAR(timed->position, expectedPosition, 1e-6);
      }
      expectedPosition = timed->position + timed->duration;
      samples += block->get_samples_count();
    }
    EXPECT_EQ(samples, test::probeDecodedSamples(file));
  }
}

TEST(MediaAudioDecoder, PlanarBlocksHoldOneChannelAfterTheOther) {
  test::MediaFixtures fixtures;
  // Left: a loud tone; right: silence.
  const std::string file = fixtures.make("left.mp3", {"-f", "lavfi", "-i", "aevalsrc=0.8*sin(2*PI*440*t)|0:s=44100:d=0.3",
                                                      "-c:a", "libmp3lame", "-b:a", "128k"});
  auto a = openAudio(file);
  ASSERT_TRUE(a.decoder);
  // The index arithmetic below holds for planar float with two channels only, so anything else
  // stops the test here.
  ASSERT_EQ(a.info->get_sample_format(), zv_sample_fmt_fltp);
  ASSERT_EQ(a.info->get_channels_count(), 2);
  float loudest[2] = {0, 0};
  while (auto packet = a.splitter->read_packet()) {
    auto block = a.decoder->decode(packet);
    const auto* samples = reinterpret_cast<const float*>(block->get_raw_data());
    const int n = block->get_samples_count();
    // Channel c starts at sample c * n: with n = 1152 the right channel begins at sample 1152. If
    // the samples were interleaved, the loud left tone would show up in both halves and the
    // silence check would fail.
    for (int channel = 0; channel < 2; ++channel)
      for (int i = 0; i < n; ++i) loudest[channel] = std::max(loudest[channel], std::fabs(samples[channel * n + i]));
  }
  // MP3 is lossy, so the peaks are checked against wide bounds and not against 0.8 and 0.
  EXPECT_GT(loudest[0], 0.5f);
  EXPECT_LT(loudest[1], 0.01f);
}

TEST(MediaAudioDecoder, EmptyPacketsAndDescriptions) {
  test::MediaFixtures fixtures;
  auto a = openAudio(fixtures.toneWav());
  ASSERT_TRUE(a.decoder);
  EXPECT_EQ(a.decoder->get_additional_info()->get_codec_name(), "pcm_s16le");
  EXPECT_EQ(a.decoder->get_decoder_info()->get_sample_rate(), 44100);

  auto* impl = new common_media_packet2_impl;
  // final_construct comes right after new, before the object is handed to a media_packet; nothing
  // here deletes it afterwards.
  impl->final_construct();
  auto empty = boost::make_shared<media_packet>(impl);
  auto block = a.decoder->decode(empty);
  // A packet without data gives a block of no frames and not a null pointer, so callers can read
  // the count without a check.
  ASSERT_TRUE(block);
  EXPECT_EQ(block->get_samples_count(), 0);
  a.decoder->reset();

  auto simple = audio_decoder_info::create(AV_CODEC_ID_PCM_S16LE, 22050, 1, nullptr, 0);
  EXPECT_EQ(simple->get_extradata(), nullptr);
  EXPECT_EQ(simple->get_extradata_size(), 0);
  // The call above names no sample format; it follows from the codec.
  EXPECT_EQ(simple->get_sample_format(), zv_sample_fmt_s16);
  EXPECT_EQ(simple->get_time_base(), (zv_rational_t{0, 1}));
  EXPECT_EQ(simple->get_codec_type(), zv_media_type_audio);
  // A description of a PCM stream opens a decoder that decodes raw bytes.
  auto pcm = audio_decoder::create(simple.get());
  ASSERT_TRUE(pcm);
  auto* raw = new common_media_packet2_impl;
  raw->final_construct();
  auto rawPacket = boost::make_shared<media_packet>(raw);
  // Four little-endian 16-bit samples, 1 to 4. With one channel, 8 bytes at 2 bytes a frame make
  // the 4 frames expected below.
  unsigned char bytes[8] = {1, 0, 2, 0, 3, 0, 4, 0};
  // The packet borrows the array, so bytes has to stay in place until the decode below is done.
  common_media_packet2_impl::setter(*raw).set_data(bytes, 8, zv_borrow_buffer);
  EXPECT_EQ(pcm->decode(rawPacket)->get_samples_count(), 4);

  // A description without a codec can be created; it is opening a decoder from it that fails.
  auto none = audio_decoder_info::create(AV_CODEC_ID_NONE, 22050, 1, nullptr, 0);
  EXPECT_THROW(audio_decoder::create(none.get()), decoder::create_error);
  EXPECT_THROW(ff_audio_decoder_info(nullptr), errors::invalid_argument);
}

// Damaged input: decoding ends quietly, never a crash (run under AddressSanitizer too).
TEST(MediaAudioDecoder, TruncatedFileDecodesWithoutHarm) {
  test::MediaFixtures fixtures;
  const std::string mp3 = fixtures.sineMp3();
  const std::string cut = fixtures.truncatedCopy(mp3, "cut.mp3", 2000);
  auto a = openAudio(cut);
  ASSERT_TRUE(a.decoder);
  long long samples = 0;
  while (auto packet = a.splitter->read_packet()) samples += a.decoder->decode(packet)->get_samples_count();
  // The two bounds show that the intact part was decoded and that the cut did shorten the sound.
  EXPECT_GT(samples, 0);
  EXPECT_LT(samples, 22050);
}

}  // namespace
