// The picture reader program the build made, run by the application's side of it: what each way a
// reader ends comes back as, the picture handed back as the image readers read it, the limits the
// kernel keeps, a reader killed at once when cancelled or shut down, a starter that goes replaced,
// and the hand-over taken only when it holds exactly the picture its header describes.
#include "fixtures.h"

#include "app/reader/PictureHandover.h"
#include "app/viewmodel/PictureReaders.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QImageReader>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>

using ViewModel::PictureReaders;
using Outcome = PictureReaders::Outcome;

namespace {

PictureReaders::Result readWith(PictureReaders& readers, PictureReaders::Request request) {
    auto ended = std::make_shared<std::promise<PictureReaders::Result>>();
    auto future = ended->get_future();
    readers.start(std::move(request), [ended](PictureReaders::Result result) { ended->set_value(std::move(result)); });
    if (future.wait_for(std::chrono::minutes(3)) != std::future_status::ready) {
        PictureReaders::Result none;
        none.detail = QStringLiteral("no end within three minutes");
        return none;
    }
    return future.get();
}

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage readHere(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    return reader.read();
}

struct Case {
    const char* what;
    QByteArray bytes;
    bool asFile;
    std::uint64_t memory;
    int processorSeconds;
    int deadlineMilliseconds;
    Outcome outcome;
    const char* detail;  // a part of the detail, or nothing to check
};

// Each way a reader ends, from a file or from data: a picture handed back as the image readers here
// read it (pixels, format and colour table), a damaged file, a picture past the image reader's
// allocation limit, a decoder's allocation the kernel refuses past the address-space limit, a drawing past
// its processor time, a file that never gives its data (a FIFO) past the deadline by the clock.
TEST(PictureReaders, EachWayAReaderEnds) {
    QTemporaryDir dir;
    const std::uint64_t enough = std::uint64_t{1} << 30;
    QImage indexed = app_test::photo(120, 90).convertToFormat(QImage::Format_Indexed8);
    const Case cases[] = {
        {"a PNG file", encoded(app_test::photo(300, 200, true), "PNG"), true, enough, 30, 0, Outcome::Read, nullptr},
        {"a PNG as data", encoded(app_test::photo(300, 200, true), "PNG"), false, enough, 30, 0, Outcome::Read, nullptr},
        {"a palette PNG", encoded(indexed, "PNG"), true, enough, 30, 0, Outcome::Read, nullptr},
        {"a 16-bit grey PNG", encoded(app_test::photo(64, 48).convertToFormat(QImage::Format_Grayscale16), "PNG"), true,
         enough, 30, 0, Outcome::Read, nullptr},
        {"a drawing", app_test::svgCircles(300, 200, 20), true, enough, 30, 0, Outcome::Read, nullptr},
        {"damaged", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(200, 'x'), true, enough, 30, 0, Outcome::Unreadable,
         nullptr},
        {"past the image reader's limit", app_test::gifScreen(16000, 16000), true, std::uint64_t{400} << 20, 30, 0,
         Outcome::OutOfMemory, "allocation limit"},
        // Within the image reader's limit, but the decoder's own picture beside it is not.
        {"past the address space", app_test::losslessWebp(12000, 12000), false, std::uint64_t{1} << 30, 30, 0,
         Outcome::OutOfMemory, "kernel"},
        {"past the processor time", app_test::svgCircles(3000, 3000, 3000), true, enough, 1, 0,
         Outcome::OutOfProcessorTime, nullptr},
    };
    PictureReaders readers;
    int index = 0;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        PictureReaders::Request request;
        if (row.asFile)
            request.path = app_test::writeBytes(dir.path(), QStringLiteral("picture%1").arg(index++), row.bytes);
        else
            request.data = row.bytes;
        request.limits.memory = row.memory;
        request.limits.processorTime = std::chrono::seconds(row.processorSeconds);
        const PictureReaders::Result result = readWith(readers, request);
        EXPECT_EQ(result.outcome, row.outcome) << PictureReaders::describe(result.outcome).toStdString() << ": "
                                               << result.detail.toStdString();
        if (row.detail) EXPECT_TRUE(result.detail.contains(QLatin1String(row.detail))) << result.detail.toStdString();
        if (row.outcome != Outcome::Read) {
            EXPECT_TRUE(result.picture.isNull());
            continue;
        }
        const QImage expected = readHere(row.bytes);
        const QImage& picture = result.picture;
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.format(), expected.format());
        EXPECT_EQ(picture.colorTable(), expected.colorTable());
        EXPECT_TRUE(picture == expected) << "the pixels differ from the image reader's";
    }

    // A reader that waits on a file that never gives its data is killed at its deadline.
    const QString fifo = QDir(dir.path()).filePath(QStringLiteral("fifo.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    PictureReaders::Request waiting;
    waiting.path = fifo;
    waiting.limits.memory = enough;
    waiting.limits.processorTime = std::chrono::seconds(30);
    waiting.limits.deadline = std::chrono::milliseconds(1500);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(readWith(readers, waiting).outcome, Outcome::NoAnswer);
    EXPECT_GE(clock.elapsed(), 1500);
    EXPECT_EQ(app_test::readerProcesses(), 0);
}

// A reader is killed at once when its picture is no longer wanted, or when the readers shut down
// (the application quits); nobody is told, and no process is left.
TEST(PictureReaders, CancelledAndShutDownReadersAreKilledAtOnce) {
    QTemporaryDir dir;
    const QString drawing = app_test::writeBytes(dir.path(), QStringLiteral("circles.svg"), app_test::svgCircles(3000, 3000, 3000));
    PictureReaders::Request request;
    request.path = drawing;
    request.limits.memory = std::uint64_t{1} << 30;
    request.limits.processorTime = std::chrono::seconds(600);
    const auto runs = [](int count) {
        QDeadlineTimer deadline(30000);
        while (app_test::readerProcesses() != count && !deadline.hasExpired()) QThread::msleep(20);
        return app_test::readerProcesses() == count;
    };
    std::atomic<int> told{0};
    {
        PictureReaders readers;
        auto reader = readers.start(request, [&told](PictureReaders::Result) { ++told; });
        ASSERT_TRUE(runs(1));
        reader->cancel();
        EXPECT_TRUE(runs(0));
        readers.start(request, [&told](PictureReaders::Result) { ++told; });
        readers.start(request, [&told](PictureReaders::Result) { ++told; });
        ASSERT_TRUE(runs(2));
        EXPECT_EQ(readers.running(), 2);
    }
    EXPECT_EQ(app_test::readerProcesses(), 0);
    EXPECT_EQ(app_test::readerStarters(), QStringList());
    EXPECT_EQ(told, 0);

    // A reader program that is not there is told as such.
    PictureReaders readers;
    const QString program = PictureReaders::program();
    PictureReaders::setProgram(QDir(dir.path()).filePath(QStringLiteral("no such program")));
    const PictureReaders::Result result = readWith(readers, request);
    PictureReaders::setProgram(program);
    EXPECT_EQ(result.outcome, Outcome::NotStarted);
}

// Pictures are read by processes one starter makes. When the starter goes (killed), the picture it
// was reading fails as crashed, its process goes with it, and the next picture is read by a new
// starter.
TEST(PictureReaders, AStarterThatGoesIsReplaced) {
    QTemporaryDir dir;
    PictureReaders::Request drawing;
    drawing.path = app_test::writeBytes(dir.path(), QStringLiteral("circles.svg"), app_test::svgCircles(3000, 3000, 3000));
    drawing.limits.memory = std::uint64_t{1} << 30;
    drawing.limits.processorTime = std::chrono::seconds(600);
    PictureReaders::Request photo;
    photo.data = encoded(app_test::photo(300, 200), "PNG");
    photo.limits.memory = std::uint64_t{1} << 30;
    photo.limits.processorTime = std::chrono::seconds(30);

    PictureReaders readers;
    ASSERT_EQ(readWith(readers, photo).outcome, Outcome::Read);
    const QStringList first = app_test::readerStarters();
    ASSERT_EQ(first.size(), 1);
    // A second picture is read by the same starter.
    ASSERT_EQ(readWith(readers, photo).outcome, Outcome::Read);
    EXPECT_EQ(app_test::readerStarters(), first);

    auto ended = std::make_shared<std::promise<PictureReaders::Result>>();
    auto future = ended->get_future();
    readers.start(drawing, [ended](PictureReaders::Result result) { ended->set_value(std::move(result)); });
    QDeadlineTimer deadline(30000);
    while (app_test::readerProcesses() != 1 && !deadline.hasExpired()) QThread::msleep(20);
    ASSERT_EQ(app_test::readerProcesses(), 1);
    ASSERT_EQ(::kill(pid_t(first.front().toLongLong()), SIGKILL), 0);
    ASSERT_EQ(future.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    const PictureReaders::Result lost = future.get();
    EXPECT_EQ(lost.outcome, Outcome::Crashed) << lost.detail.toStdString();
    deadline.setRemainingTime(30000);
    while (app_test::readerProcesses() != 0 && !deadline.hasExpired()) QThread::msleep(20);
    EXPECT_EQ(app_test::readerProcesses(), 0);

    const PictureReaders::Result next = readWith(readers, photo);
    EXPECT_EQ(next.outcome, Outcome::Read) << next.detail.toStdString();
    const QStringList second = app_test::readerStarters();
    ASSERT_EQ(second.size(), 1);
    EXPECT_NE(second, first);
}

// What the application takes from a memory file the reader left: only a picture whose header, colour
// table and rows account for the file's length to the byte, with the row length worked out here,
// copied or, when large, mapped.
TEST(PictureHandover, TakenOnlyWhenTheFileHoldsExactlyThePicture) {
    const auto handedOver = [](const QImage& picture, qint64 lengthChange) {
        const int fd = ::memfd_create("handover-test", MFD_CLOEXEC | MFD_ALLOW_SEALING);
        EXPECT_GE(fd, 0);
        EXPECT_TRUE(PictureReader::writeHandover(fd, picture));
        struct stat status {};
        ::fstat(fd, &status);
        EXPECT_EQ(::ftruncate(fd, status.st_size + lengthChange), 0);
        QString why;
        auto handover = PictureReader::readHandover(fd, &why);
        ::close(fd);
        return handover;
    };
    const QImage rgb = app_test::photo(33, 17).convertToFormat(QImage::Format_RGB888);  // rows padded to 4 bytes
    const QImage indexed = app_test::photo(33, 17).convertToFormat(QImage::Format_Indexed8);
    // Past 32 MiB the picture is mapped rather than copied.
    const QImage large = app_test::photo(3000, 3000).convertToFormat(QImage::Format_RGB32);
    struct Row {
        const char* what;
        QImage picture;
        qint64 lengthChange;
        bool taken;
    };
    const Row rows[] = {
        {"RGB", rgb, 0, true},
        {"a colour table", indexed, 0, true},
        {"a byte more", rgb, 1, false},
        {"a byte less", rgb, -1, false},
        {"a row less", rgb, -rgb.bytesPerLine(), false},
        {"large", large, 0, true},
        {"large, a byte less", large, -1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto handover = handedOver(row.picture, row.lengthChange);
        ASSERT_EQ(bool(handover), row.taken);
        if (handover) EXPECT_TRUE(*handover == row.picture);
    }
    // A file that holds no picture at all.
    const int empty = ::memfd_create("handover-test", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    EXPECT_FALSE(PictureReader::readHandover(empty));
    ::close(empty);
}

}  // namespace
