// The main view model headless: folders, drops, the clipboard, counters, deleting items with
// their outputs without ever touching a file an item did not write, added files that declare other
// pictures than they hold, read by the picture reader under lowered limits, the readers ended with
// their rows, and added JPEGs whose scans would hold the decoder.
#include "resource_limits.h"
#include "fixtures.h"
#include "jpeg_files.h"
#include "velmora/image/JpegDecoder.h"

#include "app/viewmodel/AdvancedCompressingSettings.h"
#include "app/viewmodel/ImageJobQueue.h"
#include "app/viewmodel/Main.h"
#include "app/viewmodel/PictureCost.h"
#include "app/viewmodel/PictureReaders.h"
#include "app/viewmodel/Settings.h"
#include "base/NotifyList.h"
#include "feedback/MessageCenter.h"
#include "gui/ListModelWithIndex.h"
#include "velmora/core/Log2.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <malloc.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <vector>

using ViewModel::MediaItem;

namespace {

class MainTest : public ::testing::Test {
protected:
    void SetUp() override {
        QSettings().clear();
        QSettings().setValue(QStringLiteral("Settings/path"), output_.path());
        main_ = std::make_unique<ViewModel::Main>(nullptr, nullptr, nullptr);
        main_->settingsViewModel()->qualityPresetsListModel()->setIndex(ViewModel::Settings::Medium);
    }
    // A test that changed the limits of added pictures leaves the application's own.
    void TearDown() override {
        ViewModel::PictureLimits::setMemoryBudget(0);
        ViewModel::PictureLimits::setMemoryLimitSetting(0);
        ViewModel::PictureLimits::setProcessorTimeBase(std::chrono::seconds(0));
        ViewModel::PictureLimits::setDrawingProcessorTime(std::chrono::seconds(0));
    }

    QString write(const QString& relative, const char* format = "JPG") {
        const QFileInfo info(QDir(input_.path()).filePath(relative));
        QDir().mkpath(info.path());
        return app_test::writeImage(info.path(), info.fileName(), app_test::photo(96, 64), format, 95);
    }

    QList<MediaItem*> items() const {
        QList<MediaItem*> result;
        for (const auto& entry : *main_->mediaList()) result << qobject_cast<MediaItem*>(entry.data());
        return result;
    }

    QStringList titles() const {
        QStringList result;
        for (MediaItem* item : items()) result << item->title();
        return result;
    }

    bool waitAll() const {
        for (MediaItem* item : items())
            if (!app_test::waitFinished(*item)) return false;
        return true;
    }

    QStringList outputFiles() const { return QDir(output_.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    QTemporaryDir input_;
    QTemporaryDir output_;
    std::unique_ptr<ViewModel::Main> main_;
};

TEST_F(MainTest, FolderAddsItsDirectFilesOnly) {
    write(QStringLiteral("a.jpg"));
    write(QStringLiteral("IMG.JPG"));
    app_test::writeBytes(input_.path(), QStringLiteral("notes.txt"), "text");
    write(QStringLiteral("sub/c.png"), "PNG");
    write(QStringLiteral(".hidden.jpg"));
    QSignalSpy itemsCount(main_.get(), &ViewModel::Main::itemsCountChanged);

    EXPECT_TRUE(main_->addItemsFromUrls(QVariant::fromValue(QList<QUrl>{QUrl::fromLocalFile(input_.path())}),
                                        QStringLiteral("drag-and-drop")));
    QStringList found = titles();
    found.sort();
    EXPECT_EQ(found, (QStringList{QStringLiteral("IMG"), QStringLiteral("a")}));
    EXPECT_EQ(main_->itemsCount(), 2);
    EXPECT_EQ(itemsCount.count(), 2);
    EXPECT_TRUE(main_->clearItemsAction()->isEnabled());

    // A batch of files lists the newest first; a path that no longer exists is skipped.
    main_->clearItems();
    EXPECT_FALSE(main_->clearItemsAction()->isEnabled());
    const QString b = write(QStringLiteral("b.png"), "PNG");
    EXPECT_TRUE(main_->addItems({QDir(input_.path()).filePath(QStringLiteral("a.jpg")), b,
                                 QDir(input_.path()).filePath(QStringLiteral("gone.jpg"))},
                                QStringLiteral("ctrlo")));
    QStringList inputs;
    for (MediaItem* item : items()) inputs << QFileInfo(item->inputPath()).fileName();
    EXPECT_EQ(inputs, (QStringList{QStringLiteral("b.png"), QStringLiteral("a.jpg")}));
    ASSERT_TRUE(waitAll());
}

TEST_F(MainTest, CountersFollowTheItems) {
    QSignalSpy counter(main_.get(), &ViewModel::Main::compressCountChanged);
    EXPECT_TRUE(main_->addItems({write(QStringLiteral("a.jpg"))}, QStringLiteral("ctrlo")));
    EXPECT_EQ(main_->compressCount(), 1);
    ASSERT_TRUE(waitAll());
    EXPECT_EQ(main_->compressCount(), 0);
    EXPECT_EQ(items().first()->state(), MediaItem::DoneState);

    // An item refused at once is never counted; removing a running one lowers the count at once.
    main_->advancedCompressingSettings()->extensionTypeList()->setIndex(2);  // "JPEG"
    const QString pdf = app_test::writePdf(input_.path(), QStringLiteral("doc.pdf"));
    main_->addItems({pdf}, QStringLiteral("ctrlo"));
    EXPECT_EQ(items().first()->error(), MediaItem::ImposibleConvertFromPdf);
    EXPECT_EQ(main_->compressCount(), 0);
    main_->advancedCompressingSettings()->extensionTypeList()->setIndex(0);
    main_->addItems({pdf}, QStringLiteral("ctrlo"));
    EXPECT_EQ(items().first()->state(), MediaItem::CompressState);
    EXPECT_EQ(main_->compressCount(), 1);
    items().first()->deleteItem();
    EXPECT_EQ(main_->compressCount(), 0);
    EXPECT_EQ(main_->itemsCount(), 2);
    EXPECT_GT(counter.count(), 3);
}

TEST_F(MainTest, DeletingFilesRemovesOnlyWhatItemsWrote) {
    // The user's own file with the name an output would take, and an item that fails.
    const QString users = app_test::writeBytes(output_.path(), QStringLiteral("a.jpeg"), "the user's file");
    main_->advancedCompressingSettings()->extensionTypeList()->setIndex(2);  // "JPEG"
    main_->addItems({write(QStringLiteral("a.jpg")), app_test::writeBytes(input_.path(), QStringLiteral("bad.png"), "x")},
                    QStringLiteral("ctrlo"));
    ASSERT_TRUE(waitAll());
    ASSERT_EQ(outputFiles(), (QStringList{QStringLiteral("a (1).jpeg"), QStringLiteral("a.jpeg")}));
    EXPECT_EQ(items().first()->state(), MediaItem::ErrorState);
    // Both fail: "bad" has no output; deleting it must not remove anything named like it.
    app_test::writeBytes(output_.path(), QStringLiteral("bad.jpeg"), "another file of the user");
    items().first()->deleteItem(true);
    items().first()->deleteItem(true);
    EXPECT_EQ(main_->itemsCount(), 0);
    EXPECT_EQ(outputFiles(), (QStringList{QStringLiteral("a.jpeg"), QStringLiteral("bad.jpeg")}));
    QFile file(users);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("the user's file"));

    // An item still running when it is deleted with its file: the output goes when the job ends.
    main_->advancedCompressingSettings()->extensionTypeList()->setIndex(0);
    const QString pdf = app_test::writePdf(input_.path(), QStringLiteral("doc.pdf"));
    main_->addItems({pdf}, QStringLiteral("ctrlo"));
    const QSharedPointer<MediaItem> running = main_->mediaList()->at(0).objectCast<MediaItem>();
    ASSERT_EQ(running->state(), MediaItem::CompressState);
    running->deleteItem(true);
    EXPECT_EQ(main_->itemsCount(), 0);
    ASSERT_TRUE(app_test::waitFinished(*running));  // the test's own reference sees the end
    EXPECT_FALSE(QFileInfo::exists(running->outputPath()));

    // clearItems(true) removes written outputs; clearItems() keeps them.
    main_->addItems({write(QStringLiteral("c.jpg"))}, QStringLiteral("ctrlo"));
    ASSERT_TRUE(waitAll());
    const QString kept = items().first()->outputPath();
    main_->clearItems();
    EXPECT_TRUE(QFileInfo::exists(kept));
    main_->addItems({write(QStringLiteral("d.jpg"))}, QStringLiteral("ctrlo"));
    ASSERT_TRUE(waitAll());
    const QString removed = items().first()->outputPath();
    main_->clearItems(true);
    EXPECT_FALSE(QFileInfo::exists(removed));
    EXPECT_TRUE(QFileInfo::exists(kept));
    EXPECT_TRUE(QFileInfo::exists(users));
}

TEST_F(MainTest, ResultOfAMissedSizeTargetIsOfferedAndDeletedWithItsItem) {
    // 1 KB is out of reach even at the lowest quality: the engine writes that result and still
    // reports the target as missed.
    auto* toolbar = main_->advancedCompressingSettings();
    toolbar->extensionTypeList()->setIndex(2);  // "JPEG"
    toolbar->optimizationList()->setIndex(2);   // "File Size"
    toolbar->unitList()->setIndex(1);           // "KB"
    toolbar->setFileSize(1);
    for (const char* name : {"a.jpg", "b.jpg"})
        app_test::writeImage(input_.path(), QString::fromLatin1(name), app_test::photo(1200, 900), "JPG", 95);
    main_->addItems({QDir(input_.path()).filePath(QStringLiteral("a.jpg")), QDir(input_.path()).filePath(QStringLiteral("b.jpg"))},
                    QStringLiteral("ctrlo"));
    ASSERT_TRUE(waitAll());
    ASSERT_EQ(outputFiles(), (QStringList{QStringLiteral("a.jpeg"), QStringLiteral("b.jpeg")}));
    for (MediaItem* item : items()) {
        EXPECT_EQ(item->state(), MediaItem::ErrorState) << item->title().toStdString();
        EXPECT_EQ(item->error(), MediaItem::CompressError) << item->title().toStdString();
        EXPECT_TRUE(item->outputAvailable()) << item->title().toStdString();
        EXPECT_EQ(app_test::checkOutput(item->outputPath()), QString());
    }
    // Removing an item with its file, and "Delete Files" for the rest, leave nothing behind.
    items().first()->deleteItem(true);
    EXPECT_EQ(outputFiles(), QStringList{QStringLiteral("a.jpeg")});
    main_->clearItems(true);
    EXPECT_EQ(main_->itemsCount(), 0);
    EXPECT_EQ(outputFiles(), QStringList());
}

// After a confirmed quit the view model goes while the engine still encodes: the teardown waits
// for the running job and handles no event meanwhile, so nothing reaches a view model that is
// being destroyed. The engine logs the start of every job on its worker; the test waits for that
// line, since an item is in CompressState before a worker has picked its job up (a job still
// queued is dropped at teardown).
TEST_F(MainTest, TeardownWaitsForTheRunningJobAndHandlesNoEvent) {
    QTemporaryDir logs;
    velmora::Log2::setChannelFilterLevel("ImageCompressor", velmora::log::info);
    velmora::Log2::init(logs.path().toStdString(), "main-test", velmora::log::fatal);
    const QString log = QString::fromStdString(velmora::Log2::logFile("main-test").string());
    const auto jobRuns = [&log] {
        QFile file(log);
        return file.open(QIODevice::ReadOnly) && file.readAll().contains("[ImageCompressor] ");
    };

    main_->advancedCompressingSettings()->extensionTypeList()->setIndex(4);  // "HEIC"
    const QString input =
        app_test::writeImage(input_.path(), QStringLiteral("big.png"), app_test::photo(1600, 1200), "PNG");
    main_->addItems({input}, QStringLiteral("ctrlo"));
    const QString output = items().first()->outputPath();
    // Nothing announces the line: the log is looked at between turns of the event loop.
    ASSERT_TRUE(QTest::qWaitFor(jobRuns, 60000)) << "the job did not start";
    ASSERT_FALSE(QFileInfo::exists(output)) << "the job ended too soon to show anything";

    // Two events that a turning event loop would handle: a timer's, and a call queued to the view
    // model itself.
    int ticks = 0;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start();
    bool reachedTheViewModel = false;
    QMetaObject::invokeMethod(main_.get(), [&reachedTheViewModel] { reachedTheViewModel = true; }, Qt::QueuedConnection);
    main_.reset();
    const int ticksDuringTeardown = ticks;

    // The job was running and ended within the teardown: its output is whole, nothing half-written.
    EXPECT_EQ(app_test::checkOutput(output), QString());
    EXPECT_EQ(outputFiles(), QStringList{QFileInfo(output).fileName()});
    EXPECT_EQ(ticksDuringTeardown, 0);
    EXPECT_FALSE(reachedTheViewModel);
    // The call queued to the view model went with it; the timer runs again once the loop turns.
    QCoreApplication::processEvents();
    EXPECT_GT(ticks, 0);
    EXPECT_FALSE(reachedTheViewModel);
    velmora::Log2::shutdown();
}

TEST_F(MainTest, PasteOfAnImageAndOfFileUrls) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    main_->advancedCompressingSettings()->extensionTypeList()->setIndex(4);  // "HEIC"
    // A picture as data: the PNG offered, else the first image type listed. The bytes are taken as
    // they are; the item decodes them off this thread.
    const QImage picture = app_test::photo(80, 60, true);
    const auto encode = [](const QImage& image, const char* format) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return bytes;
    };
    struct Offer {
        QStringList types;
        QSize expected;  // of the decoded picture: the type taken
    };
    const QByteArray small = encode(picture, "PNG");
    const QByteArray bmp = encode(app_test::photo(40, 30), "BMP");
    const Offer offers[] = {
        {{QStringLiteral("image/bmp"), QStringLiteral("image/png")}, QSize(80, 60)},
        {{QStringLiteral("text/html"), QStringLiteral("image/bmp")}, QSize(40, 30)},
    };
    int pasted = 0;
    for (const Offer& offer : offers) {
        auto* data = new QMimeData();
        for (const QString& type : offer.types)
            data->setData(type, type == QLatin1String("image/png") ? small : type == QLatin1String("image/bmp") ? bmp : QByteArray("<p>x</p>"));
        clipboard->setMimeData(data);
        main_->pasteFromClipboard();
        ASSERT_EQ(main_->itemsCount(), ++pasted);
        MediaItem* item = items().first();
        EXPECT_EQ(item->title(), pasted == 1 ? QStringLiteral("Pasted Image") : QStringLiteral("Pasted Image (%1)").arg(pasted - 1));
        EXPECT_EQ(item->state(), MediaItem::InitState) << "decoded on the window's thread";
        ASSERT_TRUE(app_test::waitFinished(*item));
        EXPECT_EQ(item->state(), MediaItem::DoneState);
        // Four bytes a pixel, from the PNG and from the BMP.
        EXPECT_EQ(item->inputSize(), quint64(offer.expected.width()) * offer.expected.height() * 4);
    }
    EXPECT_TRUE(QFileInfo::exists(QDir(output_.path()).filePath(QStringLiteral("Pasted Image.heic"))));
    // An image the clipboard holds only as an object of this process gives nothing to decode.
    clipboard->setImage(picture);
    main_->pasteFromClipboard();
    EXPECT_EQ(main_->itemsCount(), pasted);

    auto* data = new QMimeData();
    data->setUrls({QUrl::fromLocalFile(write(QStringLiteral("x.jpg"))), QUrl::fromLocalFile(write(QStringLiteral("y.jpg")))});
    clipboard->setMimeData(data);
    main_->pasteFromClipboard();
    EXPECT_EQ(titles().mid(0, 2), (QStringList{QStringLiteral("y"), QStringLiteral("x")}));

    clipboard->setText(write(QStringLiteral("z.jpg")));
    main_->pasteFromClipboard();
    EXPECT_EQ(items().first()->title(), QStringLiteral("z"));
    clipboard->setText(QStringLiteral("not a path"));
    main_->pasteFromClipboard();
    EXPECT_EQ(main_->itemsCount(), pasted + 3);
    ASSERT_TRUE(waitAll());
}

// An added JPEG is decoded under a bound on the work of its scans, as libjpeg reads them. For every
// layout of added scans (hidden behind a marker in entropy-coded data, or in plain sight), libjpeg's
// own reading tells what to expect: the file whose scans it reads up to kMaxFramePasses times the
// frame's blocks is compressed (damaged scan data filled in, as the image reader does); with a scan
// more it fails as a file that cannot be read, whatever its name says; so does a large frame behind
// thousands of such scans (minutes of an unbounded decoder), within a CPU bound of a few seconds.
// Ordinary progressive JPEGs of the command-line tools are compressed.
TEST_F(MainTest, JpegScanWorkIsBoundedByTheDecoder) {
    const auto& layouts = velmora::test::scanLayouts();
    ASSERT_EQ(layouts.size(), 9u) << "cjpeg (libjpeg-turbo-progs) is needed";
    QStringList compressed;
    const auto add = [&](const QString& name, const std::string& bytes, bool readable) {
        SCOPED_TRACE(name.toStdString());
        const QString path = app_test::writeBytes(input_.path(), name, QByteArray::fromStdString(bytes));
        ASSERT_FALSE(path.isEmpty());
        const velmora::test::CpuTimeBound cpu(5);
        EXPECT_TRUE(main_->addItems({path}, QStringLiteral("ctrlo")));
        MediaItem* item = items().first();
        ASSERT_EQ(item->inputPath(), path);
        ASSERT_TRUE(app_test::waitFinished(*item));
        if (readable) {
            // Compressed; a small picture of noise may come out larger, which is shown as a warning.
            EXPECT_TRUE(item->state() == MediaItem::DoneState || item->state() == MediaItem::WarningState)
                << item->state();
            EXPECT_NE(item->error(), MediaItem::InvalidFormatError);
            compressed << name;
        } else {
            EXPECT_EQ(item->state(), MediaItem::ErrorState);
            EXPECT_EQ(item->error(), MediaItem::InvalidFormatError);
        }
    };
    int index = 0;
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.name);
        const velmora::test::LayoutAtBound bound = velmora::test::atBound(layout, velmora::image::jpeg::kMaxFramePasses);
        ASSERT_TRUE(bound.past.decoded);
        const QString name = QStringLiteral("layout %1").arg(++index);
        add(name + QStringLiteral(" within.jpg"), layout.small(bound.copies), true);
        add(name + QStringLiteral(" past.jpg"), layout.small(bound.copies + 1), false);
        add(name + QStringLiteral(" large.jpg"), layout.large, false);
    }
    add(QStringLiteral("hidden scans.png"), layouts.front().large, false);
    for (const auto& file : velmora::test::ordinaryProgressiveJpegs()) {
        ASSERT_FALSE(file.bytes.empty()) << file.name << ": cjpeg and jpegtran (libjpeg-turbo-progs) are needed";
        add(QString::fromStdString(file.name) + QStringLiteral(".jpg"), file.bytes, true);
    }
    compressed.sort();
    EXPECT_EQ(outputFiles(), compressed);
}

namespace {

struct AddedPicture {
    const char* name;
    QByteArray bytes;
    MediaItem::State state;
    MediaItem::Error error;
};

}  // namespace

// Small files that declare huge pictures, pasted at once with ordinary large photos, with the whole
// limit lowered to 640 MiB and the readers' processor time to 3 s a picture (4 s a drawing): each is read by a
// reader that meets its limit (alone, once its share was not enough) and fails with its own error,
// and nothing of it reaches this process, which keeps well below what the pictures would take; the
// photos are compressed. JPEG data in a TIFF strip of more scans than encoders write is refused as
// a file that cannot be read; the same strip of normal scans is read.
TEST_F(MainTest, HugeDeclaredPicturesMeetTheReadersLimits) {
    const auto colourJpeg = [](const std::string& options, int width, int height) {
        return QByteArray::fromStdString(
            velmora::test::cjpeg(options, width, height, 3, [width, height](int line, std::string& samples) {
                for (int x = 0; x < width; ++x) {
                    const int noise = (x * 7919 + line * 104729) % 61;
                    samples[3 * x] = static_cast<char>(x * 190 / width + noise);
                    samples[3 * x + 1] = static_cast<char>(line * 190 / height + noise);
                    samples[3 * x + 2] = static_cast<char>(128 + noise);
                }
            }));
    };
    const QByteArray photo = colourJpeg("-quality 85", 6000, 4000);
    const QByteArray strip = colourJpeg("-progressive", 1600, 1200);
    ASSERT_FALSE(photo.isEmpty() || strip.isEmpty()) << "cjpeg (libjpeg-turbo-progs) is needed";
    const QByteArray scans = QByteArray::fromStdString(velmora::test::withLastScanRepeated(strip.toStdString(), 40));
    const MediaItem::State error = MediaItem::ErrorState;
    const std::vector<AddedPicture> rows = {
        // The reader is chosen by the content, whatever the name says.
        {"photo.jpg", app_test::svgCanvas(22000, 22000), error, MediaItem::TooLargeError},
        {"screen.jpg", app_test::gifScreen(16000, 16000), error, MediaItem::TooLargeError},
        {"lossless.webp", app_test::losslessWebp(16383, 16383), error, MediaItem::TooLargeError},
        {"rle8.jpg", app_test::rle8Bmp(16000, 16000), error, MediaItem::TooLargeError},
        {"circles.jpg", app_test::svgCircles(22000, 22000, 200), error, MediaItem::TooLargeError},
        // Within the memory limit, but minutes of drawing.
        {"many circles.jpg", app_test::svgCircles(3000, 3000, 3000), error, MediaItem::TooLargeError},
        // 40 scans: more than libtiff is let read.
        {"scans in a strip.jpg", app_test::tiffOfJpegStrip(scans), error, MediaItem::InvalidFormatError},
        {"progressive strip.jpg", app_test::tiffOfJpegStrip(strip), MediaItem::DoneState, MediaItem::NoError},
        {"control.jpg", photo, MediaItem::DoneState, MediaItem::NoError},
        {"second control.jpg", photo, MediaItem::DoneState, MediaItem::NoError},
    };
    QList<QUrl> urls;
    for (const AddedPicture& row : rows) {
        const QString path = app_test::writeBytes(input_.path(), QString::fromLatin1(row.name), row.bytes);
        ASSERT_FALSE(path.isEmpty());
        urls << QUrl::fromLocalFile(path);
    }
    ViewModel::PictureLimits::setMemoryLimitSetting(std::uint64_t{640} << 20);
    ViewModel::PictureLimits::setProcessorTimeBase(std::chrono::seconds(3));
    ViewModel::PictureLimits::setDrawingProcessorTime(std::chrono::seconds(1));
    const ViewModel::ImageJobQueue& queue = main_->settingsViewModel()->imageJobQueue();
    auto* data = new QMimeData();
    data->setUrls(urls);
    QGuiApplication::clipboard()->setMimeData(data);
    velmora::test::markPeakResident();
    const std::uint64_t before = velmora::test::peakResidentBytes();
    main_->pasteFromClipboard();
    ASSERT_EQ(main_->itemsCount(), static_cast<int>(rows.size()));
    int mostReaders = 0;
    std::uint64_t mostBytesOut = 0;
    const bool ended = app_test::sampleUntil([this] { return main_->compressCount() == 0; },
                                             [&] {
                                                 mostReaders = std::max(mostReaders, app_test::readerProcesses());
                                                 mostBytesOut = std::max<std::uint64_t>(mostBytesOut, queue.bytesOut());
                                             },
                                             600000, 50);
    ASSERT_TRUE(ended);
    ASSERT_LE(mostBytesOut, queue.budget());
    for (MediaItem* item : items()) {
        const QString name = QFileInfo(item->inputPath()).fileName();
        SCOPED_TRACE(name.toStdString());
        const auto row = std::find_if(rows.begin(), rows.end(), [&name](const AddedPicture& candidate) {
            return name == QLatin1String(candidate.name);
        });
        ASSERT_NE(row, rows.end());
        EXPECT_EQ(item->state(), row->state);
        EXPECT_EQ(item->error(), row->error);
    }
    EXPECT_GE(mostReaders, 1);
    // The places of the rows and of the drawings.
    EXPECT_LE(mostReaders, 2 * ViewModel::ImageJobQueue::defaultCapacity);
    // Two photos of 6000 x 4000 on their way at once, and nothing of the huge pictures.
    EXPECT_LT(velmora::test::peakResidentBytes() - before, std::uint64_t{900} << 20);
}

// A picture's reader ends at once when its row goes, and when the application quits: nothing waits
// for the minutes of drawing it had before it, and no reader is left running.
TEST_F(MainTest, ReadersEndWithTheirRows) {
    main_->advancedCompressingSettings()->extensionTypeList()->setIndex(1);  // "PNG"
    const QString input = app_test::writeBytes(input_.path(), QStringLiteral("circles.svg"), app_test::svgCircles(3000, 3000, 3000));
    const auto readerRuns = [](int count) {
        return QTest::qWaitFor([count] { return app_test::readerProcesses() == count; }, 60000);
    };
    main_->addItems({input}, QStringLiteral("ctrlo"));
    ASSERT_TRUE(readerRuns(1));
    main_->clearItems();
    EXPECT_TRUE(readerRuns(0)) << "the reader of a removed row still runs";

    main_->addItems({input}, QStringLiteral("ctrlo"));
    ASSERT_TRUE(readerRuns(1));
    {
        // The whole drawing takes about a minute.
        const velmora::test::CpuTimeBound cpu(10);
        main_.reset();
    }
    EXPECT_EQ(app_test::readerProcesses(), 0);
    EXPECT_EQ(outputFiles(), QStringList());
}

// A drawing's reader gives way to the rows added after it: it stands stopped while their pictures
// are read and compressed, runs as batch work, goes on once they are written, and holds none of
// their turns (more photos than the queue's places are written while it reads, and a drawing read
// again under the whole limit).
TEST_F(MainTest, ADrawingGivesWayToTheRowsAfterIt) {
    main_->advancedCompressingSettings()->extensionTypeList()->setIndex(2);  // "JPEG"
    const QString drawing = app_test::writeBytes(input_.path(), QStringLiteral("circles.svg"), app_test::svgCircles(3000, 3000, 3000));
    main_->addItems({drawing}, QStringLiteral("ctrlo"));
    QString reader;
    ASSERT_TRUE(QTest::qWaitFor([&reader] {
        const QStringList pids = app_test::readerProcessIds();
        reader = pids.value(0);
        return pids.size() == 1;
    }, 60000));
    // Set by the reader itself as it starts, before it reads: a busy machine may show its process
    // before it has run that far.
    EXPECT_TRUE(QTest::qWaitFor([&reader] { return ::sched_getscheduler(pid_t(reader.toLongLong())) == SCHED_BATCH; }, 10000))
        << "the drawing's reader does not run as batch work";
    const auto state = [&reader] {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(reader));
        if (!stat.open(QIODevice::ReadOnly)) return char(0);
        const QByteArray line = stat.readAll();
        const qsizetype at = line.lastIndexOf(')') + 2;
        return at < line.size() ? line.at(at) : char(0);
    };

    QStringList photos;
    const int count = ViewModel::ImageJobQueue::defaultCapacity + 2;
    for (int i = 0; i < count; ++i)
        photos << app_test::writeImage(input_.path(), QStringLiteral("photo %1.jpg").arg(i), app_test::photo(2400, 1600), "JPG", 90);
    main_->addItems(photos, QStringLiteral("ctrlo"));
    int samples = 0;
    int stopped = 0;
    ASSERT_TRUE(app_test::sampleUntil([this] { return main_->compressCount() == 1; },
                                      [&] {
                                          ++samples;
                                          if (state() == 'T') ++stopped;
                                      },
                                      300000, 20));
    EXPECT_GT(stopped, samples / 2) << stopped << " of " << samples << " looks found the drawing's reader stopped";
    EXPECT_EQ(outputFiles().size(), count);
    ASSERT_EQ(app_test::readerProcessIds(), QStringList{reader}) << "the drawing's reader did not outlast the photos";
    EXPECT_TRUE(QTest::qWaitFor([&state] { return state() != 'T'; }, 10000)) << "the drawing's reader did not go on";

    // A drawing whose embedded picture passes its share is read again under the whole limit beside
    // it, not after it.
    QImage flat(2000, 2000, QImage::Format_RGB32);
    flat.fill(QColor(40, 90, 160));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    flat.save(&buffer, "PNG");
    main_->addItems({app_test::writeBytes(input_.path(), QStringLiteral("embedding.svg"),
                                          app_test::drawingEmbedding(600, 400, png, "image/png"))},
                    QStringLiteral("ctrlo"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return main_->compressCount() == 1; }, 120000));
    EXPECT_TRUE(outputFiles().contains(QStringLiteral("embedding.jpeg")));
    EXPECT_EQ(app_test::readerProcessIds(), QStringList{reader}) << "the first drawing's reader did not outlast the second drawing";
    main_->clearItems();
    EXPECT_TRUE(QTest::qWaitFor([] { return app_test::readerProcesses() == 0; }, 10000));
}

TEST_F(MainTest, FilterByTitle) {
    main_->addItems({write(QStringLiteral("Black Cat.jpg")), write(QStringLiteral("dog.jpg"))}, QStringLiteral("ctrlo"));
    ViewModel::MediaFilter* filter = main_->mediaItems();
    EXPECT_EQ(filter->rowCount(), 2);
    filter->setFilterPhrase(QStringLiteral("cat"));
    ASSERT_EQ(filter->rowCount(), 1);
    filter->setFilterPhrase(QString());
    EXPECT_EQ(filter->rowCount(), 2);
    ASSERT_TRUE(waitAll());
}

}  // namespace
