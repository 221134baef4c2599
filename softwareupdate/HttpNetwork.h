// The manager's network over the HTTP client: the appcast request through the requests pool and
// the package download through the multi-part downloader, on a copy of the application's context.
#pragma once

#include "softwareupdate/Network.h"

#include <memory>

namespace velmora::http {
class HttpApplicationContext;
class HttpRequestsPool;
}  // namespace velmora::http

namespace SoftwareUpdate {

class HttpNetwork : public Network {
public:
    HttpNetwork(const velmora::http::HttpApplicationContext& context, std::shared_ptr<velmora::http::HttpRequestsPool> pool);
    ~HttpNetwork() override;

    void performRequest(const velmora::http::HttpSimpleRequest& request, ResponseCallback callback) override;
    std::shared_ptr<PackageDownload> download(const std::string& url, boost::shared_ptr<velmora::OutputStream> stream,
                                              EventCallback onEvent, ProgressCallback onProgress) override;

private:
    std::unique_ptr<velmora::http::HttpApplicationContext> context_;
    std::shared_ptr<velmora::http::HttpRequestsPool> pool_;
};

}  // namespace SoftwareUpdate
