// Where the feedback services hand their HTTP requests. The application gives them the shared
// requests pool (poolSender); a sender performs a request and calls the callback once with its
// response, on any thread.
#pragma once

#include "velmora/http/HttpSimpleRequest.h"

#include <functional>
#include <memory>

namespace Feedback {

class RequestSender {
public:
    using Callback = std::function<void(velmora::http::HttpSimpleResponse&&)>;
    virtual ~RequestSender() = default;
    // async false blocks the calling thread until the response is there.
    virtual void performRequest(const velmora::http::HttpSimpleRequest& request, bool async, Callback callback) = 0;
};

}  // namespace Feedback
