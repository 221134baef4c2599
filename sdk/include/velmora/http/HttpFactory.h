// The factory through which an HTTP context makes the objects that perform its requests. The
// default factory is shared by a context and its copies.
#pragma once

#include <memory>

namespace velmora::http {

class HttpFactory {
 public:
  virtual ~HttpFactory() = default;
  static std::shared_ptr<HttpFactory> create();
};

}  // namespace velmora::http
