// The MD5 stages of output chains: a hashing stream that reports its digest, and a checking stream
// that compares it with an expected one.
#include "velmora/util/OutputStream.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace velmora {

namespace {

// md5_append counts in int: larger writes are fed in slices.
void hashBytes(md5_context& context, std::size_t n, const char* data) {
  // A slice of 2^30 bytes fits a 32-bit int, so the cast below cannot overflow: 2.5 GiB goes in as
  // 1, 1 and 0.5 GiB. The digest does not depend on where the slices are cut.
  constexpr std::size_t slice = std::size_t(1) << 30;
  while (n) {
    const std::size_t count = std::min(n, slice);
    md5_append(&context, reinterpret_cast<const unsigned char*>(data), static_cast<int>(count));
    data += count;
    n -= count;
  }
}

// Two digits make one byte, high digit first: "0aff" gives 0x0A, 0xFF. An odd length throws before
// anything is converted, and an empty string gives no bytes.
std::vector<unsigned char> HexToBytes(const std::string& hex) {
  if (hex.size() % 2) throw std::invalid_argument("HexToBytes: invalid hex string");
  std::vector<unsigned char> bytes;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const std::string pair = hex.substr(i, 2);
    bytes.push_back(static_cast<unsigned char>(std::strtol(pair.c_str(), nullptr, 16) & 0xFF));
  }
  return bytes;
}

}  // namespace

boost::shared_ptr<CheckedOutputStream> CheckedOutputStream::createMd5CheckStream(
    const boost::shared_ptr<OutputStream>& next, const std::array<unsigned char, 16>& expected) {
  return boost::make_shared<CheckedOutputStreamMD5>(next, expected);
}

boost::shared_ptr<CheckedOutputStream> CheckedOutputStream::createMd5CheckStream(
    const boost::shared_ptr<OutputStream>& next, const std::string& hex) {
  const auto bytes = HexToBytes(hex);
  // The copy below fills a fixed array of 16, so the size has to be exact: 32 hex digits, no more
  // and no fewer.
  if (bytes.size() != 16) throw std::invalid_argument("CheckedOutputStream::createMd5CheckStream: invalid hex string");
  std::array<unsigned char, 16> expected;
  std::copy(bytes.begin(), bytes.end(), expected.begin());
  return createMd5CheckStream(next, expected);
}

boost::shared_ptr<HashOutputStream> HashOutputStream::createMd5HashStream(const boost::shared_ptr<OutputStream>& next) {
  return boost::make_shared<Md5HashOutputStream>(next);
}

CheckedOutputStreamMD5::CheckedOutputStreamMD5(boost::shared_ptr<OutputStream> next,
                                               const std::array<unsigned char, 16>& expected)
    : next_(std::move(next)), expected_(expected) {
  md5_init(&context_);
}

std::size_t CheckedOutputStreamMD5::write(std::size_t n, char* data) {
  // Hashing comes before forwarding because next_ gets a non-const pointer: the digest covers the
  // bytes as the caller passed them.
  hashBytes(context_, n, data);
  // Without a next stream this stage is a sink that only hashes and reports everything as taken.
  return next_ ? next_->write(n, data) : n;
}

void CheckedOutputStreamMD5::close() {
  if (next_) next_->close();
}

void CheckedOutputStreamMD5::flush() {
  if (next_) next_->flush();
}

// Finishing pads and changes context_ itself, so call this once, after the last write; a second
// call would hash the padding as well and give another digest.
bool CheckedOutputStreamMD5::check() {
  std::array<unsigned char, 16> digest;
  md5_finish(&context_, digest.data());
  return digest == expected_;
}

Md5HashOutputStream::Md5HashOutputStream(boost::shared_ptr<OutputStream> next) : next_(std::move(next)) {
  md5_init(&context_);
}

std::size_t Md5HashOutputStream::write(std::size_t n, char* data) {
  hashBytes(context_, n, data);
  return next_ ? next_->write(n, data) : n;
}

void Md5HashOutputStream::close() {
  if (next_) next_->close();
}

void Md5HashOutputStream::flush() {
  if (next_) next_->flush();
}

std::vector<unsigned char> Md5HashOutputStream::hash() {
  // Finishing works on a copy, so the running state stays intact: the digest so far can be asked
  // for repeatedly, and writing may go on afterwards.
  md5_context copy = context_;
  std::vector<unsigned char> digest(16);
  md5_finish(&copy, digest.data());
  return digest;
}

BoundedOutputStream::BoundedOutputStream(boost::shared_ptr<OutputStream> next, std::uint64_t limit)
    : next_(std::move(next)), limit_(limit) {}

boost::shared_ptr<BoundedOutputStream> BoundedOutputStream::create(const boost::shared_ptr<OutputStream>& next,
                                                                   std::uint64_t limit) {
  return boost::make_shared<BoundedOutputStream>(next, limit);
}

// Passes on at most what is left of the limit. With limit_ 10, written_ 8 and n 5, room is 2: two
// bytes are offered to next_ and exceeded_ is set. Filling the limit exactly does not set it.
std::size_t BoundedOutputStream::write(std::size_t n, char* data) {
  // The subtraction relies on written_ not passing limit_, which holds as long as next_ reports no
  // more than it was offered.
  const std::uint64_t room = limit_ - written_;
  std::size_t count = n;
  if (count > room) {
    count = static_cast<std::size_t>(room);
    exceeded_ = true;
  }
  const std::size_t taken = count && next_ ? next_->write(count, data) : 0;
  // Counts what next_ accepted, not what was offered, so a short write uses up only that much
  // room.
  written_ += taken;
  return taken;
}

void BoundedOutputStream::close() {
  if (next_) next_->close();
}

void BoundedOutputStream::flush() {
  if (next_) next_->flush();
}

}  // namespace velmora
