// The committed notification sound decodes to a short tone.
#include "velmora/ffmpeg/av_source.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(MultimediaResources, AlertSoundDecodes) {
  auto source = velmora::media::av_source_creator::create(ALERT_SOUND);
  auto* audio = source->audio();
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(source->video(), nullptr);
  long long frames = 0;
  int loudest = 0;
  while (auto block = audio->read_audio(100)) {
    const auto* samples = reinterpret_cast<const int16_t*>(block->data->get_raw_data());
    // The loop reads two 16-bit values per counted sample, left and right, because
    // get_samples_count counts one per channel pair.
    for (int i = 0; i < block->data->get_samples_count() * 2; ++i) loudest = std::max(loudest, std::abs(int(samples[i])));
    frames += block->data->get_samples_count();
  }
  // 0.35 * 44100 is 15435 frames, and the tolerance accepts 15371 to 15499.
  EXPECT_NEAR(frames, 0.35 * 44100, 64);
  EXPECT_GT(loudest, 5000);
}
