// Byte sinks chained one into the next: each stage does its work and forwards to the stream it
// owns, so a chain lives as long as its head. The MD5 stages hash every byte written, whatever the
// next stream accepts; a short count from write() tells the caller that the sink is full.
// None of them locks: one thread drives a chain at a time.
#pragma once

#include "velmora/util/md5.h"

#include <boost/shared_ptr.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

class OutputStream {
 public:
  virtual ~OutputStream() = default;
  // Returns how many of the n bytes the sink took.
  virtual std::size_t write(std::size_t n, char* data) = 0;
  virtual void close() = 0;
  virtual void flush() = 0;
};

class CheckedOutputStream : public OutputStream {
 public:
  // Whether what was written has the expected digest. It finishes the digest: call it once, last.
  virtual bool check() = 0;

  static boost::shared_ptr<CheckedOutputStream> createMd5CheckStream(const boost::shared_ptr<OutputStream>& next,
                                                                     const std::array<unsigned char, 16>& expected);
  // `hex`: 32 hexadecimal digits, either case. Throws std::invalid_argument otherwise.
  static boost::shared_ptr<CheckedOutputStream> createMd5CheckStream(const boost::shared_ptr<OutputStream>& next,
                                                                     const std::string& hex);
};

class HashOutputStream : public OutputStream {
 public:
  // The digest of everything written so far; hashing goes on.
  virtual std::vector<unsigned char> hash() = 0;

  static boost::shared_ptr<HashOutputStream> createMd5HashStream(const boost::shared_ptr<OutputStream>& next);
};

class CheckedOutputStreamMD5 : public CheckedOutputStream {
 public:
  CheckedOutputStreamMD5(boost::shared_ptr<OutputStream> next, const std::array<unsigned char, 16>& expected);
  std::size_t write(std::size_t n, char* data) override;
  void close() override;
  void flush() override;
  bool check() override;

 private:
  boost::shared_ptr<OutputStream> next_;
  md5_context context_;
  std::array<unsigned char, 16> expected_;
};

class Md5HashOutputStream : public HashOutputStream {
 public:
  explicit Md5HashOutputStream(boost::shared_ptr<OutputStream> next);
  std::size_t write(std::size_t n, char* data) override;
  void close() override;
  void flush() override;
  std::vector<unsigned char> hash() override;

 private:
  boost::shared_ptr<OutputStream> next_;
  md5_context context_;
};

// A ceiling in front of a sink: it forwards at most `limit` bytes in all, then answers with a short
// count, as a full sink does, so whoever writes stops. exceeded() tells a ceiling from a full disk.
class BoundedOutputStream : public OutputStream {
 public:
  BoundedOutputStream(boost::shared_ptr<OutputStream> next, std::uint64_t limit);
  std::size_t write(std::size_t n, char* data) override;
  void close() override;
  void flush() override;
  // Whether a write was cut or refused because the ceiling was reached.
  bool exceeded() const { return exceeded_; }
  std::uint64_t written() const { return written_; }
  std::uint64_t limit() const { return limit_; }

  static boost::shared_ptr<BoundedOutputStream> create(const boost::shared_ptr<OutputStream>& next,
                                                       std::uint64_t limit);

 private:
  boost::shared_ptr<OutputStream> next_;
  std::uint64_t limit_;
  std::uint64_t written_ = 0;
  bool exceeded_ = false;
};

}  // namespace velmora
