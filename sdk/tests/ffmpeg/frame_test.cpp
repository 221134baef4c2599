// The media layer's frame: error texts (also after a throw), buffer helpers, decoder opening and
// codec names.
#include "velmora/ffmpeg/audio_buffer.h"
#include "velmora/ffmpeg/audio_format.h"
#include "velmora/ffmpeg/ffmpeg_helpers.h"
#include "velmora/ffmpeg/media_splitter.h"
#include "velmora/ffmpeg/video.h"

#include <boost/exception/errinfo_api_function.hpp>
#include <boost/exception/get_error_info.hpp>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

extern "C" {
#include <libavutil/mem.h>
}

namespace {

using namespace velmora;
using namespace velmora::media;

// Throws the error through the macro and reads its text through a base class reference. E keeps
// the concrete type up to the throw, so a what() text lost on the way would show up here. An
// exception outside the zv_error family is not caught and fails the test.
template <typename E>
std::string thrownText(E error) {
  try {
    VELMORA_THROW(error);
  } catch (const errors::zv_error& caught) {
    return caught.what();
  }
  return "not thrown";
}

TEST(MediaFrame, ErrorTextsSurviveTheThrow) {
  // Each case is a callable because thrownText needs a different concrete type per row, which one
  // table of error objects could not hold. Types without a text of their own report the general
  // "velmora sdk error"; a detail passed to the media error follows its text after a colon.
  const std::pair<std::function<std::string()>, const char*> cases[] = {
      {[] { return thrownText(errors::media::error()); }, "velmora media sdk error"},
      {[] { return thrownText(errors::media::error("no stream")); }, "velmora media sdk error: no stream"},
      {[] { return thrownText(errors::invalid_pointer()); }, "invalid pointer"},
      {[] { return thrownText(errors::bad_alloc()); }, "bad alloc"},
      {[] { return thrownText(errors::invalid_argument()); }, "invalid argument"},
      {[] { return thrownText(errors::unexpected()); }, "unexpected"},
      {[] { return thrownText(errors::failure("could't open file")); }, "could't open file"},
      {[] { return thrownText(media_splitter::error()); }, "velmora sdk error"},
      {[] { return thrownText(decoder::create_error()); }, "velmora sdk error"},
      {[] { return thrownText(decoder::decode_error()); }, "velmora sdk error"},
      {[] { return thrownText(picture_convert::error()); }, "velmora sdk error"},
      {[] { return thrownText(audio_buffer::invalid_format()); }, "Invalid audio format"},
      {[] { return thrownText(audio_format::invalid_format()); }, "invalid audio format"},
      {[] { return thrownText(ff_swresample::error()); }, "velmora sdk error"},
  };
  for (const auto& [make, text] : cases) EXPECT_EQ(make(), text);
  // A splitter error is still a media error.
  EXPECT_THROW(VELMORA_THROW(media_splitter::error()), errors::media::error);
}

TEST(MediaFrame, AllocAndCopy) {
  // The pointer starts as a non-null dummy that is not dereferenced, so finding null afterwards
  // proves that the call wrote to it.
  unsigned char* out = reinterpret_cast<unsigned char*>(0x1);
  const unsigned char source[5] = {1, 2, 3, 4, 5};
  ff_alloc_and_copy(&out, nullptr, 5, 64);
  EXPECT_EQ(out, nullptr);
  // Set again because the call above has already cleared it; otherwise the zero-size case would
  // pass without any write.
  out = reinterpret_cast<unsigned char*>(0x1);
  ff_alloc_and_copy(&out, source, 0, 64);
  EXPECT_EQ(out, nullptr);

  // The buffer holds 5 copied bytes and then 64 zero bytes, so indexes 5 to 68 are checked.
  ff_alloc_and_copy(&out, source, 5, 64);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(std::memcmp(out, source, 5), 0);
  for (int i = 5; i < 5 + 64; ++i) EXPECT_EQ(out[i], 0) << i;
  // Takes the address of the pointer, so that it can set it to null after the release.
  ff_free(&out);
  EXPECT_EQ(out, nullptr);

  EXPECT_THROW(ff_alloc(nullptr, 4, 0), errors::invalid_pointer);
  // 8 bytes of data and 8 of padding: the test expects zeros in the padding and makes no demand on
  // the first 8 bytes.
  ff_alloc(&out, 8, 8);
  for (int i = 8; i < 16; ++i) EXPECT_EQ(out[i], 0) << i;
  ff_free(&out);
}

TEST(MediaFrame, OpeningDecoders) {
  EXPECT_TRUE(InitializeFFMPEG::initialized);

  auto context = zv_create_codec_context();
  // A try block is used in place of EXPECT_THROW because the attached function name matters: it
  // tells a failed lookup of the decoder from a failed opening.
  try {
    zv_open_ff_decoder(context.get(), AV_CODEC_ID_NONE);
    FAIL() << "opened a decoder for no codec";
  } catch (const decoder::create_error& e) {
    // Must stop the test on null, since the next line dereferences the pointer.
    ASSERT_NE(boost::get_error_info<boost::errinfo_api_function>(e), nullptr);
    EXPECT_STREQ(*boost::get_error_info<boost::errinfo_api_function>(e), "avcodec_find_decoder");
  }

  // A PCM decoder without sample rate and channels does not open.
  try {
    // The decoder is found this time, so the failure comes from the opening step. The context from
    // the failed lookup above is used again.
    zv_open_ff_decoder(context.get(), AV_CODEC_ID_PCM_S16LE);
    FAIL() << "opened a PCM decoder without channels";
  } catch (const decoder::create_error& e) {
    ASSERT_NE(boost::get_error_info<boost::errinfo_api_function>(e), nullptr);
    EXPECT_STREQ(*boost::get_error_info<boost::errinfo_api_function>(e), "avcodec_open");
  }

  // Both strings start with a marker, which shows whether the lookup wrote to them.
  std::string name = "before", long_name = "before";
  EXPECT_TRUE(get_ff_codec_name_by_id(AV_CODEC_ID_PCM_S16LE, name, long_name));
  EXPECT_EQ(name, "pcm_s16le");
  EXPECT_NE(long_name, name);
  name = long_name = "before";
  // No codec has this id: the call returns false and has to leave both strings as they were.
  EXPECT_FALSE(get_ff_codec_name_by_id(static_cast<AVCodecID>(0x7ffffff0), name, long_name));
  EXPECT_EQ(name, "before");
  EXPECT_EQ(long_name, "before");
}

}  // namespace
