// Byte sinks chained one into the next: each stage does its work and forwards to the stream it
// owns, so a chain lives as long as its head. The MD5 stages hash every byte written, whatever the
// next stream accepts; a short count from write() tells the caller that the sink is full.
// None of them locks: one thread drives a chain at a time.
#pragma once

#include "velmora/util/md5.h"

#include <boost/shared_ptr.hpp>

#include <array>
#include <cstddef>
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

}  // namespace velmora
