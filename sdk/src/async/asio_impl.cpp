// The one unit that compiles Boost.Asio's out-of-line parts (BOOST_ASIO_SEPARATE_COMPILATION).
#include <boost/asio/impl/src.hpp>
