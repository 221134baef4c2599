// Makes a PDF file smaller by re-encoding its 8-bit page images as JPEG at the user's quality and
// keeping everything else of the document, on the calling thread. Outcomes are codes of the
// "pdfcompressor_error" category.
#pragma once

#include <memory>
#include <string>
#include <system_error>
#include <utility>

namespace velmora::pdfcompressor {

struct CompressionSettings {
  int quality = 0;  // JPEG quality 0..100 of the re-encoded images
};

enum Error : int {
  Success = 0,
  CantCopyPdf = 1,               // the output could not be written
  CantStartPdfWriter = 2,        // the output could not be started
  CantCreateCopyingContext = 3,  // the source could not be opened
  CantCreateParser = 4,          // the source could not be parsed (damaged, not a PDF, password)
  UnexpectedError = 5,
};

const std::error_category& category();
std::error_code make_error_code(Error error);

class PdfCompressor {
 public:
  PdfCompressor(CompressionSettings settings, std::string sourcePath, std::string outputPath);
  ~PdfCompressor();
  // The whole job; the source file is never modified and a failed job leaves nothing at the
  // output path. A file that another program put at the output path after it was chosen is never
  // replaced: the document then goes to the next free name, which becomes the output path.
  // Images whose decoded samples, as their dictionary declares them, would pass the decoders'
  // memory limit (image::CodecFactory::decoderMemoryLimit) are kept as they are; so are JPEG
  // images whose frame header asks the decoder for more. An image's stream is decoded only until
  // the image has its bytes; the writer compresses other streams again only within a budget.
  Error perform();
  const std::string& outputPath() const;
  // Why the output could not be written when the system refused it (a full disk, a quota, an I/O
  // error): the errno, a code of std::generic_category(); empty otherwise. perform() then answers
  // CantCopyPdf, and the application context reports this code in its place.
  const std::error_code& outputError() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

class ApplicationContext {
 public:
  virtual ~ApplicationContext() = default;
  // The outcome and the path of the output: `outputPath`, or the next free name when another
  // program took that path meanwhile.
  virtual std::pair<std::error_code, std::string> compress(CompressionSettings settings, std::string sourcePath,
                                                           std::string outputPath) = 0;
  static std::shared_ptr<ApplicationContext> create();
};

}  // namespace velmora::pdfcompressor

template <>
struct std::is_error_code_enum<velmora::pdfcompressor::Error> : std::true_type {};
