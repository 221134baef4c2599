// Sample-format names, audio formats with their settings-bag form, and sample blocks.
#include "velmora/ffmpeg/audio_format.h"

#include <boost/lexical_cast.hpp>
#include <gtest/gtest.h>

namespace {

using namespace velmora;
using namespace velmora::media;

// Checks the name table in both directions, so the two lookups have to stay exact inverses for the
// values 0 to 9.
TEST(MediaAudioFormat, SampleFormatNames) {
  const std::pair<const char*, zv_sample_format_t> names[] = {
      {"U8", 0}, {"S16", 1}, {"S32", 2}, {"FLT", 3}, {"DBL", 4},
      {"U8P", 5}, {"S16P", 6}, {"S32P", 7}, {"FLTP", 8}, {"DBLP", 9},
  };
  for (const auto& [name, value] : names) {
    EXPECT_EQ(audio_sample_format(name), value) << name;
    EXPECT_EQ(audio_sample_format(value), name) << value;
  }
  // Name lookup is an exact match: lower case, a trailing space or a null pointer gives -1 and
  // does not throw. The reverse lookup answers an unknown number with an empty string.
  EXPECT_EQ(audio_sample_format("s16"), -1);
  // The cast gives the null a character pointer type, so overload resolution has no bare nullptr
  // to choose for.
  EXPECT_EQ(audio_sample_format(static_cast<const char*>(nullptr)), -1);
  EXPECT_EQ(audio_sample_format(std::string("S16 ")), -1);
  EXPECT_EQ(audio_sample_format(12), "");
  EXPECT_EQ(audio_sample_format(-1), "");
}

TEST(MediaAudioFormat, DerivedSizes) {
  struct Case {
    zv_sample_format_t format;
    int channels;
    int bits;
    int align;
  };
  // The expected align is bits / 8 * channels, for example 64 / 8 * 6 = 48. The planar format 8
  // counts all channels too: 32 / 8 * 2 = 8. For the unknown formats -1 and 10 the bits are -1,
  // yet the align is 0 and not a negative number.
  const Case cases[] = {{1, 2, 16, 4}, {8, 2, 32, 8}, {4, 6, 64, 48}, {0, 1, 8, 1}, {-1, 2, -1, 0}, {10, 2, -1, 0}};
  for (const auto& c : cases) {
    auto format = audio_format::create(44100, c.format, c.channels);
    EXPECT_EQ(format->get_bits_per_sample(), c.bits) << c.format;
    EXPECT_EQ(format->get_sample_align(), c.align) << c.format;
    EXPECT_EQ(format->get_channel_layout(), 0);
  }
  auto flt = audio_format::create(44100, zv_sample_fmt_flt, 2, 3);
  // Float stereo takes 4 * 2 = 8 bytes per sample, so 1024 samples need 8192 bytes.
  EXPECT_EQ(audio_format::size_bytes(flt.get(), 1024), 8192u);
  auto copy = flt->clone();
  EXPECT_EQ(copy->get_channel_layout(), 3);
  EXPECT_EQ(copy->get_sample_rate(), 44100);
}

TEST(MediaAudioFormat, SettingsRoundTrip) {
  // The layout 0x3f goes into the bag as the decimal text 63, and reading the bag must give the
  // same mask back.
  auto format = audio_format::create(48000, 8, 6, 0x3f);
  auto bag = audio_format::serialize(format.get());
  EXPECT_EQ(bag->get_param("audio-sample-rate"), "48000");
  EXPECT_EQ(bag->get_param("audio-sample-format"), "FLTP");
  EXPECT_EQ(bag->get_param("audio-channels-count"), "6");
  EXPECT_EQ(bag->get_param("audio-channel-layout"), "63");
  auto back = audio_format::create(bag);
  EXPECT_EQ(back->get_sample_rate(), 48000);
  EXPECT_EQ(back->get_sample_format(), 8);
  EXPECT_EQ(back->get_channels_count(), 6);
  EXPECT_EQ(back->get_channel_layout(), 0x3f);

  // The sample format and the channel layout may be missing from a bag; they then read as -1 and
  // 0. A missing sample rate throws instead.
  auto partial = media_settings::create();
  partial->set_param("audio-sample-rate", "44100")->set_param("audio-channels-count", "2");
  auto loose = audio_format::create(partial);
  EXPECT_EQ(loose->get_sample_format(), -1);
  EXPECT_EQ(loose->get_channel_layout(), 0);

  auto noRate = media_settings::create();
  noRate->set_param("audio-channels-count", "2");
  EXPECT_THROW(audio_format::create(noRate), boost::bad_lexical_cast);
  // A key that may be absent must still hold a number when it is present.
  partial->set_param("audio-channel-layout", "stereo");
  EXPECT_THROW(audio_format::create(partial), boost::bad_lexical_cast);
  const auto emptyBag = audio_format::serialize(nullptr);
  EXPECT_TRUE(emptyBag->begin() == emptyBag->end());
}

TEST(MediaAudioFormat, Blocks) {
  auto s16 = audio_format::create(44100, zv_sample_fmt_s16, 2, 3);
  unsigned char bytes[16] = {};
  // 10 bytes at 4 bytes per sample make 2 whole samples; the 2 bytes left over stay in the raw
  // size but are not counted.
  audio_data_common borrowed(s16.get(), bytes, 10, audio_data_common::Borrow);
  EXPECT_EQ(borrowed.get_raw_data(), bytes);
  EXPECT_EQ(borrowed.get_raw_size(), 10);
  EXPECT_EQ(borrowed.get_samples_count(), 2);
  EXPECT_EQ(borrowed.get_sample_align(), 4);
  // The arguments are channel, then sample: 3 * 4 + 1 * 2 = 14. Sample 3 lies past the 2 counted
  // samples, so the call does pointer arithmetic without checking against the count.
  EXPECT_EQ(borrowed.get_data_at(1, 3), bytes + 14);

  // Copy mode with a null source still allocates the 16 bytes.
  audio_data_common copied(s16.get(), nullptr, 16, audio_data_common::Copy);
  ASSERT_NE(copied.get_raw_data(), nullptr);
  EXPECT_EQ(copied.get_raw_size(), 16);
  EXPECT_EQ(copied.get_samples_count(), 4);

  // The source changes after the copy is made, so reading 9 proves that the block has its own
  // bytes.
  bytes[0] = 9;
  audio_data_common copy(s16.get(), bytes, 4, audio_data_common::Copy);
  bytes[0] = 1;
  EXPECT_EQ(copy.get_raw_data()[0], 9);

  unsigned char* owned = audio_data_common::alloc_buffer(8);
  audio_data_common adopted(s16.get(), owned, 8, audio_data_common::Adopt);  // freed with the block
  EXPECT_EQ(adopted.get_samples_count(), 2);

  // A mode value of 3 leaves the block with no data and size 0, although a real pointer and size
  // were passed.
  audio_data_common other(s16.get(), bytes, 8, static_cast<audio_data_common::OwnBuffer>(3));
  EXPECT_EQ(other.get_raw_data(), nullptr);
  EXPECT_EQ(other.get_raw_size(), 0);

  // An unknown format has align 0, so the sample count must come out as 0 without a division by
  // it.
  auto unknown = audio_format::create(44100, -1, 2);
  audio_data_common odd(unknown.get(), bytes, 8, audio_data_common::Borrow);
  EXPECT_EQ(odd.get_samples_count(), 0);

  audio_data_common empty;
  EXPECT_EQ(empty.get_sample_format(), -1);
  EXPECT_EQ(empty.get_samples_count(), 0);
  EXPECT_EQ(empty.get_raw_data(), nullptr);
}

}  // namespace
