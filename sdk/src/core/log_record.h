// Internal: the Boost.Log record behind velmora::log::Record.
#pragma once

#include "velmora/core/Log2.h"

#include <boost/log/core/record.hpp>
#include <boost/log/sources/record_ostream.hpp>
#include <boost/log/trivial.hpp>

#include <functional>

namespace velmora::log {

struct Record::Impl {
  explicit Impl(boost::log::record&& r, std::function<void(boost::log::record&&)> pusher)
      : record(std::move(r)), stream(record), push(std::move(pusher)) {}
  // Must stay declared before stream: members are built in declaration order, and stream attaches
  // to this record in the constructor.
  boost::log::record record;
  boost::log::record_ostream stream;
  std::function<void(boost::log::record&&)> push;
};

// Relies on both enums numbering the levels alike, since the cast checks nothing.
inline boost::log::trivial::severity_level toBoost(severity_level level) {
  return static_cast<boost::log::trivial::severity_level>(level);
}

}  // namespace velmora::log
