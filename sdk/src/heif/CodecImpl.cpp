// HEIF codec over libheif's C++ wrapper: HEIC encoding through the HEVC encoder and decoding of
// HEIC/HEIF input. Every call owns its libheif context, encoder, handle and pictures.
#include "velmora/image/HeifCodec.h"

#include "velmora/core/Log2.h"
#include "velmora/core/format.h"

#include <boost/exception/diagnostic_information.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include <libheif/heif_cxx.h>

namespace velmora::image::velheif {

namespace {

const char* const channel = "velheif::Codec";

// libheif hands the written file over in pieces; they are collected in memory.
class OutputWriter : public heif::Context::Writer {
 public:
  explicit OutputWriter(std::vector<unsigned char>& output) : output_(output) {}

  heif_error write(const void* data, size_t size) override {
    // Called from inside libheif: an exception must not travel through it.
    try {
      const auto* bytes = static_cast<const unsigned char*>(data);
      output_.insert(output_.end(), bytes, bytes + size);
    } catch (...) {
      return heif_error{heif_error_Encoding_error, heif_suberror_Cannot_write_output_data, "out of memory"};
    }
    return heif_error{heif_error_Ok, heif_suberror_Unspecified, "Ok"};
  }

 private:
  std::vector<unsigned char>& output_;
};

}  // namespace

std::vector<unsigned char> Codec::encode(const Image& image, boost::optional<int> quality) {
  const int channels = image.channelsNumber();
  if (channels != 1 && channels != 3 && channels != 4) {
    throw std::runtime_error("velheif::Codec::encode: unsupported channels number");
  }
  // libheif reads out of bounds (and crashes) on a picture without pixels.
  if (image.width() < 1 || image.height() < 1) throw std::runtime_error("velheif::Codec::encode: picture has no pixels");
  // libheif's error exception is no std::exception: whoever catches it further up cannot tell
  // what went wrong, so its text is logged here before it travels on.
  try {
    return encodeImpl(image, quality);
  } catch (const heif::Error& error) {
    Log2::write_impl(log::error, channel,
                     aux::format_safe("encode: libheif exception: message = %1%; error code = %2%; internal error code = %3%;",
                                      error.get_message(), static_cast<int>(error.get_code()),
                                      static_cast<int>(error.get_subcode())));
    throw;
  }
}

std::vector<unsigned char> Codec::encodeImpl(const Image& image, boost::optional<int> quality) {
  const int channels = image.channelsNumber();

  heif::Encoder encoder(heif_compression_HEVC);
  if (quality) {
    encoder.set_lossy_quality(*quality);
  } else {
    encoder.set_lossless(true);
  }

  heif::Context context;
  heif::Image picture;
  // libheif keeps a monochrome picture's samples in its luma plane, not in an interleaved one.
  heif_channel plane = heif_channel_interleaved;
  switch (channels) {
    case 1:
      picture.create(image.width(), image.height(), heif_colorspace_monochrome, heif_chroma_monochrome);
      plane = heif_channel_Y;
      break;
    case 3: picture.create(image.width(), image.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB); break;
    default: picture.create(image.width(), image.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGBA); break;
  }
  picture.add_plane(plane, image.width(), image.height(), 8);
  int planeStride = 0;
  uint8_t* planeData = picture.get_plane(plane, &planeStride);
  const std::size_t rowBytes = static_cast<std::size_t>(channels) * static_cast<std::size_t>(image.width());
  for (int i = 0; i < image.height(); ++i) {
    std::memcpy(planeData + static_cast<std::size_t>(planeStride) * static_cast<std::size_t>(i),
                image.dataPtr() + static_cast<std::size_t>(image.stride()) * static_cast<std::size_t>(i), rowBytes);
  }

  heif::Context::EncodingOptions options;
  // A lossless job must give back every sample: colour pictures are coded in RGB itself (identity
  // matrix, no chroma subsampling), since the rounding of a conversion to YCbCr alone loses samples.
  if (!quality && channels != 1) {
    encoder.set_string_parameter("chroma", "444");
    heif::ColorProfile_nclx identity;
    identity.set_matrix_coefficients(heif_matrix_coefficients_RGB_GBR);
    identity.set_full_range_flag(true);
    picture.set_nclx_color_profile(identity);
    options.macOS_compatibility_workaround_no_nclx_profile = 0;
  }
  context.encode_image(picture, encoder, options);

  std::vector<unsigned char> output;
  OutputWriter writer(output);
  context.write(writer);
  return output;
}

namespace {

template <typename Read>
boost::optional<DeclaredSize> declaredSizeOf(Read&& read) {
  try {
    heif::Context context;
    read(context);
    const heif::ImageHandle handle = context.get_primary_image_handle();
    return DeclaredSize{handle.get_width(), handle.get_height(), handle.has_alpha_channel()};
  } catch (const heif::Error&) {
    return boost::none;
  }
}

}  // namespace

boost::optional<DeclaredSize> Codec::declaredSize(const std::string& path) {
  return declaredSizeOf([&path](heif::Context& context) { context.read_from_file(path); });
}

boost::optional<DeclaredSize> Codec::declaredSize(const unsigned char* data, std::size_t size) {
  return declaredSizeOf([data, size](heif::Context& context) { context.read_from_memory_without_copy(data, size); });
}

bool Codec::decode(std::vector<unsigned char> bytes, Image& image) {
  try {
    heif::Context context;
    // Read in place: the bytes outlive the context.
    context.read_from_memory_without_copy(bytes.data(), bytes.size());
    heif::ImageHandle handle = context.get_primary_image_handle();
    // Refused from the file's numbers before any picture memory is taken.
    CodecFactory::checkDecodedSize("velheif::Codec", static_cast<std::uint64_t>(std::max(handle.get_width(), 0)),
                                   static_cast<std::uint64_t>(std::max(handle.get_height(), 0)),
                                   handle.has_alpha_channel() ? 4 : 3);
    heif::Image picture = handle.decode_image(heif_colorspace_undefined, heif_chroma_undefined);

    int channels = 1;
    heif_channel plane = heif_channel_Y;
    // A grey picture of more than 8 bits keeps two bytes per sample in its luma plane; libheif's
    // conversion to interleaved RGB brings it to 8 bits.
    const bool greyOf8Bits = picture.get_colorspace() == heif_colorspace_monochrome &&
                             picture.get_bits_per_pixel(heif_channel_Y) == 8;
    if (!greyOf8Bits) {
      heif_chroma chroma = picture.get_chroma_format();
      if (chroma != heif_chroma_interleaved_RGB && chroma != heif_chroma_interleaved_RGBA) {
        chroma = handle.has_alpha_channel() ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB;
        picture = handle.decode_image(heif_colorspace_RGB, chroma);
      }
      // Counted from the picture itself, so that the number always matches the plane's layout.
      channels = chroma == heif_chroma_interleaved_RGBA ? 4 : 3;
      plane = heif_channel_interleaved;
    }

    int planeStride = 0;
    const uint8_t* planeData = picture.get_plane(plane, &planeStride);
    if (planeData == nullptr) {
      throw std::runtime_error("velheif::Codec::decode: the decoded picture has no plane of 8-bit samples");
    }
    image = Image(planeData, picture.get_width(plane), picture.get_height(plane), planeStride, channels);
    return true;
  } catch (const heif::Error& error) {
    Log2::write_impl(log::error, channel,
                     aux::format_safe("decode: libheif excpetion: message = %1%; error code = %2%; internal error code = %3%;",
                                      error.get_message(), static_cast<int>(error.get_code()),
                                      static_cast<int>(error.get_subcode())));
  } catch (...) {
    Log2::write_impl(log::error, channel,
                     aux::format_safe("decode: unexpceted exception: %1%", boost::current_exception_diagnostic_information(true)));
  }
  return false;
}

Image Codec::decode(std::vector<unsigned char> bytes) {
  Image image;
  if (!decode(std::move(bytes), image)) {
    throw std::runtime_error("velheif::Codec::decode: failed to decode image");
  }
  return image;
}

}  // namespace velmora::image::velheif
