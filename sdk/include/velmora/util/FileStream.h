// The file at the end of an output chain. A start offset above 0 resumes a file: it is cut or
// extended with zero bytes to that length and written on from there; offset 0 creates or empties
// it. Missing folders are created. Opening failures throw velmora::errors::invalid_operation with
// the file name, the failing call and, for the open itself, errno and its text.
#pragma once

#include "velmora/util/OutputStream.h"

#include <cstdio>
#include <string>

namespace velmora {

class FileStream : public OutputStream {
 public:
  FileStream(const std::string& path, unsigned long long startOffset);
  ~FileStream() override;
  // What fwrite wrote; 0 once closed.
  std::size_t write(std::size_t n, char* data) override;
  void close() override;
  void flush() override;

 private:
  boost::shared_ptr<FILE> file_;
};

// Opens its file on the first write, so a stream that is never written creates nothing. A failed
// open leaves it without a file and the next write tries again.
class FileStreamLazy : public OutputStream {
 public:
  FileStreamLazy(const std::string& path, unsigned long long startOffset);
  ~FileStreamLazy() override;
  std::size_t write(std::size_t n, char* data) override;
  void close() override;
  void flush() override;

 private:
  std::string path_;
  unsigned long long startOffset_;
  boost::shared_ptr<FileStream> stream_;
};

}  // namespace velmora
