// The main view model headless: folders, drops, the clipboard, counters, deleting items with
// their outputs without ever touching a file an item did not write, added files that declare more
// than the memory budget holds, and added JPEGs whose scans would hold the decoder.
#include "resource_limits.h"
#include "fixtures.h"
#include "jpeg_files.h"
#include "velmora/image/JpegDecoder.h"

#include "app/viewmodel/AdvancedCompressingSettings.h"
#include "app/viewmodel/Main.h"
#include "app/viewmodel/PictureCost.h"
#include "app/viewmodel/Settings.h"
#include "base/NotifyList.h"
#include "feedback/MessageCenter.h"
#include "gui/ListModelWithIndex.h"
#include "velmora/core/Log2.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <malloc.h>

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
        ViewModel::PictureLimits::setMemoryBudget(ViewModel::PictureLimits::defaultMemoryBudget);
        ViewModel::PictureLimits::setDrawingTime(ViewModel::PictureLimits::defaultDrawingTime);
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
    QElapsedTimer waiting;
    waiting.start();
    while (!jobRuns() && waiting.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(jobRuns()) << "the job did not start";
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
    clipboard->setImage(app_test::photo(80, 60, true));
    main_->pasteFromClipboard();
    ASSERT_EQ(main_->itemsCount(), 1);
    EXPECT_EQ(items().first()->title(), QStringLiteral("Pasted Image"));
    ASSERT_TRUE(waitAll());
    EXPECT_EQ(items().first()->state(), MediaItem::DoneState);
    EXPECT_TRUE(QFileInfo::exists(QDir(output_.path()).filePath(QStringLiteral("Pasted Image.heic"))));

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
    EXPECT_EQ(main_->itemsCount(), 4);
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

// The memory budget of the pasting child: room for the control photo's way (6000 x 4000, counted
// as 10 bytes a pixel from JPEG to JPEG) beside a few small ones.
constexpr std::uint64_t pasteBudgetMegabytes = 320;

// Qt's messages of a picture that could not be given memory: past the reader's allocation limit,
// or an allocation that failed.
std::atomic<int> memoryRefusals{0};

void countMemoryRefusals(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (message.contains(QLatin1String("out of memory")) || message.contains(QLatin1String("allocation limit")))
        ++memoryRefusals;
}

// In the child: the fixture's view model gone, its address space cut to what it maps now plus the
// budget and room for the threads a view model starts, its processor time to a bound; the files
// pasted as a URI list into a view model made with the small budget. The child exits 0 when every
// row ends as the table says and no picture was refused for want of memory: each was refused from
// what it declares, or read within its share of the budget.
[[noreturn]] void pasteWithinBounds(const std::vector<AddedPicture>& rows, const QString& folder,
                                    std::unique_ptr<ViewModel::Main>& fixture) {
    fixture.reset();
    // One malloc arena: the threads' own arenas would reserve address space the test does not count.
    ::mallopt(M_ARENA_MAX, 1);
    velmora::test::boundChildResources(pasteBudgetMegabytes + 192, 40);
    ViewModel::PictureLimits::setMemoryBudget(pasteBudgetMegabytes << 20);
    ViewModel::PictureLimits::setDrawingTime(std::chrono::seconds(1));
    qInstallMessageHandler(countMemoryRefusals);
    ViewModel::Main main(nullptr, nullptr, nullptr);
    QList<QUrl> urls;
    for (const AddedPicture& row : rows) urls << QUrl::fromLocalFile(QDir(folder).filePath(QString::fromLatin1(row.name)));
    auto* data = new QMimeData();
    data->setUrls(urls);
    QGuiApplication::clipboard()->setMimeData(data);
    main.pasteFromClipboard();
    bool expected = main.itemsCount() == static_cast<int>(rows.size());
    for (const auto& entry : *main.mediaList()) {
        const auto* item = qobject_cast<MediaItem*>(entry.data());
        const auto row = std::find_if(rows.begin(), rows.end(), [item](const AddedPicture& candidate) {
            return item->inputPath().endsWith(QLatin1Char('/') + QString::fromLatin1(candidate.name));
        });
        const bool finished = app_test::waitFinished(*item, 120000);
        const bool asExpected = finished && row != rows.end() && item->state() == row->state && item->error() == row->error;
        std::fprintf(stderr, "%s: state %d, error %d%s\n", qPrintable(QFileInfo(item->inputPath()).fileName()),
                     item->state(), item->error(), asExpected ? "" : " (not as expected)");
        expected = expected && asExpected;
    }
    std::fprintf(stderr, "%d pictures refused for want of memory\n", memoryRefusals.load());
    std::_Exit(expected && memoryRefusals == 0 ? 0 : 1);
}

}  // namespace

// Small files that declare huge pictures, pasted at once with an ordinary large photo, in a child
// whose address space has room for the memory budget and little more, and whose processor time is
// bounded: each is refused as a file that cannot be read, the costly ones before anything is
// decoded, and the photo is still compressed. Drawings that run past their time and JPEG data in
// a TIFF strip of more scans than encoders write are refused too; the same strip of normal scans
// is read.
TEST_F(MainTest, HugeDeclaredPicturesAreRefusedWithinTheMemoryBudget) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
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
    const MediaItem::Error unreadable = MediaItem::InvalidFormatError;
    const std::vector<AddedPicture> rows = {
        // The reader is chosen by the content, whatever the name says.
        {"photo.jpg", app_test::svgCanvas(22000, 22000), error, unreadable},
        {"screen.jpg", app_test::gifScreen(16000, 16000), error, unreadable},
        {"lossless.webp", app_test::losslessWebp(16383, 16383), error, unreadable},
        {"rle8.jpg", app_test::rle8Bmp(16000, 16000), error, unreadable},
        {"circles.jpg", app_test::svgCircles(22000, 22000, 200), error, unreadable},
        // Within the budget, but minutes of drawing.
        {"circles within the budget.jpg", app_test::svgCircles(3000, 3000, 3000), error, unreadable},
        // 50 scans: libtiff's own limit is 100.
        {"scans in a strip.jpg", app_test::tiffOfJpegStrip(scans), error, unreadable},
        {"progressive strip.jpg", app_test::tiffOfJpegStrip(strip), MediaItem::DoneState, MediaItem::NoError},
        // Ordinary large photos whose ways fit in the budget one at a time, not both at once.
        {"control.jpg", photo, MediaItem::DoneState, MediaItem::NoError},
        {"second control.jpg", photo, MediaItem::DoneState, MediaItem::NoError},
    };
    for (const AddedPicture& row : rows) ASSERT_FALSE(app_test::writeBytes(input_.path(), QString::fromLatin1(row.name), row.bytes).isEmpty());
    EXPECT_EXIT(pasteWithinBounds(rows, input_.path(), main_), ::testing::ExitedWithCode(0), "");
}

// Quitting while a drawing runs does not wait for it: the drawing of an item that is gone stops
// at its next strip.
TEST_F(MainTest, TeardownStopsADrawing) {
    ViewModel::PictureLimits::setDrawingTime(std::chrono::minutes(10));
    main_->advancedCompressingSettings()->extensionTypeList()->setIndex(1);  // "PNG"
    const QString input = app_test::writeBytes(input_.path(), QStringLiteral("circles.svg"), app_test::svgCircles(3000, 3000, 3000));
    main_->addItems({input}, QStringLiteral("ctrlo"));
    const ViewModel::ImageJobQueue& queue = main_->settingsViewModel()->imageJobQueue();
    QDeadlineTimer started(30000);
    while (queue.running() == 0 && !started.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(queue.running(), 1);
    QThread::msleep(300);
    {
        // The whole drawing takes about a minute.
        const velmora::test::CpuTimeBound cpu(10);
        main_.reset();
    }
    EXPECT_EQ(outputFiles(), QStringList());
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
