// A byte sink that collects a body into a string stream shared with whoever reads the text back.
#pragma once
#include "velmora/util/OutputStream.h"
#include <boost/shared_ptr.hpp>
#include <sstream>

namespace velmora {

class StringOutputStream : public OutputStream {
 public:
  explicit StringOutputStream(boost::shared_ptr<std::stringstream> buffer) : buffer_(std::move(buffer)) {}
  std::size_t write(std::size_t n, char* data) override {
    if (buffer_ && n > 0) buffer_->write(data, static_cast<std::streamsize>(n));
    return n;
  }
  void close() override {}
  void flush() override {
    if (buffer_) buffer_->flush();
  }

 private:
  boost::shared_ptr<std::stringstream> buffer_;
};

}  // namespace velmora
