// The playable source: audio as 44100 Hz S16 stereo pulled by milliseconds, seeking, the video
// side of files with pictures, and damaged or foreign files.
#include "media_fixtures.h"

#include "velmora/ffmpeg/av_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using namespace velmora;
using namespace velmora::media;

constexpr double kBufferMs = 512 * 1000.0 / 44100;  // 11.609977 ms

// Reads the whole audio side in 512-frame steps; the frame counts of the blocks.
std::vector<int> readAll(audio_source* audio) {
  std::vector<int> counts;
  double position = audio->get_current_pos();
  while (auto block = audio->read_audio(kBufferMs)) {
    EXPECT_NEAR(block->position, position, 1e-6);
    EXPECT_NEAR(block->duration, block->data->get_samples_count() * 1000.0 / 44100, 1e-9);
    position = block->position + block->duration;
    counts.push_back(block->data->get_samples_count());
  }
  return counts;
}

long long total(const std::vector<int>& counts) {
  long long sum = 0;
  for (int c : counts) sum += c;
  return sum;
}

TEST(MediaSource, ServesAudioIn512FrameBlocks) {
  test::MediaFixtures fixtures;
  const std::string file = fixtures.sineMp3();
  auto source = av_source_creator::create(file.c_str());
  EXPECT_EQ(source->video(), nullptr);
  auto* audio = source->audio();
  ASSERT_NE(audio, nullptr);
  auto format = audio->get_audio_format();
  EXPECT_EQ(format->get_sample_rate(), 44100);
  EXPECT_EQ(format->get_sample_format(), zv_sample_fmt_s16);
  EXPECT_EQ(format->get_channels_count(), 2);
  EXPECT_EQ(format->get_channel_layout(), 3);
  EXPECT_NEAR(audio->get_duration(), 500, 60);

  const auto counts = readAll(audio);
  ASSERT_GE(counts.size(), 2u);
  for (size_t i = 0; i + 1 < counts.size(); ++i) EXPECT_EQ(counts[i], 512) << i;
  EXPECT_EQ(total(counts), test::probeDecodedSamples(file));
  EXPECT_FALSE(audio->read_audio(kBufferMs));

  // Back to the start: the same first samples at position 0.
  source->seek(0);
  EXPECT_EQ(audio->get_current_pos(), 0);
  auto first = audio->read_audio(kBufferMs);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->position, 0);
  EXPECT_EQ(first->data->get_samples_count(), 512);
}

TEST(MediaSource, ResamplingKeepsTheDuration) {
  test::MediaFixtures fixtures;
  const std::string file = fixtures.shortVideo();  // 48000 Hz audio
  auto source = av_source_creator::create(file.c_str());
  ASSERT_NE(source->audio(), nullptr);
  const double expected = test::probeDecodedSamples(file) * 44100.0 / 48000;
  EXPECT_NEAR(static_cast<double>(total(readAll(source->audio()))), expected, 512);
}

TEST(MediaSource, VideoSideOfFilesWithPictures) {
  test::MediaFixtures fixtures;
  for (const std::string& file : {fixtures.coverMp3(), fixtures.shortVideo()}) {
    SCOPED_TRACE(file);
    auto source = av_source_creator::create(file.c_str());
    auto* video = source->video();
    ASSERT_NE(video, nullptr);
    const int height = file == fixtures.coverMp3() ? 480 : 480;  // 64x48 and 160x120 both keep 4:3
    EXPECT_EQ(video->get_video_format()->get_width(), 640);
    EXPECT_EQ(video->get_video_format()->get_height(), height);
    // Audio reads first: the video packets wait in their queue.
    EXPECT_GT(total(readAll(source->audio())), 0);
    auto picture = video->read_video();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->data->get_width(), 640);
    EXPECT_EQ(picture->data->get_height(), height);
    EXPECT_EQ(picture->data->get_pixel_format(), zv_pixel_format_rgb24);
  }
}

TEST(MediaSource, DisablingAudio) {
  test::MediaFixtures fixtures;
  const std::string file = fixtures.toneWav();
  auto source = av_source_creator::create(file.c_str());
  auto* audio = source->audio();
  ASSERT_NE(audio, nullptr);
  ASSERT_TRUE(audio->read_audio(kBufferMs));
  audio->enabled(false);
  EXPECT_FALSE(audio->enabled());
  EXPECT_FALSE(audio->read_audio(kBufferMs));
  audio->enabled(true);
  EXPECT_TRUE(audio->read_audio(kBufferMs));
  EXPECT_NEAR(audio->skip(100), kBufferMs * 2 + 100, 0.05);

  // After the end, a seek to 0 serves the very first samples again.
  source->seek(0);
  auto first = audio->read_audio(kBufferMs);
  readAll(audio);
  source->seek(0);
  auto again = audio->read_audio(kBufferMs);
  ASSERT_TRUE(first && again);
  ASSERT_EQ(first->data->get_raw_size(), again->data->get_raw_size());
  EXPECT_EQ(std::memcmp(first->data->get_raw_data(), again->data->get_raw_data(), first->data->get_raw_size()), 0);
  EXPECT_EQ(again->position, 0);
}

TEST(MediaSource, ForeignAndDamagedFiles) {
  test::MediaFixtures fixtures;
  EXPECT_THROW(av_source_creator::create(fixtures.path("missing.mp3").c_str()), errors::failure);
  EXPECT_THROW(av_source_creator::create(fixtures.notMedia().c_str()), errors::failure);
  // A cut file plays what it has; errors of the damaged part are SDK errors, never a crash.
  auto source = av_source_creator::create(fixtures.truncated().c_str());
  ASSERT_NE(source->audio(), nullptr);
  try {
    EXPECT_GT(total(readAll(source->audio())), 0);
    while (source->video()->read_video()) {
    }
  } catch (const errors::zv_error&) {
  }
}

}  // namespace
