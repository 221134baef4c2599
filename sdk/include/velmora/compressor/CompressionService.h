// The engine's entry for the application: hand it one decoded image or one PDF file, the output
// path and a callback; the work runs on the service's two worker threads and the callback gets the
// error code and the output path on the service's asynchronous context. Every task that reaches a
// worker produces exactly one callback; after dispose() no callback comes any more.
#pragma once

#include "velmora/compressor/ImageCompressor.h"
#include "velmora/compressor/PdfCompressor.h"
#include "velmora/image/Image.h"

#include <boost/optional/optional.hpp>

#include <functional>
#include <memory>
#include <string>
#include <system_error>

namespace velmora {
class AsyncContext;
}

namespace velmora::compressor {

struct ImageCompressionTask {
  image::Image image;
  imagecompressor::CompressionSettings settings;
  imagecompressor::ImageFormat format = imagecompressor::Jpeg;
};

struct PdfCompressionTask {
  pdfcompressor::CompressionSettings settings;
  std::string sourcePath;  // UTF-8
};

// Exactly one of the two is set; with both, the image task is done.
struct CompressionTask {
  boost::optional<ImageCompressionTask> imageTask;
  boost::optional<PdfCompressionTask> pdfTask;
};

using CompressionCallback = std::function<void(std::error_code, std::string)>;

class ApplicationContext {
 public:
  // Stops the service: work still queued on the asynchronous context runs, jobs running on the
  // workers finish, queued jobs are dropped; then the compressors are released. Call it once, from
  // a thread of the caller's, before releasing the service.
  virtual void dispose() = 0;
  virtual ~ApplicationContext() = default;
  // Returns at once. A task with neither part is refused (logged, no callback).
  virtual void compress(CompressionTask task, std::string outputPath, CompressionCallback callback) = 0;
  // The context the application posts its input decoding to.
  virtual std::weak_ptr<AsyncContext> asyncContextWeakPtr() = 0;

  static std::shared_ptr<ApplicationContext> create();
};

}  // namespace velmora::compressor
