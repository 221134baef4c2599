// Lets boost::make_shared build the layer's classes, whose constructors are protected so that
// only their own factories (Connection::open, Connection::statement, ...) make them.
#pragma once

#include "velmora/core/MakeSharedHelper.h"

#include <boost/make_shared.hpp>

#include <utility>

namespace velmora::sqlite::detail {

template <typename T, typename... Arguments>
boost::shared_ptr<T> make(Arguments&&... arguments) {
  return boost::make_shared<::MakeSharedHelper<T>>(std::forward<Arguments>(arguments)...);
}

}  // namespace velmora::sqlite::detail
