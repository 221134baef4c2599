// The one unit that compiles Boost.Beast's out-of-line parts (BOOST_BEAST_SEPARATE_COMPILATION).
#include <boost/beast/src.hpp>
