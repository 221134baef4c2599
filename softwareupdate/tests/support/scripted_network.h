// Test helper: a network that answers the appcast request and serves a package from memory on
// threads of its own, as the HTTP client does from its I/O thread, with gates a test opens and
// closes to hold a response or a download part-way; and an appcast of one update.
#pragma once

#include "softwareupdate/Network.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace SoftwareUpdate::test {

inline const QString feedUrl = QStringLiteral("https://updates.example.test/appcast.xml");
inline const QString packageUrl = QStringLiteral("https://updates.example.test/App-2.1.pkg");

// A gate that worker threads wait at until the test opens it.
class Gate {
public:
    void close() {
        std::lock_guard lock(mutex_);
        open_ = false;
    }
    void open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        cv_.notify_all();
    }
    void wait(const std::atomic<bool>& abort) {
        std::unique_lock lock(mutex_);
        cv_.wait(lock, [&] { return open_ || abort; });
    }
    // The flag a waiter checks was set without the lock: taking it here makes sure the waiter
    // either saw the flag or already sleeps, so the wake-up is not lost.
    void wake() {
        { std::lock_guard lock(mutex_); }
        cv_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool open_ = true;
};

// Answers the appcast request and serves the package from memory on threads of its own, as the
// HTTP client does from its I/O thread.
class ScriptedNetwork : public SoftwareUpdate::Network {
public:
    velmora::http::HttpSimpleResponse appcast;
    QByteArray package;
    std::optional<SoftwareUpdate::DownloadEvent> endWith;  // in place of Finish
    Gate responseGate;
    Gate downloadGate;  // closed: the download waits after its first block
    std::atomic<int> downloads{0};
    std::atomic<int> requests{0};

    ~ScriptedNetwork() override {
        stopping_ = true;
        responseGate.wake();
        downloadGate.wake();
        for (std::thread& thread : threads_) thread.join();
    }

    void performRequest(const velmora::http::HttpSimpleRequest& request, ResponseCallback callback) override {
        ++requests;
        requestedUrl = request.url;
        requestedMaxContentSize = request.maxContentSize;
        velmora::http::HttpSimpleResponse response = appcast;
        threads_.emplace_back([this, response, callback]() mutable {
            responseGate.wait(stopping_);
            callback(std::move(response));
        });
    }

    struct Download : SoftwareUpdate::PackageDownload {
        std::atomic<bool> canceled{false};
        Gate* gate = nullptr;
        void Cancel() override {
            canceled = true;
            gate->wake();
        }
    };

    std::shared_ptr<SoftwareUpdate::PackageDownload> download(const std::string& url,
                                                              boost::shared_ptr<velmora::OutputStream> stream,
                                                              EventCallback onEvent, ProgressCallback onProgress) override {
        ++downloads;
        downloadedUrl = url;
        auto handle = std::make_shared<Download>();
        handle->gate = &downloadGate;
        threads_.emplace_back([this, handle, stream, onEvent, onProgress]() {
            const qsizetype block = std::max<qsizetype>(1, package.size() / 4);
            qsizetype sent = 0;
            while (sent < package.size()) {
                if (handle->canceled) return onEvent(SoftwareUpdate::DownloadEvent::Cancel);
                const qsizetype n = std::min(block, package.size() - sent);
                QByteArray chunk = package.mid(sent, n);
                // A sink that takes less is full: the HTTP client stops and reports it so.
                if (stream->write(static_cast<std::size_t>(n), chunk.data()) != static_cast<std::size_t>(n))
                    return onEvent(SoftwareUpdate::DownloadEvent::ErrorNotEnoughSpace);
                sent += n;
                onEvent(SoftwareUpdate::DownloadEvent::Download);
                onProgress(static_cast<unsigned long long>(sent), static_cast<unsigned long long>(package.size()));
                downloadGate.wait(handle->canceled);
            }
            if (handle->canceled) return onEvent(SoftwareUpdate::DownloadEvent::Cancel);
            onEvent(endWith.value_or(SoftwareUpdate::DownloadEvent::Finish));
        });
        return handle;
    }

    std::string requestedUrl;
    std::uint64_t requestedMaxContentSize = 0;
    std::string downloadedUrl;

private:
    std::atomic<bool> stopping_{false};
    std::vector<std::thread> threads_;
};


inline QByteArray appcastWith(const QString& hash, const QString& compression = QStringLiteral("zip"),
                       const QString& url = packageUrl) {
    const QString package = compression == QLatin1String("lzma")
                                ? QStringLiteral(R"(sparkle:urlLzma="%1" sparkle:md5Lzma="%2")").arg(url, hash)
                                : QStringLiteral(R"(url="%1" md5="%2")").arg(url, hash);
    return QStringLiteral(R"(<rss xmlns:sparkle="x"><channel><item><title>App 2.1</title>)"
                          R"(<link>https://updates.example.test/</link><description>fixes</description>)"
                          R"(<sparkle:version>2.1</sparkle:version><enclosure sparkle:os="linux-64" %1/></item>)"
                          R"(</channel></rss>)")
        .arg(package)
        .toUtf8();
}


}  // namespace SoftwareUpdate::test
