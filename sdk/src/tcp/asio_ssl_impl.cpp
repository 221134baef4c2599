// The one unit that compiles Boost.Asio's out-of-line TLS parts (BOOST_ASIO_SEPARATE_COMPILATION
// is set by the SDK core, whose own unit leaves TLS out so that the core needs no OpenSSL).
#include <boost/asio/ssl/impl/src.hpp>
