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
  // from the last to the first), or an empty pointer when the list names any other encoding. A
  // list without a token gives a stream that passes the bytes through.
  //
  // Data that does not decode makes write() throw the decoder's error (a std::ios_base::failure).
  // close() finishes decoding: a body cut before the end of its compressed data, or a gzip member
  // whose checksum does not match, throws there; the output itself is not closed.
  static boost::shared_ptr<OutputStream> create(const boost::string_view& contentEncoding,
                                                const boost::shared_ptr<OutputStream>& output);
};

}  // namespace velmora::http
