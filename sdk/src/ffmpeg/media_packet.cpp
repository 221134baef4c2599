// Packets: the wrapper of FFmpeg's packet, deep copies and the packet built through its setter.
#include "ff_internal.h"

#include <boost/make_shared.hpp>

#include <cstdlib>
#include <cstring>

namespace velmora::media {

namespace {

// Gives packets one reading interface over different kinds of storage. The first implementation
// shares ownership of an FFmpeg packet and reads its fields directly, adding the media type, time
// base and frame rate that the packet itself is not asked for. The second is a deep copy made
// through that interface, so it can duplicate a packet of any kind. The third is filled through
// its setter, which decides who frees the bytes. The detail functions go the other way and form an
// AVPacket from such a packet for calls into FFmpeg.
class ff_media_packet_impl : public media_packet::Impl {
 public:
  ff_media_packet_impl(boost::shared_ptr<AVPacket> packet, zv_media_type_t type, zv_rational_t time_base,
                       zv_rational_t frame_rate)
      : packet_(std::move(packet)), type_(type), time_base_(time_base), frame_rate_(frame_rate) {}

  long long get_pts() const override { return packet_->pts; }
  long long get_dts() const override { return packet_->dts; }
  const unsigned char* get_data() const override { return packet_->data; }
  int get_size() const override { return packet_->size; }
  int get_stream_index() const override { return packet_->stream_index; }
  int get_flags() const override { return packet_->flags; }
  // Narrowed from FFmpeg's 64-bit duration; values up to 2147483647 pass unchanged.
  int get_duration() const override { return static_cast<int>(static_cast<uint32_t>(packet_->duration)); }
  long long get_byte_pos() const override { return packet_->pos; }
  zv_media_type_t get_media_type() const override { return type_; }
  bool is_valid() const override { return valid_; }
  zv_rational_t get_time_base() const override { return time_base_; }
  zv_rational_t get_frame_rate() const override { return frame_rate_; }
  const AVPacket* av_packet() const { return packet_.get(); }

 private:
  // Shared, so the data pointer handed out by get_data stays valid while any owner of the FFmpeg
  // packet remains.
  boost::shared_ptr<AVPacket> packet_;
  bool valid_ = true;
  zv_media_type_t type_;
  zv_rational_t time_base_;
  zv_rational_t frame_rate_;
};

// An independent copy with its own padded buffer. It keeps no link to its source, which may be
// released straight afterwards.
class common_media_packet_impl : public media_packet::Impl {
 public:
  explicit common_media_packet_impl(const media_packet::Impl* source) {
    if (source == nullptr) VELMORA_THROW(errors::invalid_pointer());
    const unsigned char* data = source->get_data();
    const int size = source->get_size();
    // A source without bytes, such as a flush packet, gives a null pointer and size 0, while its
    // timestamps and labels are still copied.
    if (data != nullptr && size > 0) {
      // Decoders may read up to AV_INPUT_BUFFER_PADDING_SIZE bytes past the end.
      data_ = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(size) + AV_INPUT_BUFFER_PADDING_SIZE));
      if (data_ == nullptr) VELMORA_THROW(errors::bad_alloc());
      std::memcpy(data_, data, static_cast<size_t>(size));
      // The padding must be zero and not just present, or a bitstream reader running past the end
      // could take stray bytes for data.
      std::memset(data_ + size, 0, AV_INPUT_BUFFER_PADDING_SIZE);
      size_ = size;
    }
    pts_ = source->get_pts();
    dts_ = source->get_dts();
    stream_index_ = source->get_stream_index();
    flags_ = source->get_flags();
    duration_ = source->get_duration();
    byte_pos_ = source->get_byte_pos();
    media_type_ = source->get_media_type();
    valid_ = source->is_valid();
    time_base_ = source->get_time_base();
    frame_rate_ = source->get_frame_rate();
  }
  ~common_media_packet_impl() override {
    valid_ = false;
    // Matches std::malloc above; FFmpeg's own free function must not be used on this block.
    std::free(data_);
  }

  long long get_pts() const override { return pts_; }
  long long get_dts() const override { return dts_; }
  const unsigned char* get_data() const override { return data_; }
  int get_size() const override { return size_; }
  int get_stream_index() const override { return stream_index_; }
  int get_flags() const override { return flags_; }
  int get_duration() const override { return duration_; }
  long long get_byte_pos() const override { return byte_pos_; }
  zv_media_type_t get_media_type() const override { return media_type_; }
  bool is_valid() const override { return valid_; }
  zv_rational_t get_time_base() const override { return time_base_; }
  zv_rational_t get_frame_rate() const override { return frame_rate_; }

 private:
  long long pts_ = 0;
  long long dts_ = 0;
  unsigned char* data_ = nullptr;
  int size_ = 0;
  int stream_index_ = 0;
  int flags_ = 0;
  int duration_ = 0;
  long long byte_pos_ = 0;
  zv_media_type_t media_type_ = zv_media_type_unknown;
  bool valid_ = false;
  zv_rational_t time_base_;
  zv_rational_t frame_rate_;
};

}  // namespace

namespace detail {

// Returns null for packets that do not wrap an FFmpeg packet, deep copies included. The pointer is
// borrowed and lasts only as long as the wrapper's shared packet.
const AVPacket* wrapped_av_packet(const media_packet& packet) {
  const auto* wrapper = dynamic_cast<const ff_media_packet_impl*>(packet.impl());
  return wrapper ? wrapper->av_packet() : nullptr;
}

// Builds a temporary AVPacket that points at the bytes of packet without copying them, so packet
// must outlive the result. Properties FFmpeg keeps beside the data, such as side data, come from
// origin, which lets changed bytes travel with the original's properties.
std::unique_ptr<AVPacket, void (*)(AVPacket*)> av_packet_over(const media_packet& packet, const media_packet& origin) {
  std::unique_ptr<AVPacket, void (*)(AVPacket*)> p(av_packet_alloc(), [](AVPacket* x) { av_packet_free(&x); });
  if (!p) VELMORA_THROW(errors::bad_alloc());
  if (const AVPacket* source = wrapped_av_packet(origin)) {
    // This also copies timestamps, flags and duration, so it has to come before the assignments
    // below, which let the values of packet win.
    if (av_packet_copy_props(p.get(), source) < 0) VELMORA_THROW(errors::bad_alloc());
  }
  // The buffer reference stays null, so av_packet_free releases the packet and its side data but
  // leaves these borrowed bytes alone.
  p->data = const_cast<uint8_t*>(packet.get_data());
  p->size = packet.get_size();
  p->flags = packet.get_flags();
  p->pts = packet.get_pts();
  p->dts = packet.get_dts();
  p->duration = packet.get_duration();
  return p;
}

}  // namespace detail

boost::shared_ptr<media_packet> media_packet::Impl::duplicate() const {
  return boost::make_shared<common_media_packet>(this);
}

// A null source is passed on as a null implementation, and the copy's constructor rejects it with
// invalid_pointer.
common_media_packet::common_media_packet(const media_packet* source)
    : media_packet(new common_media_packet_impl(source ? source->impl() : nullptr)) {}
common_media_packet::common_media_packet(const media_packet::Impl* source)
    : media_packet(new common_media_packet_impl(source)) {}

ff_media_packet::ff_media_packet(boost::shared_ptr<AVPacket> packet)
    : ff_media_packet(std::move(packet), zv_media_type_unknown, {}, {}) {}
ff_media_packet::ff_media_packet(boost::shared_ptr<AVPacket> packet, zv_media_type_t type)
    : ff_media_packet(std::move(packet), type, {}, {}) {}
ff_media_packet::ff_media_packet(boost::shared_ptr<AVPacket> packet, zv_media_type_t type, zv_rational_t time_base)
    : ff_media_packet(std::move(packet), type, time_base, {}) {}
ff_media_packet::ff_media_packet(boost::shared_ptr<AVPacket> packet, zv_media_type_t type, zv_rational_t time_base,
                                 zv_rational_t frame_rate)
    : media_packet(new ff_media_packet_impl(std::move(packet), type, time_base, frame_rate)) {}

void common_media_packet2_impl::final_construct() {
  pts_ = 0;
  dts_ = 0;
  time_base_ = {};
  duration_ = 0;
  stream_index_ = 0;
  byte_pos_ = 0;
  media_type_ = zv_media_type_unknown;
}

void common_media_packet2_impl::setter::set_data(boost::shared_array<unsigned char> data, size_t size) {
  packet_.data_ = std::move(data);
  packet_.size_ = static_cast<int>(size);
}

// Wraps the raw block in a shared_array whose deleter reflects the ownership mode, then hands over
// to the overload above. An unknown mode changes nothing.
void common_media_packet2_impl::setter::set_data(unsigned char* data, size_t size, zv_own_buffer_t own) {
  auto freeingWith = [](common_media_packet2_impl::free_callback_t release) {
    // The callback is captured by value, so the block is released with the one in force at this
    // moment, even after the packet's callback is replaced.
    return [release](unsigned char* block) {
      if (release) release(&block);
    };
  };
  switch (own) {
    case zv_borrow_buffer:
      // The empty deleter leaves the block to the caller, who must keep it alive as long as the
      // packet or a copy of the array uses it.
      set_data(boost::shared_array<unsigned char>(data, [](unsigned char*) {}), size);
      break;
    case zv_own_buffer:
      set_data(boost::shared_array<unsigned char>(data, freeingWith(packet_.free_callback)), size);
      break;
    case zv_copy_buffer: {
      // Checked before the size, so copy mode needs an allocator even for an empty packet.
      if (!packet_.alloc_callback) VELMORA_THROW(errors::invalid_operation());
      unsigned char* copy = nullptr;
      // An empty copy skips both the allocation and memcpy and stores a null block with size 0.
      if (size != 0) {
        copy = packet_.alloc_callback(size);
        if (copy == nullptr) VELMORA_THROW(errors::bad_alloc());
        std::memcpy(copy, data, size);
      }
      set_data(boost::shared_array<unsigned char>(copy, freeingWith(packet_.free_callback)), size);
      break;
    }
    default:
      break;
  }
}

}  // namespace velmora::media
