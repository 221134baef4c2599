/*
 * Adapts the shared request pool to the sender interface, passing each request on unchanged and
 * moving the response into the caller's callback. The sender shares ownership of the pool, so the
 * pool lives at least as long.
 */
#include "feedback/PoolSender.h"

#include "feedback/RequestSender.h"
#include "velmora/http/HttpRequestsPool.h"

namespace Feedback {

namespace {

class PoolSender : public RequestSender {
public:
    explicit PoolSender(std::shared_ptr<velmora::http::HttpRequestsPool> pool) : pool_(std::move(pool)) {}
    void performRequest(const velmora::http::HttpSimpleRequest& request, bool async, Callback callback) override {
        pool_->performRequest(request, async, [callback = std::move(callback)](velmora::http::HttpSimpleResponse&& response) {
            callback(std::move(response));
        });
    }

private:
    std::shared_ptr<velmora::http::HttpRequestsPool> pool_;
};

}  // namespace

std::shared_ptr<RequestSender> poolSender(const std::shared_ptr<velmora::http::HttpRequestsPool>& pool) {
    // No pool gives no sender, so performRequest can use pool_ without a check.
    if (!pool)
        return nullptr;
    return std::make_shared<PoolSender>(pool);
}

}  // namespace Feedback
