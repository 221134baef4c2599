// Media packets: one compressed unit of one stream with its timestamps (in the stream's time base)
// and the labels that say how to read them. Packets from the splitter wrap FFmpeg's packet
// (ff_media_packet, ff_media_types.h); duplicate() makes a private deep copy; a third kind is
// built field by field through media_packet_properties.
#pragma once

#include "velmora/ffmpeg/media_base.h"

#include <boost/shared_array.hpp>
#include <boost/shared_ptr.hpp>

#include <functional>

namespace velmora::media {

class media_packet : private interface_base {
 public:
  class Impl : public impl_base {
   public:
    virtual long long get_pts() const = 0;
    virtual long long get_dts() const = 0;
    virtual const unsigned char* get_data() const = 0;
    virtual int get_size() const = 0;
    virtual int get_stream_index() const = 0;
    virtual int get_flags() const = 0;
    virtual int get_duration() const = 0;
    virtual long long get_byte_pos() const = 0;
    virtual zv_media_type_t get_media_type() const = 0;
    virtual bool is_valid() const = 0;
    // A deep copy (a common_media_packet).
    virtual boost::shared_ptr<media_packet> duplicate() const;
    virtual zv_rational_t get_time_base() const = 0;
    virtual zv_rational_t get_frame_rate() const = 0;
  };

  explicit media_packet(Impl* impl) : impl_(impl) {}
  virtual ~media_packet() { delete impl_; }

  long long get_pts() const { return impl_->get_pts(); }
  long long get_dts() const { return impl_->get_dts(); }
  const unsigned char* get_data() const { return impl_->get_data(); }
  int get_size() const { return impl_->get_size(); }
  int get_stream_index() const { return impl_->get_stream_index(); }
  int get_flags() const { return impl_->get_flags(); }
  int get_duration() const { return impl_->get_duration(); }
  long long get_byte_pos() const { return impl_->get_byte_pos(); }
  zv_media_type_t get_media_type() const { return impl_->get_media_type(); }
  bool is_valid() const { return impl_->is_valid(); }
  boost::shared_ptr<media_packet> duplicate() const { return impl_->duplicate(); }
  boost::shared_ptr<media_packet> clone() const { return impl_->duplicate(); }
  zv_rational_t get_time_base() const { return impl_->get_time_base(); }
  zv_rational_t get_frame_rate() const { return impl_->get_frame_rate(); }

  const Impl* impl() const { return impl_; }

 private:
  Impl* impl_;
};

// A deep copy of another packet: it owns its bytes and outlives the source, the splitter and the
// container. The copy's bytes are followed by AV_INPUT_BUFFER_PADDING_SIZE zero bytes, so a
// decoder may read past the end as FFmpeg allows. Throws invalid_pointer for a null source and
// bad_alloc when the bytes cannot be allocated.
class common_media_packet : public media_packet {
 public:
  explicit common_media_packet(const media_packet* source);
  explicit common_media_packet(const media_packet::Impl* source);
};

// Setter interface of a packet built field by field.
class media_packet_properties {
 public:
  virtual void set_data(boost::shared_array<unsigned char> data, size_t size) = 0;
  virtual void set_data(unsigned char* data, size_t size, zv_own_buffer_t own) = 0;
  virtual void set_pts(long long value) = 0;
  virtual void set_dts(long long value) = 0;
  virtual void set_stream_index(int value) = 0;
  virtual void set_flags(int value) = 0;
  virtual void set_duration(int value) = 0;
  virtual void set_byte_pos(long long value) = 0;
  virtual void set_media_type(zv_media_type_t value) = 0;
  virtual void set_time_base(zv_rational_t value) = 0;
  virtual void set_frame_rate(zv_rational_t value) = 0;
  virtual ~media_packet_properties() = default;
};

// A packet whose fields are set through its setter. The constructor sets no data and rationals
// 0/1; final_construct() gives the usual defaults. The hooks must be set before the owned (1) or
// copied (2) data modes are used.
class common_media_packet2_impl : public media_packet::Impl {
 public:
  using alloc_callback_t = std::function<unsigned char*(size_t)>;
  using free_callback_t = std::function<void(unsigned char**)>;

  class setter : public media_packet_properties {
   public:
    explicit setter(common_media_packet2_impl& packet) : packet_(packet) {}
    void set_data(boost::shared_array<unsigned char> data, size_t size) override;
    void set_data(unsigned char* data, size_t size, zv_own_buffer_t own) override;
    void set_pts(long long value) override { packet_.pts_ = value; }
    void set_dts(long long value) override { packet_.dts_ = value; }
    void set_stream_index(int value) override { packet_.stream_index_ = value; }
    void set_flags(int value) override { packet_.flags_ = value; }
    void set_duration(int value) override { packet_.duration_ = value; }
    void set_byte_pos(long long value) override { packet_.byte_pos_ = value; }
    void set_media_type(zv_media_type_t value) override { packet_.media_type_ = value; }
    void set_time_base(zv_rational_t value) override { packet_.time_base_ = value; }
    void set_frame_rate(zv_rational_t value) override { packet_.frame_rate_ = value; }

   private:
    common_media_packet2_impl& packet_;
  };

  common_media_packet2_impl() = default;
  void final_construct();

  long long get_pts() const override { return pts_; }
  long long get_dts() const override { return dts_; }
  const unsigned char* get_data() const override { return data_.get(); }
  int get_size() const override { return size_; }
  int get_stream_index() const override { return stream_index_; }
  int get_flags() const override { return flags_; }
  int get_duration() const override { return duration_; }
  long long get_byte_pos() const override { return byte_pos_; }
  zv_media_type_t get_media_type() const override { return media_type_; }
  bool is_valid() const override { return valid_; }
  zv_rational_t get_time_base() const override { return time_base_; }
  zv_rational_t get_frame_rate() const override { return frame_rate_; }

  alloc_callback_t alloc_callback;
  free_callback_t free_callback;

 private:
  long long pts_ = 0;
  long long dts_ = 0;
  boost::shared_array<unsigned char> data_;
  int size_ = 0;
  int stream_index_ = 0;
  int flags_ = 0;
  int duration_ = 0;
  long long byte_pos_ = 0;
  zv_media_type_t media_type_ = zv_media_type_unknown;
  bool valid_ = true;
  zv_rational_t time_base_;
  zv_rational_t frame_rate_;
};

}  // namespace velmora::media
