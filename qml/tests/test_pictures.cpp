// Picture files the view tests load as the program loads its pictures (file URLs, decoded by Qt's
// readers), made at the size a test asks for in a temporary folder that lives as long as the
// engine: the singleton "TestPictures" of "velmora.test".
//
// quadrants(width, height, name) draws a frame of black around four quadrants, red top left, blue
// top right, yellow bottom left and magenta bottom right, meeting at the picture's centre; it
// answers { url, width, height, frame } with the frame's thickness in pixels. What part of such a
// picture a view shows, at what scale, reads back from a few of its pixels.
//
// Pictures that come when a test gives them, as a picture read by a slow reader comes:
// heldUrl(name) is an address whose picture is asked for and waits until answer(name, url) gives
// it the picture file at `url` (or, with an empty url, an error); one asked for after that is
// answered at once. requests(name) counts how often the engine asked for it.
#include <QColor>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickAsyncImageProvider>
#include <QQuickTextureFactory>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariantMap>
#include <QtCore/qcoreapplication.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

namespace {

// One picture asked for: the response, until the engine lets it go, and what it was answered.
struct HeldAnswer {
    std::mutex mutex;
    QQuickImageResponse* response = nullptr;
    QImage picture;
    QString error;
};

class HeldResponse : public QQuickImageResponse {
public:
    explicit HeldResponse(std::shared_ptr<HeldAnswer> answer) : answer_(std::move(answer)) { answer_->response = this; }
    ~HeldResponse() override {
        std::lock_guard lock(answer_->mutex);
        answer_->response = nullptr;
    }
    QQuickTextureFactory* textureFactory() const override {
        return answer_->picture.isNull() ? nullptr : QQuickTextureFactory::textureFactoryForImage(answer_->picture);
    }
    QString errorString() const override { return answer_->error; }

private:
    std::shared_ptr<HeldAnswer> answer_;
};

class HeldPictures : public QQuickAsyncImageProvider {
public:
    QQuickImageResponse* requestImageResponse(const QString& id, const QSize&) override {
        auto answer = std::make_shared<HeldAnswer>();
        auto* response = new HeldResponse(answer);
        std::lock_guard lock(mutex_);
        ++requests_[id];
        if (const auto given = given_.find(id); given != given_.end()) {
            answer->picture = given->first;
            answer->error = given->second;
            emit response->finished();
        } else {
            waiting_[id].append(answer);
        }
        return response;
    }

    void answer(const QString& id, const QImage& picture) {
        std::lock_guard lock(mutex_);
        const QString error = picture.isNull() ? QStringLiteral("held picture answered with an error") : QString();
        given_.insert(id, {picture, error});
        for (const auto& waiting : waiting_.take(id)) {
            std::lock_guard answered(waiting->mutex);
            waiting->picture = picture;
            waiting->error = error;
            if (waiting->response) emit waiting->response->finished();
        }
    }

    int requests(const QString& id) const {
        std::lock_guard lock(mutex_);
        return requests_.value(id);
    }

private:
    mutable std::mutex mutex_;
    QHash<QString, int> requests_;
    QHash<QString, QList<std::shared_ptr<HeldAnswer>>> waiting_;
    QHash<QString, std::pair<QImage, QString>> given_;
};

class TestPictures : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE QVariantMap quadrants(int width, int height, const QString& name) {
        if (!folder_.isValid() || width < 8 || height < 8 || name.isEmpty() || name.contains(QLatin1Char('/')))
            return {};
        const int frame = std::max(2, static_cast<int>(std::lround(std::min(width, height) * 0.04)));
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::black);
        {
            QPainter painter(&image);
            const int right = width - frame;
            const int bottom = height - frame;
            const int middleX = width / 2;
            const int middleY = height / 2;
            painter.fillRect(frame, frame, middleX - frame, middleY - frame, QColor(255, 0, 0));
            painter.fillRect(middleX, frame, right - middleX, middleY - frame, QColor(0, 0, 255));
            painter.fillRect(frame, middleY, middleX - frame, bottom - middleY, QColor(255, 255, 0));
            painter.fillRect(middleX, middleY, right - middleX, bottom - middleY, QColor(255, 0, 255));
        }
        const QString path = folder_.filePath(name);
        if (!image.save(path))
            return {};
        return {{QStringLiteral("url"), QUrl::fromLocalFile(path).toString()},
                {QStringLiteral("width"), width},
                {QStringLiteral("height"), height},
                {QStringLiteral("frame"), frame}};
    }

    Q_INVOKABLE QString heldUrl(const QString& name) const { return QStringLiteral("image://heldPictures/") + name; }
    Q_INVOKABLE void answer(const QString& name, const QString& url) {
        if (held_) held_->answer(name, url.isEmpty() ? QImage() : QImage(QUrl(url).toLocalFile()));
    }
    Q_INVOKABLE int requests(const QString& name) const { return held_ ? held_->requests(name) : 0; }

    void setHeld(HeldPictures* held) { held_ = held; }

private:
    QTemporaryDir folder_;
    HeldPictures* held_ = nullptr;  // the engine's
};

void registerTestPictures() {
    qmlRegisterSingletonType<TestPictures>("velmora.test", 1, 0, "TestPictures", [](QQmlEngine* engine, QJSEngine*) -> QObject* {
        auto* pictures = new TestPictures;
        auto* held = new HeldPictures;
        engine->addImageProvider(QStringLiteral("heldPictures"), held);
        pictures->setHeld(held);
        return pictures;
    });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(registerTestPictures)

#include "test_pictures.moc"
