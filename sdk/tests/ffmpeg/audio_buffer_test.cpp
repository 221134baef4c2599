// Sample FIFOs, the resampler and the amplifier.
#include "velmora/ffmpeg/audio_buffer.h"

#include <boost/lexical_cast.hpp>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

namespace {

using namespace velmora;
using namespace velmora::media;

// A block whose samples count up from `first` (one 16-bit value per channel and frame).
boost::shared_ptr<audio_data> countingS16(const audio_format* format, int frames, int first) {
  // Counts values over all channels: 100 stereo frames make 200 values and 400 bytes.
  const int values = frames * format->get_channels_count();
  unsigned char* buffer = audio_data_common::alloc_buffer(static_cast<size_t>(values) * 2);
  auto* samples = reinterpret_cast<int16_t*>(buffer);
  for (int i = 0; i < values; ++i) samples[i] = static_cast<int16_t>(first + i);
  // The block is given the buffer with Adopt, so nothing here releases it.
  return boost::make_shared<audio_data_common>(format, buffer, static_cast<size_t>(values) * 2, audio_data_common::Adopt);
}

// Copies the values as they stand, so the caller chooses the layout: frame by frame for an
// interleaved format, one whole channel after the other for a planar one.
boost::shared_ptr<audio_data> floats(const audio_format* format, std::vector<float> values) {
  auto* buffer = audio_data_common::alloc_buffer(values.size() * sizeof(float));
  std::memcpy(buffer, values.data(), values.size() * sizeof(float));
  return boost::make_shared<audio_data_common>(format, buffer, values.size() * sizeof(float), audio_data_common::Adopt);
}

// Returns a copy, which lets callers pass a block that lives only until the end of the statement,
// as with a dereferenced pop_front result.
std::vector<float> floatsOf(const audio_data& block) {
  const auto* f = reinterpret_cast<const float*>(block.get_raw_data());
  return std::vector<float>(f, f + block.get_raw_size() / sizeof(float));
}

TEST(MediaAudioBuffer, InterleavedFifo) {
  auto stereo = audio_format::create(44100, zv_sample_fmt_s16, 2, 3);
  auto fifo = audio_buffer::create(audio_buffer::SameFormat, stereo.get());
  // An empty FIFO still returns a block, with no frames in it, and not a null pointer.
  EXPECT_EQ(fifo->pop_front(0)->get_samples_count(), 0);
  // The first block holds the values 0 to 199 and the second starts at 200, so a read across the
  // seam gives one unbroken count.
  fifo->push_back(countingS16(stereo.get(), 100, 0).get());
  fifo->push_back(countingS16(stereo.get(), 1152, 200).get());
  EXPECT_EQ(fifo->get_samples_count(), 1252);
  auto block = fifo->pop_front(300);
  ASSERT_EQ(block->get_samples_count(), 300);
  const auto* values = reinterpret_cast<const int16_t*>(block->get_raw_data());
  for (int i = 0; i < 600; ++i) ASSERT_EQ(values[i], i) << i;  // the first block, then the second's start
  EXPECT_EQ(fifo->get_samples_count(), 952);

  // The rate is not compared; channels, format and layout are.
  auto otherRate = audio_format::create(22050, zv_sample_fmt_s16, 2, 3);
  fifo->push_back(countingS16(otherRate.get(), 10, 0).get());
  EXPECT_EQ(fifo->get_samples_count(), 962);
  auto mono = audio_format::create(44100, zv_sample_fmt_s16, 1, 4);
  // The refusal must come before anything is stored, which the unchanged count below confirms.
  EXPECT_THROW(fifo->push_back(countingS16(mono.get(), 10, 0).get()), audio_buffer::invalid_format);
  EXPECT_EQ(fifo->get_samples_count(), 962);
  // Asking for more than is stored yields what there is, here 952 + 10 frames, without an error or
  // padding.
  EXPECT_EQ(fifo->pop_front(5000)->get_samples_count(), 962);
  // The factory answers an unknown type with a null pointer, whereas the constructor throws when
  // it gets no format.
  EXPECT_FALSE(audio_buffer::create(static_cast<audio_buffer::AudioBufferType>(1), stereo.get()));
  EXPECT_THROW(audio_buffer_same_format(nullptr), errors::invalid_pointer);
}

// In a planar FIFO the blocks cannot simply be joined end to end, since each one carries both
// channels.
TEST(MediaAudioBuffer, PlanarFifo) {
  auto planar = audio_format::create(44100, zv_sample_fmt_fltp, 2, 3);
  auto fifo = audio_buffer::create(audio_buffer::SameFormat, planar.get());
  EXPECT_EQ(fifo->pop_front(0)->get_raw_data(), nullptr);
  // Two blocks of 2 and 3 frames: left values 1.., right values 100..
  fifo->push_back(floats(planar.get(), {1, 2, 100, 101}).get());
  fifo->push_back(floats(planar.get(), {3, 4, 5, 102, 103, 104}).get());
  // Takes both frames of the first block and two of the second. The left values 1 to 4 have to be
  // gathered before the right ones; plain joining would give 1, 2, 100, 101, 3 and so on.
  auto block = fifo->pop_front(4);
  EXPECT_EQ(floatsOf(*block), (std::vector<float>{1, 2, 3, 4, 100, 101, 102, 103}));
  EXPECT_EQ(fifo->get_samples_count(), 1);

  auto shortBlock = boost::make_shared<audio_data_common>(planar.get(), nullptr, 15, audio_data_common::Copy);
  // 15 bytes make 1 frame of 8 bytes by count, so 8 bytes were expected.
  EXPECT_THROW(fifo->push_back(shortBlock.get()), errors::unexpected);
  // The frame left from the pop above is still the only one, so the short block added nothing.
  EXPECT_EQ(fifo->get_samples_count(), 1);
}

TEST(MediaAudioBuffer, ConvertersAndResampling) {
  auto s16 = audio_format::create(44100, zv_sample_fmt_s16, 2, 3);
  auto flt = audio_format::create(44100, zv_sample_fmt_flt, 2, 3);
  // The second format is a separate object with equal values, so the choice of a converter without
  // resampling rests on the values and not on the address.
  auto plain = audio_convert_utils::create_resample_convert(s16.get(), audio_format::create(s16.get()).get());
  EXPECT_FALSE(boost::dynamic_pointer_cast<ff_swresample>(plain));
  // The output format comes first and the input format second, as the check of
  // get_output_audio_format below confirms.
  auto toFloat = audio_convert_utils::create_resample_convert(flt.get(), s16.get());
  ASSERT_TRUE(boost::dynamic_pointer_cast<ff_swresample>(toFloat));

  unsigned char* buffer = audio_data_common::alloc_buffer(8);
  // Two stereo frames. Full scale is 32768, so 16384 becomes 0.5 and -16384 becomes -0.5.
  const int16_t values[4] = {16384, -16384, 0, 32767};
  std::memcpy(buffer, values, 8);
  audio_data_common block(s16.get(), buffer, 8, audio_data_common::Adopt);
  auto converted = toFloat->convert(&block);
  ASSERT_EQ(converted->get_samples_count(), 2);
  const auto out = floatsOf(*converted);
  EXPECT_FLOAT_EQ(out[0], 0.5f);
  EXPECT_FLOAT_EQ(out[1], -0.5f);
  EXPECT_FLOAT_EQ(out[2], 0.0f);
  EXPECT_EQ(toFloat->get_output_audio_format()->get_sample_format(), zv_sample_fmt_flt);

  // A planar output with a rate change is refused.
  auto planar44 = audio_format::create(44100, zv_sample_fmt_fltp, 2, 3);
  auto s16at48 = audio_format::create(48000, zv_sample_fmt_s16, 2, 3);
  // The error arises on creation, before any samples are pushed.
  EXPECT_THROW(audio_convert_utils::create_resample_convert(planar44.get(), s16at48.get()), ff_swresample::error);

  // One second at 48000 Hz becomes one second at 44100 Hz, up to what the resampler still holds.
  auto down = audio_convert_utils::create_resample_convert(s16.get(), s16at48.get());
  // Ten blocks of 4800 frames make the 48000 frames of one second.
  for (int i = 0; i < 10; ++i) down->push_back(countingS16(s16at48.get(), 4800, 0).get());
  EXPECT_NEAR(down->get_samples_count(), 44100, 64);
  down->push_back(nullptr);  // flush
  // The flush brings out the frames held back, so the allowed difference shrinks from 64 frames to
  // 2.
  EXPECT_NEAR(down->get_samples_count(), 44100, 2);
}

TEST(MediaAudioBuffer, Mp3BitRates) {
  // 144000 lies midway between 128000 and 160000 and goes up. 50000 and 400000 are pulled to the
  // ends, 96000 and 320000, while zero and negative values pass unchanged.
  const std::pair<int, int> cases[] = {{130000, 128000}, {144000, 160000}, {50000, 96000}, {400000, 320000},
                                       {-5, -5},         {0, 0},           {96000, 96000}, {300000, 320000}};
  for (const auto& [in, out] : cases) EXPECT_EQ(get_correct_mp3_bitrate(in), out) << in;
}

TEST(MediaAudioFilter, Amplifier) {
  auto flt = audio_format::create(44100, zv_sample_fmt_flt, 2, 3);
  auto amp = audio_filters_utils::create_amplify(flt.get());
  // Sends the gain as text through a settings bag. The amplifier keeps it for later blocks until
  // another apply replaces it.
  auto gain = [&](const std::string& text) {
    auto bag = media_settings::create();
    bag->set_param("gain", text);
    amp->apply(bag.get());
  };
  const std::vector<float> input{0.75f, -0.6f, 0.2f, -0.1f};
  struct Case {
    std::string gain;
    std::vector<float> expected;
  };
  // A comma works as the decimal sign too. With gain 2, 0.75 would become 1.5 and -0.6 would
  // become -1.2, so both are clipped to the range -1 to 1, while 0.2 simply doubles to 0.4.
  const Case cases[] = {{"1", {0.75f, -0.6f, 0.2f, -0.1f}},
                        {"0.5", {0.375f, -0.3f, 0.1f, -0.05f}},
                        {"0,5", {0.375f, -0.3f, 0.1f, -0.05f}},
                        {"2", {1.0f, -1.0f, 0.4f, -0.2f}},
                        {"0", {0, 0, 0, 0}}};
  for (const auto& c : cases) {
    gain(c.gain);
    amp->push_back(floats(flt.get(), input).get());
    // Two frames are all that was pushed, so the filter is empty again before the next gain is
    // set.
    const auto out = floatsOf(*amp->pop_front(2));
    ASSERT_EQ(out.size(), 4u) << c.gain;
    for (size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(out[i], c.expected[i]) << c.gain << " " << i;
  }
  // A bag without "gain" throws and keeps the gain (still 0).
  auto none = media_settings::create();
  EXPECT_THROW(amp->apply(none.get()), boost::bad_lexical_cast);
  // A null bag is accepted and leaves the gain as it was.
  amp->apply(nullptr);
  // 1024 values in two channels are 512 frames, taken out below in two halves.
  std::vector<float> frames(1024, 0.25f);
  amp->push_back(floats(flt.get(), frames).get());
  EXPECT_EQ(amp->get_samples_count(), 512);
  // 0.25 comes out as 0, so the gain of 0 from the last case has outlived both apply calls.
  EXPECT_EQ(floatsOf(*amp->pop_front(256))[0], 0.0f);
  amp->pop_front(256);
  EXPECT_EQ(amp->get_samples_count(), 0);

  // Over 16-bit samples the filter converts there and back.
  auto s16 = audio_format::create(44100, zv_sample_fmt_s16, 2, 3);
  auto amp16 = audio_filters_utils::create_amplify(s16.get());
  auto bag = media_settings::create();
  // Here the gain is stored as a number; the cases above stored it as text.
  bag->set_param<double>("gain", 0.5);
  amp16->apply(bag.get());
  amp16->push_back(countingS16(s16.get(), 2, 1000).get());
  auto halved = amp16->pop_front(2);
  ASSERT_EQ(halved->get_samples_count(), 2);
  EXPECT_EQ(halved->get_sample_format(), zv_sample_fmt_s16);
  // The first sample is 1000 * 0.5 = 500; the tolerance of 1 leaves room for rounding on the way
  // through float and back.
  EXPECT_NEAR(reinterpret_cast<const int16_t*>(halved->get_raw_data())[0], 500, 1);
}

}  // namespace
