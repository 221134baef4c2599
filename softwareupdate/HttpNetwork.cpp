// The manager's network over the requests pool and the multi-part downloader.
#include "softwareupdate/HttpNetwork.h"

#include "velmora/http/HttpApplicationContext.h"
#include "velmora/http/HttpDownloaderMulti.h"
#include "velmora/http/HttpRequestsPool.h"

namespace SoftwareUpdate {

namespace {

// Adapts the HTTP client's downloader to the handle the manager knows. It shares ownership, so the
// downloader lives at least as long as the handle and Cancel has a valid object to call.
class MultiDownload : public PackageDownload {
public:
    explicit MultiDownload(boost::shared_ptr<velmora::http::HttpDownloader> downloader)
        : downloader_(std::move(downloader)) {}
    void Cancel() override { downloader_->Cancel(); }

private:
    boost::shared_ptr<velmora::http::HttpDownloader> downloader_;
};

}  // namespace

// The context is copied, so the caller's object may go away while downloads still use this one;
// the pool is shared instead.
HttpNetwork::HttpNetwork(const velmora::http::HttpApplicationContext& context,
                         std::shared_ptr<velmora::http::HttpRequestsPool> pool)
    : context_(std::make_unique<velmora::http::HttpApplicationContext>(context)), pool_(std::move(pool)) {}

// Defined where HttpApplicationContext is a complete type, which the unique_ptr member needs for
// its deletion.
HttpNetwork::~HttpNetwork() = default;

void HttpNetwork::performRequest(const velmora::http::HttpSimpleRequest& request, ResponseCallback callback) {
    pool_->performRequest(request, true,
                          [callback](velmora::http::HttpSimpleResponse&& response) { callback(std::move(response)); });
}

std::shared_ptr<PackageDownload> HttpNetwork::download(const std::string& url,
                                                       boost::shared_ptr<velmora::OutputStream> stream,
                                                       EventCallback onEvent, ProgressCallback onProgress) {
    // The event is converted by number alone, so DownloadEvent must keep the same values in the
    // same order as DownloadFileEvent; a value added to one of them must be added to the other.
    auto downloader = velmora::http::CreateDownloaderMulti(
        *context_, url, velmora::http::HttpCookies(), velmora::http::HttpHeaders(), std::move(stream),
        [onEvent](velmora::http::DownloadFileEvent event) { onEvent(static_cast<DownloadEvent>(event)); },
        [onProgress](unsigned long long received, unsigned long long total) { onProgress(received, total); }, 0,
        velmora::http::MaxUint64);
    return std::make_shared<MultiDownload>(std::move(downloader));
}

}  // namespace SoftwareUpdate
