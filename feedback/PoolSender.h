// The request sender over the application's shared HTTP requests pool.
#pragma once

#include <memory>

namespace velmora::http {
class HttpRequestsPool;
}

namespace Feedback {

class RequestSender;

// Null without a pool.
std::shared_ptr<RequestSender> poolSender(const std::shared_ptr<velmora::http::HttpRequestsPool>& pool);

}  // namespace Feedback
