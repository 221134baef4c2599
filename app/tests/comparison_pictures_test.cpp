// The comparison window's pictures (ComparisonPictures): every file read as a file, whatever was
// put at its path since its row read it (a named pipe, a link to a device, a folder, nothing), and
// decoded only as the format its row knows it by (a drawing put where a PNG was is not drawn in
// this process; a JPEG of thousands of scans is decoded no further than the decoder's bound), each
// answered with its picture or why there is none, kept for the window; and a drawing, drawn by a
// reader that does not wait for the rows being worked on, under the rule of its folder.
#include "fixtures.h"
#include "jpeg_files.h"

#include "app/viewmodel/ComparisonPictures.h"
#include "app/viewmodel/ImageJobQueue.h"
#include "app/viewmodel/MediaItem.h"
#include "app/viewmodel/PictureCost.h"
#include "app/viewmodel/PictureReaders.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QQuickImageResponse>
#include <QQuickTextureFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <functional>
#include <iostream>
#include <memory>

using ViewModel::ComparisonPictures;
using ViewModel::MediaItem;
using ViewModel::PictureReaders;

namespace {

struct Shown {
    bool finished = false;
    QImage picture;
    QString error;
    int problem = MediaItem::NoPictureProblem;
};

// What the window is given for `url`: the response's picture, or why there is none and the problem
// kept for the window, once it says it has finished.
Shown shownForComparison(ComparisonPictures& pictures, const QString& url, int milliseconds = 120000) {
    Shown shown;
    const QString prefix = QStringLiteral("image://comparisonPictures/");
    EXPECT_TRUE(url.startsWith(prefix)) << url.toStdString();
    // What listens goes with this call, and with it a word of this response still on its way here,
    // which would otherwise tell the next call's answer that it has come.
    QObject listener;
    std::unique_ptr<QQuickImageResponse> response(pictures.requestImageResponse(url.mid(prefix.size()), QSize()));
    // Told on another thread, taken on this one, as the engine takes it; told perhaps before this
    // one listens, as the engine knows: it has then its picture or its error already.
    QObject::connect(response.get(), &QQuickImageResponse::finished, &listener, [&shown] { shown.finished = true; });
    const bool answered = QTest::qWaitFor([&] {
        if (!shown.finished)
            shown.finished = !response->errorString().isEmpty() || std::unique_ptr<QQuickTextureFactory>(response->textureFactory()) != nullptr;
        return shown.finished;
    }, milliseconds);
    if (!answered) return shown;
    const std::unique_ptr<QQuickTextureFactory> factory(response->textureFactory());
    if (factory) shown.picture = factory->image();
    shown.error = response->errorString();
    // Asked by the address as the window's picture holds it.
    shown.problem = ComparisonPictures::problemOf(QUrl(url).toString());
    return shown;
}

// A drawing of 120 x 120: a blue ground and, over its middle 40 x 40, the picture `reference` names.
QByteArray drawing(const QByteArray& reference) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"120\" "
           "height=\"120\"><rect width=\"120\" height=\"120\" fill=\"#0000ff\"/><image x=\"40\" y=\"40\" width=\"40\" "
           "height=\"40\" preserveAspectRatio=\"none\" xlink:href=\"" +
           reference + "\"/></svg>\n";
}

// The readers, the queue and the provider, as the application makes them.
struct Window {
    PictureReaders readers;
    ViewModel::ImageJobQueue queue{ViewModel::ImageJobQueue::defaultCapacity, std::uint64_t{1} << 30};
    ComparisonPictures pictures{readers, queue};
};

}  // namespace

// Whatever is at the path, the window is answered at once, and a picture only from a regular file
// of the format its row knows it by: a file of another format (a drawing written under an output's
// name, referencing itself, which Qt's drawing reader would draw within itself until this process
// crashed), a file cut short, a JPEG whose scans would read its picture thousands of times, a named
// pipe, a link to a device, a folder and nothing at all are each answered with why, none read as
// anything else. A file its row found by its content is shown whatever its name.
TEST(ComparisonPictures, AFileIsShownOnlyAsItsRowKnowsIt) {
    QTemporaryDir dir;
    const QDir folder(dir.path());
    const QImage photo = app_test::photo(64, 48);
    const QByteArray png = app_test::encoded(photo, "PNG");
    const QByteArray jpeg = app_test::encoded(photo, "JPEG");
    const QString pipe = folder.filePath(QStringLiteral("pipe.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString zero = folder.filePath(QStringLiteral("zero.png"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    ASSERT_TRUE(folder.mkdir(QStringLiteral("folder.png")));
    const std::string progressive = velmora::test::cjpeg("-progressive", 512, 512, 3, [](int line, std::string& samples) {
        for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = char((i * 7 + std::size_t(line) * 3) & 0xFF);
    });
    ASSERT_FALSE(progressive.empty()) << "cjpeg (libjpeg-turbo-progs) is needed";
    const QByteArray scans = QByteArray::fromStdString(velmora::test::withLastScanRepeated(progressive, 5000));

    constexpr int none = MediaItem::NoPictureProblem;
    constexpr int notAFile = MediaItem::NotAFileProblem;
    constexpr int unreadable = MediaItem::UnreadablePictureProblem;
    struct Case {
        const char* what;
        QString path;
        QByteArray format;
        int problem;
        QSize size = {};
    };
    const auto file = [&dir](const char* name, const QByteArray& bytes) { return app_test::writeBytes(dir.path(), QString::fromLatin1(name), bytes); };
    const Case cases[] = {
        {"a PNG", file("photo.png", png), "png", none, QSize(64, 48)},
        {"a PNG named as a JPEG, found a PNG by its content", file("photo.jpg", png), "png", none, QSize(64, 48)},
        {"a JPEG", file("photo.jpeg", jpeg), "jpeg", none, QSize(64, 48)},
        {"a PNG where a JPEG was written", file("replaced.jpeg", png), "jpeg", unreadable},
        {"a JPEG where a PNG was written", file("replaced.png", jpeg), "png", unreadable},
        {"a drawing referencing itself where a PNG was written", file("self.png", drawing("self.png")), "png", unreadable},
        {"a drawing where a WebP was written", file("drawing.webp", drawing("none.png")), "webp", unreadable},
        {"a PNG cut short", file("short.png", png.left(png.size() / 3)), "png", unreadable},
        {"a PNG cut in its header", file("header.png", png.left(20)), "png", unreadable},
        {"a JPEG of 5000 scans", file("scans.jpeg", scans), "jpeg", unreadable},
        {"a named pipe, as a PNG", pipe, "png", notAFile},
        {"a named pipe, as a JPEG", pipe, "jpeg", notAFile},
        {"a named pipe, as a drawing", pipe, "svg", notAFile},
        {"a link to /dev/zero, as a PNG", zero, "png", notAFile},
        {"a link to /dev/zero, as a JPEG", zero, "jpeg", notAFile},
        {"a link to /dev/zero, as a drawing", zero, "svg", notAFile},
        {"a folder", folder.filePath(QStringLiteral("folder.png")), "png", notAFile},
        {"nothing", folder.filePath(QStringLiteral("gone.png")), "png", notAFile},
        {"a PNG where a drawing was", file("was-drawing.svg", png), "svg", unreadable},
    };
    Window window;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        const QString url = ComparisonPictures::urlOf(row.path, row.format);
        QElapsedTimer clock;
        clock.start();
        const Shown shown = shownForComparison(window.pictures, url, 60000);
        ASSERT_TRUE(shown.finished) << "no answer within a minute";
        EXPECT_EQ(shown.problem, row.problem) << shown.error.toStdString();
        if (row.problem == none) {
            EXPECT_EQ(shown.picture.size(), row.size) << shown.error.toStdString();
        } else {
            EXPECT_TRUE(shown.picture.isNull());
            EXPECT_FALSE(shown.error.isEmpty());
        }
        std::cout << "  " << row.what << ": answered in " << clock.elapsed() << " ms: "
                  << (shown.error.isEmpty() ? std::string("shown") : shown.error.toStdString()) << std::endl;
    }
    // Shown once the file is a picture of its format again: why it was not shown is not kept.
    const QString mended = ComparisonPictures::urlOf(folder.filePath(QStringLiteral("replaced.png")), "png");
    ASSERT_EQ(ComparisonPictures::problemOf(QUrl(mended).toString()), unreadable);
    file("replaced.png", png);
    EXPECT_EQ(shownForComparison(window.pictures, mended).picture.size(), QSize(64, 48));
    EXPECT_EQ(ComparisonPictures::problemOf(QUrl(mended).toString()), none);
    EXPECT_EQ(app_test::readerProcesses(), 0) << "a file that is no drawing was given to a reader";
}

// A picture larger than the image reader's allocation limit in this process is not read: the window
// is told it is too large, for a PNG and a JPEG alike.
TEST(ComparisonPictures, APicturePastTheLimitIsTooLarge) {
    QTemporaryDir dir;
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(1);
    struct Restore {
        int limit;
        ~Restore() { QImageReader::setAllocationLimit(limit); }
    } restore{limit};
    const QImage photo = app_test::photo(800, 600);
    Window window;
    for (const char* format : {"png", "jpeg"}) {
        SCOPED_TRACE(format);
        const QString path = app_test::writeImage(dir.path(), QStringLiteral("large.") + QLatin1String(format), photo, format);
        const Shown shown = shownForComparison(window.pictures, ComparisonPictures::urlOf(path, format));
        ASSERT_TRUE(shown.finished);
        EXPECT_TRUE(shown.picture.isNull());
        EXPECT_EQ(shown.problem, MediaItem::TooLargePictureProblem) << shown.error.toStdString();
    }
}

// The window's drawing is drawn at once, also while rows are worked on: its reader does not give
// way to them (the readers that do stop while the hold is on). Drawn under the rule of the
// drawing's folder: a picture outside it is not drawn; a drawing whose reference leads out of its
// folder to one that references itself, and one that references itself, are answered (drawn
// without it, or not shown) with this process alive; a document no reader reads is answered with
// its reason; a picture given up is answered at once and its reader killed.
TEST(ComparisonPictures, ADrawingIsDrawnByAReaderAtOnce) {
    QTemporaryDir dir;
    const QDir root(dir.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("sub")) && root.mkpath(QStringLiteral("self")));
    const QString sub = root.filePath(QStringLiteral("sub"));
    app_test::writeBytes(dir.path(), QStringLiteral("red.png"), app_test::encoded(app_test::oneColour(Qt::red), "PNG"));
    app_test::writeBytes(dir.path(), QStringLiteral("B.svg"), drawing("B.svg"));
    const QString outside = app_test::writeBytes(sub, QStringLiteral("outside.svg"), drawing("../red.png"));
    const QString chain = app_test::writeBytes(sub, QStringLiteral("A.svg"), drawing("../B.svg"));
    const QString self = app_test::writeBytes(root.filePath(QStringLiteral("self")), QStringLiteral("S.svg"), drawing("S.svg"));
    const QString unknown = app_test::writeBytes(dir.path(), QStringLiteral("unknown.svg"), QByteArray("no picture at all"));
    const QString slow = app_test::writeBytes(dir.path(), QStringLiteral("circles.svg"), app_test::svgCircles(3000, 3000, 3000));
    // A reader read again is given no more than this.
    ViewModel::PictureLimits::setMemoryLimitSetting(std::uint64_t{512} << 20);
    struct Restore {
        ~Restore() { ViewModel::PictureLimits::setMemoryLimitSetting(0); }
    } restore;

    Window window;
    // Rows are worked on: a reader that gives way would stand still all along.
    const auto hold = window.readers.holdGivingWay();
    hold(true);
    for (const QString& drawn : {outside, chain}) {
        SCOPED_TRACE(drawn.toStdString());
        const Shown shown = shownForComparison(window.pictures, ComparisonPictures::urlOf(drawn, "svg"));
        ASSERT_TRUE(shown.finished) << "the drawing was not drawn while rows were worked on";
        ASSERT_EQ(shown.picture.size(), QSize(120, 120)) << shown.error.toStdString();
        EXPECT_EQ(app_test::middlePixelsOf(shown.picture, qRgb(0, 0, 255)), 40 * 40) << "the picture outside its folder was drawn";
    }
    {
        const Shown shown = shownForComparison(window.pictures, ComparisonPictures::urlOf(self, "svg"));
        ASSERT_TRUE(shown.finished);
        EXPECT_TRUE(shown.picture.isNull() || shown.picture.size() == QSize(120, 120)) << shown.error.toStdString();
        EXPECT_EQ(shown.picture.isNull(), !shown.error.isEmpty());
    }
    {
        const Shown shown = shownForComparison(window.pictures, ComparisonPictures::urlOf(unknown, "svg"));
        ASSERT_TRUE(shown.finished);
        EXPECT_TRUE(shown.picture.isNull());
        EXPECT_EQ(shown.problem, MediaItem::UnreadablePictureProblem) << shown.error.toStdString();
    }
    hold(false);
    {
        // Its reader is running when it is given up.
        const QString url = ComparisonPictures::urlOf(slow, "svg");
        bool finished = false;
        QObject listener;
        std::unique_ptr<QQuickImageResponse> response(
            window.pictures.requestImageResponse(url.mid(QStringLiteral("image://comparisonPictures/").size()), QSize()));
        QObject::connect(response.get(), &QQuickImageResponse::finished, &listener, [&finished] { finished = true; });
        ASSERT_TRUE(app_test::waitFor([&window] { return window.readers.running() == 1; }, 60000));
        response->cancel();
        EXPECT_TRUE(finished) << "a response given up is answered at once";
        EXPECT_TRUE(response->textureFactory() == nullptr);
        EXPECT_TRUE(app_test::waitFor([&window] { return window.readers.running() == 0; }, 30000));
    }
}
