// What the update manager needs of the HTTP client: one asynchronous request (the appcast) and one
// package download into an output stream. The application passes the implementation over its
// requests pool and multi-part downloader; tests pass their own.
#pragma once

#include "velmora/http/HttpSimpleRequest.h"
#include "velmora/util/OutputStream.h"

#include <boost/shared_ptr.hpp>

#include <functional>
#include <memory>
#include <string>

namespace SoftwareUpdate {

// The downloader's events, numbered as the HTTP client numbers them. Every download ends with
// exactly one event from Finish on.
enum class DownloadEvent { Download = 0, Pause = 1, Finish = 2, ErrorDownload = 3, ErrorFile = 4, ErrorNotEnoughSpace = 5, Cancel = 6 };

class PackageDownload {
public:
    virtual ~PackageDownload() = default;
    // Aborts the transfer; the download then reports Cancel.
    virtual void Cancel() = 0;
};

class Network {
public:
    using ResponseCallback = std::function<void(velmora::http::HttpSimpleResponse&&)>;
    using EventCallback = std::function<void(DownloadEvent)>;
    using ProgressCallback = std::function<void(unsigned long long received, unsigned long long total)>;

    virtual ~Network() = default;
    // Returns at once; the callback runs once with the response, on any thread.
    virtual void performRequest(const velmora::http::HttpSimpleRequest& request, ResponseCallback callback) = 0;
    // Starts the download of the whole resource into the stream; the callbacks run on any thread.
    virtual std::shared_ptr<PackageDownload> download(const std::string& url, boost::shared_ptr<velmora::OutputStream> stream,
                                                      EventCallback onEvent, ProgressCallback onProgress) = 0;
};

}  // namespace SoftwareUpdate
