// Packets: FFmpeg packet wrappers, deep copies with their zero padding, and packets built through
// the setter with the allocation hooks.
#include "media_fixtures.h"

#include "velmora/ffmpeg/ffmpeg_objects.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace velmora;
using namespace velmora::media;

// The deleter passes the address of its own copy of the pointer, because av_packet_free takes a
// pointer to a pointer. An empty vector skips the allocation and leaves the packet with null data
// and size 0.
boost::shared_ptr<AVPacket> makePacket(const std::vector<uint8_t>& bytes) {
  boost::shared_ptr<AVPacket> packet(av_packet_alloc(), [](AVPacket* p) { av_packet_free(&p); });
  if (!bytes.empty()) {
    // Allocates the payload and sets the size, so it has to come before the copy into data.
    av_new_packet(packet.get(), static_cast<int>(bytes.size()));
    std::memcpy(packet->data, bytes.data(), bytes.size());
  }
  return packet;
}

TEST(MediaPacket, WrapperReadsThePacketAndItsLabels) {
  auto packet = makePacket({1, 2, 3});
  packet->pts = 10;
  packet->dts = 9;
  packet->stream_index = 2;
  packet->flags = AV_PKT_FLAG_KEY;
  packet->duration = 0x100000005LL;  // only the low 32 bits are reported
  packet->pos = 1234;
  // Media type, time base and frame rate are handed in beside the packet; the other values are
  // read from the packet itself.
  ff_media_packet wrapped(packet, zv_media_type_audio, {1, 44100}, {25, 1});
  EXPECT_EQ(wrapped.get_pts(), 10);
  EXPECT_EQ(wrapped.get_dts(), 9);
  EXPECT_EQ(wrapped.get_size(), 3);
  EXPECT_EQ(wrapped.get_stream_index(), 2);
  EXPECT_EQ(wrapped.get_flags(), AV_PKT_FLAG_KEY);
  EXPECT_EQ(wrapped.get_duration(), 5);
  EXPECT_EQ(wrapped.get_byte_pos(), 1234);
  EXPECT_EQ(wrapped.get_media_type(), zv_media_type_audio);
  EXPECT_TRUE(wrapped.is_valid());
  EXPECT_EQ(wrapped.get_time_base(), (zv_rational_t{1, 44100}));
  EXPECT_EQ(wrapped.get_frame_rate(), (zv_rational_t{25, 1}));

  // Without labels the type is unknown and the time base is 0/1, which keeps the denominator
  // non-zero.
  ff_media_packet unlabelled(packet);
  EXPECT_EQ(unlabelled.get_media_type(), zv_media_type_unknown);
  EXPECT_EQ(unlabelled.get_time_base(), (zv_rational_t{0, 1}));
}

TEST(MediaPacket, CopiesArePaddedAndIndependent) {
  auto packet = makePacket({7, 8, 9, 10});
  packet->pts = 100;
  auto source = boost::make_shared<ff_media_packet>(packet, zv_media_type_video, zv_rational_t{1, 90000});
  auto copy = source->duplicate();
  // The source holds a reference to the packet as well, so both must be released before the checks
  // prove that the copy owns its bytes.
  packet.reset();
  source.reset();  // the copy outlives the FFmpeg packet
  ASSERT_EQ(copy->get_size(), 4);
  const unsigned char* data = copy->get_data();
  EXPECT_EQ(std::vector<unsigned char>(data, data + 4), (std::vector<unsigned char>{7, 8, 9, 10}));
  // FFmpeg's readers may run past the end of the payload, which is why its input buffers need
  // zeroed padding. Here the payload is bytes 0 to 3 and the padding starts at 4.
  for (int i = 4; i < 4 + AV_INPUT_BUFFER_PADDING_SIZE; ++i) EXPECT_EQ(data[i], 0) << i;
  EXPECT_EQ(copy->get_pts(), 100);
  EXPECT_EQ(copy->get_media_type(), zv_media_type_video);
  EXPECT_EQ(copy->get_time_base(), (zv_rational_t{1, 90000}));
  EXPECT_TRUE(copy->is_valid());

  auto second = copy->clone();
  // Comparing the addresses shows that cloning a copy makes another buffer and does not share the
  // first.
  EXPECT_NE(second->get_data(), copy->get_data());
  EXPECT_EQ(std::memcmp(second->get_data(), copy->get_data(), 4), 0);

  ff_media_packet empty(makePacket({}));
  // With no payload the copy has null data, not a block made of padding alone.
  auto emptyCopy = empty.duplicate();
  EXPECT_EQ(emptyCopy->get_data(), nullptr);
  EXPECT_EQ(emptyCopy->get_size(), 0);

  // The cast picks the constructor that takes a packet pointer.
  EXPECT_THROW(common_media_packet(static_cast<const media_packet*>(nullptr)), errors::invalid_pointer);
}

TEST(MediaPacket, SetterPacketsAndTheirHooks) {
  int allocations = 0, releases = 0;
  // The test keeps this pointer to reach the hooks and the setter but does not delete it, since it
  // has been handed to the packet. Writes go through the setter and the checks read through the
  // packet.
  auto* impl = new common_media_packet2_impl;
  media_packet packet(impl);
  impl->final_construct();
  EXPECT_EQ(packet.get_media_type(), zv_media_type_unknown);
  EXPECT_EQ(packet.get_pts(), 0);
  EXPECT_EQ(packet.get_time_base(), (zv_rational_t{0, 1}));

  common_media_packet2_impl::setter setter(*impl);
  unsigned char bytes[3] = {4, 5, 6};
  // Copying needs the allocation hook; while none is set the call throws instead of using a
  // default allocator.
  EXPECT_THROW(setter.set_data(bytes, 3, zv_copy_buffer), errors::invalid_operation);

  // The hooks form a pair: new[] here must be matched by delete[] in the free hook. Both count
  // their calls through references to local variables.
  impl->alloc_callback = [&](size_t n) {
    ++allocations;
    return new unsigned char[n];
  };
  impl->free_callback = [&](unsigned char** p) {
    ++releases;
    delete[] *p;
    *p = nullptr;
  };
  setter.set_data(bytes, 3, zv_copy_buffer);
  EXPECT_EQ(allocations, 1);
  // A different address together with equal content shows a real copy.
  EXPECT_NE(packet.get_data(), bytes);
  EXPECT_EQ(packet.get_data()[2], 6);
  setter.set_data(bytes, 3, zv_borrow_buffer);  // drops the copy through the free hook
  EXPECT_EQ(releases, 1);
  // In borrow mode the packet hands out the caller's own array, which must therefore outlive its
  // use.
  EXPECT_EQ(packet.get_data(), bytes);
  setter.set_pts(42);
  setter.set_stream_index(3);
  setter.set_media_type(zv_media_type_audio);
  EXPECT_EQ(packet.get_pts(), 42);
  EXPECT_EQ(packet.get_stream_index(), 3);

  // Duplicating has to work from borrowed bytes as well, and carries the size and the time stamp
  // along.
  auto copy = packet.duplicate();
  EXPECT_EQ(copy->get_pts(), 42);
  EXPECT_EQ(copy->get_size(), 3);
  EXPECT_EQ(copy->get_data()[0], 4);
}

}  // namespace
