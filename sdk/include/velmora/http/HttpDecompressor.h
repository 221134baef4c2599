// Decoding of a response body by its Content-Encoding: a stream that takes the raw body and writes
// the plain bytes to the output it was made for.
#pragma once

#include "velmora/util/OutputStream.h"

#include <boost/shared_ptr.hpp>
#include <boost/utility/string_view.hpp>

namespace velmora::http {

class HttpDecompressor {
 public:
  // The decoding stream for a Content-Encoding list ("gzip", "x-gzip", "deflate" and "identity",
  // any letter case; the list names them in the order the sender applied them, so they are undone
  // from the last to the first), or an empty pointer when the list names any other encoding or more
  // than four decoding layers. A list without a token gives a stream that passes the bytes through.
  //
  // write() hands every byte it decodes on to the output before it returns. When the output takes
  // fewer bytes than offered (full, or a ceiling reached), decoding stops at once and write()
  // returns a short count; later writes take nothing.
  // Data that does not decode makes write() throw the decoder's error (a std::ios_base::failure).
  // close() finishes decoding: a body cut before the end of its compressed data, or a gzip member
  // whose checksum does not match, throws there; the output itself is not closed. flush() flushes
  // the output.
  static boost::shared_ptr<OutputStream> create(const boost::string_view& contentEncoding,
                                                const boost::shared_ptr<OutputStream>& output);
};

}  // namespace velmora::http
