// Helpers shared by the media layer's sources.
#pragma once

#include "velmora/ffmpeg/ffmpeg_objects.h"

#include <boost/exception/errinfo_api_function.hpp>
#include <boost/exception/errinfo_errno.hpp>

#include <memory>

extern "C" {
#include <libavutil/channel_layout.h>
}

namespace velmora::media::detail {

inline zv_rational_t to_zv(AVRational r) { return zv_rational_t{r.num, r.den}; }
inline AVRational to_av(zv_rational_t r) { return AVRational{r.num, r.den}; }

// The bit mask of a native-order layout; 0 for any other order.
inline long long layout_mask(const AVChannelLayout& layout) {
  return layout.order == AV_CHANNEL_ORDER_NATIVE ? static_cast<long long>(layout.u.mask) : 0;
}

// A layout from a mask when it names `channels` channels, else the default layout of `channels`.
inline AVChannelLayout make_layout(long long mask, int channels) {
  AVChannelLayout layout{};
  if (mask != 0 && (channels <= 0 || __builtin_popcountll(static_cast<unsigned long long>(mask)) == channels)) {
    av_channel_layout_from_mask(&layout, static_cast<uint64_t>(mask));
  } else {
    av_channel_layout_default(&layout, channels);
  }
  return layout;
}

// The FFmpeg packet a splitter packet wraps; null for packets of other kinds.
const AVPacket* wrapped_av_packet(const media_packet& packet);

// An FFmpeg packet over the packet's bytes (not copied: the decoder copies what it keeps). The
// properties and side data of the FFmpeg packet behind `origin`, when there is one, come along:
// they carry the encoder delay and padding that decoders trim.
std::unique_ptr<AVPacket, void (*)(AVPacket*)> av_packet_over(const media_packet& packet, const media_packet& origin);

}  // namespace velmora::media::detail
