// The per-file item end to end through the real compression service: every kind of input against
// the toolbar's formats and optimisation modes, with each written output decoded by an
// independent tool; added JPEGs read as the image reader reads them; the pixel layouts handed to
// the engine; the engine settings; unique outputs; the start queue and its memory budget; pictures
// read by the picture reader under the limits the machine gives one picture.
#include "fixtures.h"
#include "jpeg_files.h"
#include "resource_limits.h"

#include "app/viewmodel/AdvancedCompressingSettings.h"
#include "app/viewmodel/ComparisonPictures.h"
#include "app/viewmodel/ImageJobQueue.h"
#include "app/viewmodel/MediaItem.h"
#include "app/viewmodel/PictureCost.h"
#include "app/viewmodel/Settings.h"
#include "app/viewmodel/PictureReaders.h"
#include "base/ImageProvider.h"
#include "gui/ListModelWithIndex.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <future>
#include <map>
#include <set>
#include <thread>
#include <vector>

#include <boost/optional/optional_io.hpp>

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>

using ViewModel::MediaItem;

namespace {

// A mount namespace of this test process, made before main while the process has one thread, so
// that every thread started later (the engine's among them) sees the read-only folders mounted in
// it and nobody else does. Without the right to make one it stays false.
const bool privateMounts =
    ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;

// A folder nobody can write into while the object lives: bound read-only over itself, which holds
// for root as well, or else closed by its permission bits. `made` tells whether a probe write into
// it fails (permission bits do not stop root).
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& path) : path_(path) {
        const QByteArray name = QFile::encodeName(path_);
        mounted_ = privateMounts && ::mount(name.constData(), name.constData(), nullptr, MS_BIND, nullptr) == 0;
        if (mounted_) ::mount(nullptr, name.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr);
        QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                         QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
        QFile probe(QDir(path_).filePath(QStringLiteral("probe")));
        made = !probe.open(QIODevice::WriteOnly);
        if (!made) probe.remove();
    }
    ~ReadOnlyFolder() {
        if (mounted_) ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
        QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    bool made = false;

private:
    QString path_;
    bool mounted_ = false;
};

// A folder on a tmpfs of 1 MiB mounted in this test's mount namespace, filled up while the object
// lives: every write into it fails with ENOSPC. `made` tells whether it could be mounted.
class FullDisk {
public:
    explicit FullDisk(const QString& path) : path_(path) {
        const QByteArray name = QFile::encodeName(path_);
        made = privateMounts && ::mount("tmpfs", name.constData(), "tmpfs", 0, "size=1m") == 0;
        if (!made) return;
        QFile filler(QDir(path_).filePath(QStringLiteral("filler")));
        filler.open(QIODevice::WriteOnly);
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    ~FullDisk() {
        if (made) ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
    }
    bool made = false;

private:
    QString path_;
};

enum Toolbar { Same = 0, ToPng = 1, ToJpeg = 2, ToWebp = 3, ToHeic = 4, ToPdf = 5 };
enum Mode { Auto = 0, Lossless = 1, FileSize = 2 };

class MediaItemTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        inputs_ = new QTemporaryDir();
        const QString dir = inputs_->path();
        app_test::writeImage(dir, QStringLiteral("photo.jpg"), app_test::photo(320, 240), "JPG", 95);
        app_test::writeImage(dir, QStringLiteral("photo.png"), app_test::photo(320, 240), "PNG", 100);
        app_test::writeImage(dir, QStringLiteral("alpha.png"), app_test::photo(320, 240, true), "PNG", 100);
        app_test::writeImage(dir, QStringLiteral("photo.webp"), app_test::photo(320, 240), "WEBP", 100);
        app_test::writeImage(dir, QStringLiteral("picture.bmp"), app_test::photo(320, 240), "BMP");
        app_test::writeHeic(dir, QStringLiteral("alpha.heic"), app_test::photo(160, 120, true));
        app_test::writePdf(dir, QStringLiteral("doc.pdf"));
        app_test::writeHugePng(dir, QStringLiteral("huge.png"));
        // A 2 x 2 GIF: any PNG of it is larger than the file itself.
        app_test::writeBytes(dir, QStringLiteral("tiny.gif"),
                             QByteArray::fromHex("47494638396102000200f00000ff000000000021f9040000000000"
                                                 "2c00000000020002000002028451003b"));
        app_test::writeBytes(dir, QStringLiteral("drawing.svg"),
                             "<svg xmlns='http://www.w3.org/2000/svg' width='300' height='200'>"
                             "<rect width='300' height='200' fill='#3a6'/><circle cx='150' cy='100' r='80' "
                             "fill='#fc3' stroke='#222' stroke-width='6'/></svg>");
        // Drawings of a picture beside them, and of one that is not there.
        app_test::writeBytes(dir, QStringLiteral("with picture.svg"),
                             "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                             "width='300' height='200'><image width='300' height='200' xlink:href='photo.png'/></svg>");
        app_test::writeBytes(dir, QStringLiteral("left out.svg"),
                             "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                             "width='300' height='200'><rect width='300' height='200' fill='#3a6'/>"
                             "<image width='300' height='200' xlink:href='gone.png'/></svg>");
        QByteArray garbage(4096, '\0');
        for (int i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 7919) % 251);
        app_test::writeBytes(dir, QStringLiteral("camera.raw"), garbage);
        QFile jpeg(QDir(dir).filePath(QStringLiteral("photo.jpg")));
        jpeg.open(QIODevice::ReadOnly);
        app_test::writeBytes(dir, QStringLiteral("corrupt.jpg"), jpeg.read(600));
    }
    static void TearDownTestSuite() { delete inputs_; }

    void SetUp() override {
        QSettings().clear();
        // Whatever memory the machine has: the same outcome for a picture too large for 2 GiB.
        ViewModel::PictureLimits::setMemoryLimitSetting(std::uint64_t{2} << 30);
        settings_ = QSharedPointer<ViewModel::Settings>::create(nullptr);
        settings_->setPath(output_.path());
        settings_->qualityPresetsListModel()->setIndex(ViewModel::Settings::Medium);
        toolbar_ = QSharedPointer<ViewModel::AdvancedCompressingSettings>::create();
        provider_ = QSharedPointer<Base::Qml::ImageProvider>::create(Qt::IgnoreAspectRatio);
    }
    // A test that changed the limits of added pictures leaves the application's own.
    void TearDown() override {
        ViewModel::PictureLimits::setMemoryBudget(0);
        ViewModel::PictureLimits::setMemoryLimitSetting(0);
        ViewModel::PictureLimits::setProcessorTimeBase(std::chrono::seconds(0));
    }

    void setToolbar(Toolbar format, Mode mode) {
        toolbar_->extensionTypeList()->setIndex(format);
        toolbar_->optimizationList()->setIndex(mode);
    }

    QString input(const QString& name) const { return QDir(inputs_->path()).filePath(name); }

    QSharedPointer<MediaItem> add(const QString& name) {
        return QSharedPointer<MediaItem>::create(input(name), settings_, toolbar_, provider_);
    }

    QStringList outputFiles() const {
        return QDir(output_.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    static QTemporaryDir* inputs_;
    QTemporaryDir output_;
    QSharedPointer<ViewModel::Settings> settings_;
    QSharedPointer<ViewModel::AdvancedCompressingSettings> toolbar_;
    QSharedPointer<Base::Qml::ImageProvider> provider_;
};

QTemporaryDir* MediaItemTest::inputs_ = nullptr;

QByteArray encoded(const QImage& image, const char* format);

struct Row {
    const char* input;
    Toolbar format;
    Mode mode;
    MediaItem::State state;
    MediaItem::Error error;
    const char* output;  // file name in the output folder; empty: nothing is written
};

TEST_F(MediaItemTest, InputsFormatsAndModes) {
    const Row rows[] = {
        {"photo.jpg", Same, Auto, MediaItem::DoneState, MediaItem::NoError, "photo.jpg"},
        {"photo.jpg", ToJpeg, Auto, MediaItem::DoneState, MediaItem::NoError, "photo.jpeg"},
        {"photo.jpg", ToWebp, FileSize, MediaItem::DoneState, MediaItem::NoError, "photo.webp"},
        {"photo.jpg", ToJpeg, Lossless, MediaItem::ErrorState, MediaItem::LosslessIsNotSupportedError, ""},
        {"photo.jpg", ToPdf, Auto, MediaItem::ErrorState, MediaItem::ImposibleConvertToPdf, ""},
        {"photo.png", Same, Lossless, MediaItem::DoneState, MediaItem::NoError, "photo.png"},
        {"photo.png", ToHeic, Lossless, MediaItem::DoneState, MediaItem::NoError, "photo.heic"},
        {"alpha.png", ToJpeg, Auto, MediaItem::DoneState, MediaItem::NoError, "alpha.jpeg"},
        {"alpha.png", ToPng, Lossless, MediaItem::DoneState, MediaItem::NoError, "alpha.png"},
        {"alpha.png", ToWebp, Auto, MediaItem::DoneState, MediaItem::NoError, "alpha.webp"},
        {"photo.webp", Same, Auto, MediaItem::DoneState, MediaItem::NoError, "photo.webp"},
        {"tiny.gif", Same, Auto, MediaItem::ErrorState, MediaItem::InvalidFormatError, ""},
        {"tiny.gif", ToPng, Auto, MediaItem::WarningState, MediaItem::CompressError, "tiny.png"},
        {"picture.bmp", ToWebp, Lossless, MediaItem::DoneState, MediaItem::NoError, "picture.webp"},
        {"drawing.svg", ToPng, Auto, MediaItem::WarningState, MediaItem::CompressError, "drawing.png"},
        {"with picture.svg", ToWebp, Auto, MediaItem::WarningState, MediaItem::CompressError, "with picture.webp"},
        // Written without its picture, larger or smaller than its input.
        {"left out.svg", ToPng, Auto, MediaItem::WarningState, MediaItem::PictureLeftOutError, "left out.png"},
        {"left out.svg", ToWebp, Auto, MediaItem::WarningState, MediaItem::PictureLeftOutError, "left out.webp"},
        {"alpha.heic", ToJpeg, Auto, MediaItem::DoneState, MediaItem::NoError, "alpha.jpeg"},
        {"alpha.heic", Same, Auto, MediaItem::DoneState, MediaItem::NoError, "alpha.heic"},
        {"doc.pdf", Same, Auto, MediaItem::DoneState, MediaItem::NoError, "doc.pdf"},
        {"doc.pdf", ToJpeg, Auto, MediaItem::ErrorState, MediaItem::ImposibleConvertFromPdf, ""},
        {"doc.pdf", ToPdf, FileSize, MediaItem::ErrorState, MediaItem::FileSizeIsNotSupportedError, ""},
        {"camera.raw", ToPng, Auto, MediaItem::ErrorState, MediaItem::InvalidFormatError, ""},
        {"corrupt.jpg", Same, Auto, MediaItem::ErrorState, MediaItem::InvalidFormatError, ""},
        {"missing.jpg", Same, Auto, MediaItem::ErrorState, MediaItem::InvalidInputError, ""},
        // Declares 50000 x 50000: more than the whole limit, read alone.
        {"huge.png", ToJpeg, Auto, MediaItem::ErrorState, MediaItem::TooLargeError, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.input << " to " << row.format << " in mode " << row.mode);
        for (const QString& name : outputFiles()) QFile::remove(QDir(output_.path()).filePath(name));
        setToolbar(row.format, row.mode);
        const auto item = add(QString::fromLatin1(row.input));
        ASSERT_TRUE(app_test::waitFinished(*item));
        EXPECT_EQ(item->state(), row.state);
        EXPECT_EQ(item->error(), row.error);
        // Its one picture is not there: the row says so in fixed words.
        const bool leftOut = row.error == MediaItem::PictureLeftOutError;
        EXPECT_EQ(item->picturesLeftOut(), leftOut ? 1 : 0);
        EXPECT_EQ(item->leftOutReasons(), leftOut ? int(MediaItem::NotAFileReason) : 0);
        const QString expected = QString::fromLatin1(row.output);
        if (expected.isEmpty()) {
            EXPECT_EQ(outputFiles(), QStringList()) << "a failed job leaves nothing behind";
            EXPECT_FALSE(item->outputAvailable());
            continue;
        }
        EXPECT_EQ(outputFiles(), QStringList{expected});
        EXPECT_EQ(QFileInfo(item->outputPath()).fileName(), expected);
        EXPECT_TRUE(item->outputAvailable());
        EXPECT_EQ(app_test::checkOutput(item->outputPath()), QString());
        EXPECT_EQ(item->outputSize(), static_cast<quint64>(QFileInfo(item->outputPath()).size()));
        if (row.state == MediaItem::DoneState) {
            EXPECT_LT(item->outputSize(), item->inputSize());
            EXPECT_GT(item->savings(), 0);
            EXPECT_FALSE(item->thumbnail().isEmpty() && QFileInfo(expected).suffix() != QLatin1String("pdf"));
        } else if (row.error != MediaItem::PictureLeftOutError) {
            EXPECT_EQ(item->savings(), 0);
        }
    }
}

TEST_F(MediaItemTest, FailedJobFreesItsName) {
    // A target far above what the highest quality gives is refused by the engine: nothing written.
    setToolbar(ToJpeg, FileSize);
    toolbar_->unitList()->setIndex(2);  // "MB"
    toolbar_->setFileSize(500);
    const auto failed = add(QStringLiteral("photo.jpg"));
    ASSERT_TRUE(app_test::waitFinished(*failed));
    EXPECT_EQ(failed->state(), MediaItem::ErrorState);
    EXPECT_EQ(failed->error(), MediaItem::CompressError);
    EXPECT_EQ(outputFiles(), QStringList());
    // Its name is free again for the next item while the failed one is still listed.
    setToolbar(ToJpeg, Auto);
    const auto next = add(QStringLiteral("photo.jpg"));
    EXPECT_EQ(QFileInfo(next->outputPath()).fileName(), QStringLiteral("photo.jpeg"));
    ASSERT_TRUE(app_test::waitFinished(*next));
    EXPECT_EQ(next->state(), MediaItem::DoneState);
}

// An output folder that cannot be made or written is the folder's fault, not the settings', in
// Auto mode as well, for an image and a PDF: a missing folder under a read-only one, a path that
// names a regular file (which stays as it was), an existing read-only folder. A folder on a full
// disk takes no output file: the output is at fault. A missing folder under a writable one is made
// and used.
TEST_F(MediaItemTest, UnusableOutputFolderIsReported) {
    QTemporaryDir base;
    const QString readOnly = QDir(base.path()).filePath(QStringLiteral("read-only"));
    ASSERT_TRUE(QDir().mkpath(readOnly));
    const QByteArray fileBytes = "a file where the output folder should be";
    const QString file = app_test::writeBytes(base.path(), QStringLiteral("file"), fileBytes);
    const ReadOnlyFolder closed(readOnly);
    const QString full = QDir(base.path()).filePath(QStringLiteral("full"));
    ASSERT_TRUE(QDir().mkpath(full));
    const FullDisk fullDisk(full);
    struct Case {
        const char* label;
        QString folder;
        bool made;  // false: this folder cannot be made here
        MediaItem::State state;
        MediaItem::Error error;
    };
    const Case cases[] = {
        {"a missing folder under a read-only one", QDir(readOnly).filePath(QStringLiteral("missing")), closed.made,
         MediaItem::ErrorState, MediaItem::InvalidOutputFolderError},
        {"a regular file", file, true, MediaItem::ErrorState, MediaItem::InvalidOutputFolderError},
        {"an existing read-only folder", readOnly, closed.made, MediaItem::ErrorState,
         MediaItem::InvalidOutputFolderError},
        {"a folder on a full disk", full, fullDisk.made, MediaItem::ErrorState, MediaItem::InvalidOutputError},
        {"a missing folder under a writable one", QDir(base.path()).filePath(QStringLiteral("new/folder")), true,
         MediaItem::DoneState, MediaItem::NoError},
    };
    setToolbar(Same, Auto);
    bool skipped = false;
    for (const Case& c : cases) {
        if (!c.made) {
            skipped = true;
            continue;
        }
        for (const char* input : {"photo.jpg", "doc.pdf"}) {
            SCOPED_TRACE(testing::Message() << input << " into " << c.label);
            settings_->setPath(c.folder);
            const auto item = add(QString::fromLatin1(input));
            ASSERT_TRUE(app_test::waitFinished(*item));
            EXPECT_EQ(item->state(), c.state);
            EXPECT_EQ(item->error(), c.error);
            EXPECT_EQ(item->outputAvailable(), c.state == MediaItem::DoneState);
        }
    }
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), fileBytes);
    EXPECT_EQ(QDir(readOnly).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    if (fullDisk.made)
        EXPECT_EQ(QDir(full).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{QStringLiteral("filler")})
            << "a failed write leaves nothing on the full disk";
    if (skipped) GTEST_SKIP() << "no folder could be made read-only or full here: run as root with the right to mount";
}

TEST_F(MediaItemTest, SameBaseNamesGetDistinctOutputs) {
    QTemporaryDir other;
    QFile::copy(input(QStringLiteral("photo.png")), QDir(other.path()).filePath(QStringLiteral("photo.png")));
    setToolbar(ToJpeg, Auto);
    const QList<QSharedPointer<MediaItem>> items = {
        add(QStringLiteral("photo.png")), add(QStringLiteral("photo.jpg")),
        QSharedPointer<MediaItem>::create(QDir(other.path()).filePath(QStringLiteral("photo.png")), settings_, toolbar_,
                                          provider_)};
    QStringList names;
    for (const auto& item : items) {
        ASSERT_TRUE(app_test::waitFinished(*item));
        EXPECT_EQ(item->state(), MediaItem::DoneState);
        names << QFileInfo(item->outputPath()).fileName();
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("photo.jpeg"), QStringLiteral("photo (1).jpeg"),
                                  QStringLiteral("photo (2).jpeg")}));
    EXPECT_EQ(outputFiles().size(), 3);
    for (const auto& item : items) EXPECT_EQ(app_test::checkOutput(item->outputPath()), QString());
}

// Another program creates a file at the item's reserved output path while the job runs: that file
// is never replaced; the output goes to the next free name, which the item shows and owns.
TEST_F(MediaItemTest, FileCreatedAtTheReservedPathIsKept) {
    setToolbar(ToJpeg, Auto);
    const auto item = add(QStringLiteral("photo.png"));
    ASSERT_EQ(QFileInfo(item->outputPath()).fileName(), QStringLiteral("photo.jpeg"));
    QSignalSpy pathChanged(item.data(), &MediaItem::outputPathChanged);
    QSignalSpy titleChanged(item.data(), &MediaItem::titleChanged);
    const QString otherFile = app_test::writeBytes(output_.path(), QStringLiteral("photo.jpeg"), "another program's file");
    ASSERT_TRUE(app_test::waitFinished(*item));
    EXPECT_EQ(item->state(), MediaItem::DoneState);
    EXPECT_EQ(QFileInfo(item->outputPath()).fileName(), QStringLiteral("photo (1).jpeg"));
    EXPECT_EQ(item->outputPathUrl(), QUrl::fromLocalFile(item->outputPath()).toString());
    EXPECT_EQ(item->title(), QStringLiteral("photo (1)"));
    EXPECT_EQ(pathChanged.count(), 1);
    EXPECT_EQ(titleChanged.count(), 1);
    EXPECT_TRUE(item->outputAvailable());
    EXPECT_EQ(app_test::checkOutput(item->outputPath()), QString());
    EXPECT_EQ(item->outputSize(), static_cast<quint64>(QFileInfo(item->outputPath()).size()));
    QFile other(otherFile);
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    EXPECT_EQ(other.readAll(), QByteArray("another program's file"));
    // Deleting the item's files removes its own output only.
    item->discardOutput();
    EXPECT_EQ(outputFiles(), QStringList{QStringLiteral("photo.jpeg")});
}

// A batch larger than the engine takes at once: only the jobs about to run decode their input and
// hold its pixels; the others wait in InitState with their sizes shown and no picture in memory,
// and each still ends with its thumbnail and output.
TEST_F(MediaItemTest, WaitingItemsHoldNoDecodedPictures) {
    QTemporaryDir batch;
    const QString first = app_test::writeImage(batch.path(), QStringLiteral("photo 0.png"), app_test::photo(800, 600), "PNG");
    ASSERT_FALSE(first.isEmpty());
    constexpr int count = 20;
    for (int i = 1; i < count; ++i)
        ASSERT_TRUE(QFile::copy(first, QDir(batch.path()).filePath(QStringLiteral("photo %1.png").arg(i))));
    // Lossless WebP takes far longer to encode than the input takes to decode.
    setToolbar(ToWebp, Lossless);
    const ViewModel::ImageJobQueue& queue = settings_->imageJobQueue();
    const int bound = ViewModel::ImageJobQueue::defaultCapacity;
    QList<QSharedPointer<MediaItem>> items;
    int compressing = 0, mostCompressing = 0, mostRunning = 0;
    for (int i = 0; i < count; ++i) {
        const auto item = QSharedPointer<MediaItem>::create(QDir(batch.path()).filePath(QStringLiteral("photo %1.png").arg(i)),
                                                            settings_, toolbar_, provider_);
        QObject::connect(item.data(), &MediaItem::stateChanged, [&, raw = item.data()](MediaItem::State old) {
            if (old == MediaItem::CompressState) --compressing;
            if (raw->state() == MediaItem::CompressState) ++compressing;
            mostCompressing = std::max(mostCompressing, compressing);
            mostRunning = std::max(mostRunning, queue.running());
        });
        items << item;
    }
    // What each file declares is read off the Qt thread before its job joins the queue.
    EXPECT_TRUE(QTest::qWaitFor([&queue] { return queue.running() + queue.waiting() >= count; }, 30000));
    EXPECT_EQ(queue.running(), bound);
    EXPECT_EQ(queue.waiting(), count - bound);
    for (int i = bound; i < count; ++i) {
        EXPECT_EQ(items[i]->state(), MediaItem::InitState);
        EXPECT_TRUE(items[i]->thumbnail().isEmpty());
        EXPECT_EQ(items[i]->inputSize(), static_cast<quint64>(QFileInfo(first).size()));
        EXPECT_FALSE(items[i]->inputSizeText().isEmpty());
    }
    for (const auto& item : items) ASSERT_TRUE(app_test::waitFinished(*item));
    EXPECT_LE(mostRunning, bound);
    EXPECT_LE(mostCompressing, bound) << "decoded pictures waiting for the engine";
    EXPECT_GE(mostCompressing, 2) << "both workers of the engine were busy";
    EXPECT_EQ(queue.running(), 0);
    EXPECT_EQ(queue.waiting(), 0);
    for (const auto& item : items) {
        EXPECT_EQ(item->state(), MediaItem::DoneState);
        EXPECT_FALSE(item->thumbnail().isEmpty());
        EXPECT_TRUE(item->outputAvailable());
    }
    EXPECT_EQ(outputFiles().size(), count);
}

// A reader holds its picture's share of the budget while it decodes, and the job the share of its
// work until the engine is done with the pixels: with room for one reader and not two, the readers
// take turns while the engine works on the pictures already read, the budget is never passed, all
// are compressed, and every share goes back when the last ends.
TEST_F(MediaItemTest, LargePicturesTakeTurnsWithinTheBudget) {
    QTemporaryDir batch;
    const QString first = app_test::writeImage(batch.path(), QStringLiteral("photo 0.png"), app_test::photo(800, 600), "PNG");
    ASSERT_FALSE(first.isEmpty());
    constexpr int count = 4;
    for (int i = 1; i < count; ++i)
        ASSERT_TRUE(QFile::copy(first, QDir(batch.path()).filePath(QStringLiteral("photo %1.png").arg(i))));
    setToolbar(ToWebp, Lossless);
    const auto readerShare = ViewModel::readerShare(ViewModel::declarePicture(first, ViewModel::Png));
    ASSERT_TRUE(readerShare);
    // A job holds the larger of its reader's share and its work's.
    const std::uint64_t share = std::max(*readerShare, ViewModel::workBytes(QSize(800, 600), 4, false, ViewModel::Webp, true));
    // Read by the queue whenever it lets jobs through, until the test's end.
    ViewModel::PictureLimits::setMemoryBudget(share * 3 / 2);
    const ViewModel::ImageJobQueue& queue = settings_->imageJobQueue();
    QList<QSharedPointer<MediaItem>> items;
    int mostReaders = 0;
    for (int i = 0; i < count; ++i)
        items << QSharedPointer<MediaItem>::create(QDir(batch.path()).filePath(QStringLiteral("photo %1.png").arg(i)),
                                                  settings_, toolbar_, provider_);
    std::uint64_t mostBytesOut = 0;
    const auto sample = [&] {
        mostReaders = std::max(mostReaders, app_test::readerProcesses());
        mostBytesOut = std::max<std::uint64_t>(mostBytesOut, queue.bytesOut());
    };
    for (const auto& item : items) {
        const auto finished = [&item] {
            return item->state() != MediaItem::InitState && item->state() != MediaItem::CompressState;
        };
        EXPECT_TRUE(app_test::sampleUntil(finished, sample, 60000));
        EXPECT_EQ(item->state(), MediaItem::DoneState);
    }
    EXPECT_LE(mostBytesOut, queue.budget());
    EXPECT_EQ(mostReaders, 1);
    EXPECT_EQ(queue.bytesOut(), 0u);
}

// A file that no reader recognises (noise named as a PNG, a HEIC, a JPEG, a drawing, or pasted)
// ends as one that cannot be read at once, while a job holds the queue alone as a large picture
// does: it never waits for a turn it would not use. A picture a reader recognises waits for its own.
// The comparison window reads a row's input as the format its row found by its content, whatever
// its name, once the row has read it, and its output as the format the program wrote it in.
TEST_F(MediaItemTest, TheWindowReadsEachFileAsItsRowKnowsIt) {
    QTemporaryDir inputs;
    const QImage photo = app_test::photo(64, 48);
    struct Case {
        const char* name;
        QByteArray bytes;
        Toolbar format;
        Mode mode;
        const char* input;
        const char* output;
    };
    const Case cases[] = {
        {"photo.jpg", encoded(photo, "JPEG"), Same, Auto, "jpeg", "jpeg"},
        {"named a jpeg.jpg", encoded(photo, "PNG"), ToWebp, Auto, "png", "webp"},
        {"named a png.png", encoded(photo, "JPEG"), ToPng, Lossless, "jpeg", "png"},
        {"drawing.svg", app_test::svgCanvas(64, 48), ToJpeg, Auto, "svg", "jpeg"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        setToolbar(row.format, row.mode);
        const auto item = QSharedPointer<MediaItem>::create(app_test::writeBytes(inputs.path(), QString::fromLatin1(row.name), row.bytes),
                                                            settings_, toolbar_, provider_);
        EXPECT_EQ(item->inputPictureUrl(), QString()) << "offered before the row read it";
        ASSERT_TRUE(app_test::waitFinished(*item));
        ASSERT_TRUE(item->outputAvailable());
        EXPECT_EQ(item->inputPictureUrl(), ViewModel::ComparisonPictures::urlOf(item->inputPath(), row.input));
        // The toolbar's format chosen since does not change what was written.
        setToolbar(ToHeic, Auto);
        EXPECT_EQ(item->outputPictureUrl(), ViewModel::ComparisonPictures::urlOf(item->outputPath(), row.output));
        EXPECT_EQ(item->pictureProblem(item->outputPictureUrl()), MediaItem::NoPictureProblem);
    }
}

TEST_F(MediaItemTest, AFileNoReaderRecognisesEndsWithoutWaitingForATurn) {
    setToolbar(ToJpeg, Auto);
    QByteArray noise(64 << 10, '\0');
    for (int i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919 + i / 13) % 253 + 1);
    QTemporaryDir inputs;
    ViewModel::ImageJobQueue& queue = settings_->imageJobQueue();
    std::shared_ptr<ViewModel::ImageJobQueue::Ticket> alone;
    queue.enqueue(ViewModel::ImageJobQueue::unknown, [&alone](std::shared_ptr<ViewModel::ImageJobQueue::Ticket> ticket) {
        alone = std::move(ticket);
    });
    ASSERT_TRUE(alone && alone->alone());
    const auto waiting = add(QStringLiteral("photo.png"));
    QList<QSharedPointer<MediaItem>> refused;
    for (const char* name : {"noise.png", "noise.heic", "noise.jpg", "noise.svg"})
        refused << QSharedPointer<MediaItem>::create(app_test::writeBytes(inputs.path(), QString::fromLatin1(name), noise), settings_,
                                                     toolbar_, provider_);
    refused << QSharedPointer<MediaItem>::create(noise, settings_, toolbar_, provider_);
    // What is no file is not opened to wait on it: a named pipe (its open() would wait for a writer
    // for good) and a link to a device, by any name.
    const QDir folder(inputs.path());
    for (const char* name : {"pipe.png", "pipe.jpg", "pipe.heic", "pipe.svg"}) {
        const QString pipe = folder.filePath(QString::fromLatin1(name));
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        refused << QSharedPointer<MediaItem>::create(pipe, settings_, toolbar_, provider_);
    }
    for (const char* name : {"zero.png", "zero.jpg"}) {
        const QString link = folder.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), link));
        refused << QSharedPointer<MediaItem>::create(link, settings_, toolbar_, provider_);
    }
    for (const auto& item : refused) {
        SCOPED_TRACE(item->inputPath().isEmpty() ? std::string("pasted") : item->inputPath().toStdString());
        ASSERT_TRUE(app_test::waitFinished(*item, 20000)) << "it waited for a turn";
        EXPECT_EQ(item->state(), MediaItem::ErrorState);
        EXPECT_EQ(item->error(), MediaItem::InvalidFormatError);
    }
    EXPECT_EQ(waiting->state(), MediaItem::InitState);
    EXPECT_EQ(queue.waiting(), 1);
    alone->release();
    ASSERT_TRUE(app_test::waitFinished(*waiting));
    EXPECT_EQ(waiting->state(), MediaItem::DoneState);
}

// The start queue by itself: at most its capacity of tickets out, waiting jobs started in order as
// tickets come back (from any thread, once per ticket), nothing started after close().
TEST(ImageJobQueue, StartsJobsAsTicketsComeBack) {
    ViewModel::ImageJobQueue queue(2, 1000);
    std::vector<int> started;
    std::vector<std::shared_ptr<ViewModel::ImageJobQueue::Ticket>> tickets;
    for (int i = 0; i < 5; ++i)
        queue.enqueue(1, [&, i](std::shared_ptr<ViewModel::ImageJobQueue::Ticket> ticket) {
            started.push_back(i);
            tickets.push_back(std::move(ticket));
        });
    EXPECT_EQ(started, (std::vector<int>{0, 1}));
    EXPECT_EQ(queue.running(), 2);
    EXPECT_EQ(queue.waiting(), 3);
    tickets[0]->release();
    tickets[0]->release();  // a ticket comes back once
    EXPECT_EQ(started, (std::vector<int>{0, 1, 2}));
    std::thread([ticket = std::move(tickets[1])]() mutable { ticket.reset(); }).join();  // the last copy going
    EXPECT_EQ(started, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(queue.running(), 2);
    // A job that gives its ticket back at once lets the next one start.
    queue.enqueue(1, [&](std::shared_ptr<ViewModel::ImageJobQueue::Ticket>) { started.push_back(9); });
    tickets[2]->release();
    EXPECT_EQ(started, (std::vector<int>{0, 1, 2, 3, 4}));
    tickets[3]->release();
    EXPECT_EQ(started, (std::vector<int>{0, 1, 2, 3, 4, 9}));
    EXPECT_EQ(queue.running(), 1);
    queue.enqueue(1, [&](std::shared_ptr<ViewModel::ImageJobQueue::Ticket> ticket) { tickets.push_back(std::move(ticket)); });
    queue.enqueue(1, [&](std::shared_ptr<ViewModel::ImageJobQueue::Ticket>) { started.push_back(10); });
    EXPECT_EQ(queue.waiting(), 1);
    queue.close();
    EXPECT_EQ(queue.waiting(), 0);
    tickets.clear();
    EXPECT_EQ(started.back(), 9) << "nothing starts after close()";
}

// A queue of four places, a budget of 100 and a whole limit of 200, and the jobs it started with
// their tickets.
struct QueuedJobs {
    ViewModel::ImageJobQueue queue{4, [](std::uint64_t) { return ViewModel::ImageJobQueue::Limits{100, 200, 200}; }};
    std::vector<int> started;
    std::map<int, std::shared_ptr<ViewModel::ImageJobQueue::Ticket>> tickets;

    std::set<int> released;
    // What the queue told of the rows out, in order.
    std::vector<bool> rowsOut;
    // The drawings that gave way, in order; the bytes each came with; those whose reader has ended
    // (asked to give way, they answer that they no longer can).
    std::vector<int> gaveWay;
    std::map<int, std::uint64_t> bytesOf;
    std::set<int> rest;
    std::set<int> ended;

    QueuedJobs() {
        queue.watchRows([this](bool out) { rowsOut.push_back(out); });
    }

    // The tickets still out go back as this goes: no job may start into it then, and what the
    // queue tells of them is heard while this still is.
    ~QueuedJobs() {
        queue.close();
        tickets.clear();
    }

    ViewModel::ImageJobQueue::Start job(int id) {
        return [this, id](std::shared_ptr<ViewModel::ImageJobQueue::Ticket> ticket) {
            started.push_back(id);
            released.erase(id);
            tickets[id] = std::move(ticket);
        };
    }

    // A drawing being read: it gives way as PictureJob does, coming back after the rows with the
    // bytes it came with, and giving its ticket back.
    void offer(int id) {
        const std::weak_ptr<ViewModel::ImageJobQueue::Ticket> held = tickets[id];
        tickets[id]->giveWayWith([this, id, held] {
            const auto ticket = held.lock();
            if (!ticket || ended.count(id)) return false;
            gaveWay.push_back(id);
            if (rest.count(id))
                queue.enqueueRest(bytesOf[id], job(id), ViewModel::ImageJobQueue::Place::AfterRows);
            else
                queue.enqueue(bytesOf[id], job(id), ViewModel::ImageJobQueue::Place::AfterRows, ViewModel::ImageJobQueue::Lane::Drawings);
            released.insert(id);
            ticket->release();
            return true;
        });
    }

    // Runs a script of steps, each "+ID:BYTES" (a job comes, BYTES "*" for a size no one can tell),
    // "^ID:BYTES" (a job on its way again comes first), "~ID:BYTES" and "@ID:BYTES" (the same of a
    // drawing), "&ID:LEAST" (a drawing read again, given the rest of the whole limit, more than
    // LEAST), "-ID" (its ticket comes back) or "=ID:BYTES" (its ticket covers BYTES from now on),
    // "!ID" (the drawing's reader runs: it may give way), "?ID" (its reader has ended: it no longer
    // may), "xID" (its reader ends as it is asked: it answers that it no longer can); false at a step
    // that cannot be taken.
    bool run(const char* script) {
        for (const QString& step : QString::fromLatin1(script).split(u' ', Qt::SkipEmptyParts)) {
            const QStringList parts = step.mid(1).split(u':');
            const int id = parts[0].toInt();
            const std::uint64_t bytes =
                parts.value(1) == QLatin1String("*") ? ViewModel::ImageJobQueue::unknown : parts.value(1).toULongLong();
            if (parts.size() > 1) bytesOf[id] = bytes;
            switch (step[0].toLatin1()) {
            case '!':
                if (!tickets.count(id)) return false;
                offer(id);
                break;
            case '?':
                if (!tickets.count(id)) return false;
                tickets[id]->giveWayWith({});
                break;
            case 'x': ended.insert(id); break;
            case '&':
                rest.insert(id);
                queue.enqueueRest(bytes, job(id), ViewModel::ImageJobQueue::Place::First);
                break;
            case '+': queue.enqueue(bytes, job(id)); break;
            case '^': queue.enqueue(bytes, job(id), ViewModel::ImageJobQueue::Place::First); break;
            case '~':
                queue.enqueue(bytes, job(id), ViewModel::ImageJobQueue::Place::Last, ViewModel::ImageJobQueue::Lane::Drawings);
                break;
            case '@':
                queue.enqueue(bytes, job(id), ViewModel::ImageJobQueue::Place::First, ViewModel::ImageJobQueue::Lane::Drawings);
                break;
            case '-':
                if (!tickets.count(id)) return false;
                tickets[id]->release();
                released.insert(id);
                break;
            case '=':
                if (!tickets.count(id) || !tickets[id]->cover(bytes)) return false;
                break;
            default: return false;
            }
        }
        return true;
    }
};

struct QueueRow {
    const char* what;
    const char* script;
    std::vector<int> started;  // in the order they started
    std::uint64_t bytesOut;
    std::vector<int> alone;    // the tickets out that run alone
    std::vector<int> gaveWay = {};  // the drawings that gave way, in order
};

// `count` small jobs of 5 that come one after another, each given back before the next comes, with
// the ids from `first`, as rows ("+") or drawings ("~"); their ids are added to `started`.
std::string passing(char kind, int first, int count, std::vector<int>& started) {
    std::string script;
    for (int id = first; id < first + count; ++id) {
        script += std::string(" ") + kind + std::to_string(id) + ":5 -" + std::to_string(id);
        started.push_back(id);
    }
    return script;
}

// The rule jobs are let through by (ImageJobQueue.h), with four places and a budget of 100: the
// bytes out never pass the budget; a job that does not fit yet lets the later ones that do start
// past it, until it has been passed by as many as the rule allows; a job of more than the budget
// runs alone, once no ticket is out, and none starts beside it until it covers no more than the
// budget; a job on its way again is passed by none. Drawings have four places of their own and
// never hold a row: not by their places, not waiting however often they were passed, not on their
// way again, not out while a row runs alone, not by the memory they hold while they are read (they
// give way, the latest first, as many as the row needs, and come back once the rows have gone); a
// waiting drawing passed often enough holds the drawings after it, a waiting row the drawings too.
// A drawing read again is given the rest of the whole limit of 200 beside the drawings out, which
// it holds: no second one, nor anything else, starts beside it.
TEST(ImageJobQueue, WhichJobsStartAndWhen) {
    const int passes = ViewModel::ImageJobQueue::maxPasses;
    std::vector<int> rowsPastADrawing{0};
    const std::string rowsPast = "+0:60 ~1:80" + passing('+', 10, passes + 3, rowsPastADrawing);
    std::vector<int> drawingsPastADrawing{0};
    std::string drawingsPast = "+0:60 ~1:80" + passing('~', 10, passes, drawingsPastADrawing) + " ~40:5 +41:5";
    drawingsPastADrawing.push_back(41);
    std::string pastTheBound;  // a job of 80 behind 60 out, then small jobs past it one by one
    std::vector<int> pastTheBoundStarted{0};
    pastTheBound = "+0:60 +1:80";
    for (int i = 0; i < passes + 3; ++i) {
        pastTheBound += " +" + std::to_string(10 + i) + ":5";
        if (i < passes) {
            pastTheBound += " -" + std::to_string(10 + i);
            pastTheBoundStarted.push_back(10 + i);
        }
    }
    pastTheBound += " -0";
    pastTheBoundStarted.push_back(1);
    for (int i = passes; i < passes + 3; ++i) pastTheBoundStarted.push_back(10 + i);
    const QueueRow rows[] = {
        {"a job holding most of the budget, a waiting one that does not fit, small ones behind it start",
         "+0:80 +1:50 +2:5 +3:5 +4:5", {0, 2, 3, 4}, 95, {}},
        {"the places bound the small ones too", "+0:80 +1:50 +2:5 +3:5 +4:5 +5:5", {0, 2, 3, 4}, 95, {}},
        {"the waiting one starts once the bytes come back", "+0:80 +1:50 +2:5 -0", {0, 2, 1}, 55, {}},
        {"past it, in the order they came", "+0:60 +1:50 +2:30 +3:10 +4:20 -2", {0, 2, 3, 4}, 90, {}},
        {"a job of more than the budget alone, once every ticket is back", "+0:10 +1:101 +2:10 -0 -2 +3:1", {0, 2, 1}, 100, {1}},
        {"a size no one can tell runs alone", "+0:10 +1:* -0 +2:1", {0, 1}, 100, {1}},
        {"alone, it lets others start beside it once it covers no more than the budget",
         "+0:101 +1:5 +2:90 =0:1000 =0:30", {0, 1}, 35, {}},
        {"a job on its way again waits before every other and is passed by none",
         "+0:40 +1:40 +2:40 ^3:* +4:5 -0", {0, 1}, 40, {}},
        {"then starts, and the others after it", "+0:40 +1:40 +2:40 ^3:* +4:5 -0 -1 -3", {0, 1, 3, 2, 4}, 45, {}},
        {"a waiting job passed as often as the rule allows: nothing more starts until it has",
         pastTheBound.c_str(), pastTheBoundStarted, 80 + 3 * 5, {}},
        {"four drawings out hold no row, and the fifth waits for its place",
         "~0:5 ~1:5 ~2:5 ~3:5 +4:5 +5:5 +6:5 +7:5 ~8:5 +9:5", {0, 1, 2, 3, 4, 5, 6, 7}, 40, {}},
        {"then starts when a drawing's place comes back", "~0:5 ~1:5 ~2:5 ~3:5 +4:5 ~8:5 -4 -1", {0, 1, 2, 3, 4, 8}, 20, {}},
        {"a waiting drawing passed by any number of rows holds none", rowsPast.c_str(), rowsPastADrawing, 60, {}},
        {"passed as often as the rule allows by drawings, it holds the drawings after it",
         drawingsPast.c_str(), drawingsPastADrawing, 65, {}},
        {"a drawing on its way again is passed by rows", "~0:40 ~1:40 @2:* +3:5 -0 -1 +4:5", {0, 1, 3, 4}, 10, {}},
        {"a row on its way again holds the drawings too", "+0:40 +1:40 ^2:* ~3:5", {0, 1}, 80, {}},
        {"a row alone starts beside the drawings out, on what they leave of the budget",
         "~0:30 ~1:30 +2:101 +3:5 ~4:5", {0, 1, 2}, 100, {2}},
        {"a drawing alone waits for the rows out too, and rows pass it", "+0:30 @1:* ~2:5 +3:5 -0", {0, 3}, 5, {}},
        {"a drawing being read gives way to a row that needs its room, and is read again once the rows have gone",
         "~0:80 !0 +1:50 -1", {0, 1, 0}, 80, {}, {0}},
        {"a drawing alone being read gives way to any row", "~0:* !0 +1:5", {0, 1}, 5, {}, {0}},
        {"then runs alone again", "~0:* !0 +1:5 -1", {0, 1, 0}, 100, {0}, {0}},
        {"a drawing alone gives way to a row alone", "~0:* !0 +1:101", {0, 1}, 100, {1}, {0}},
        {"the latest let through gives way first, as many as the row needs", "~0:30 ~1:30 ~2:30 !0 !1 !2 +3:50",
         {0, 1, 2, 3}, 80, {}, {2, 1}},
        {"a drawing that gave way waits while rows are out, before the drawings after it",
         "~0:80 !0 +1:50 ~2:5 +3:5 -1", {0, 1, 3}, 5, {}, {0}},
        {"and comes back first once they are gone", "~0:80 !0 +1:50 ~2:5 +3:5 -1 -3", {0, 1, 3, 0, 2}, 85, {}, {0}},
        {"no drawing gives way to a row that waits for the rows", "+0:60 ~1:30 !1 +2:50", {0, 1}, 90, {}},
        {"nor once its reader has ended: its work holds the row", "~0:80 !0 ?0 +1:50", {0}, 80, {}},
        {"one whose reader ends as it is asked goes on, and the one before it gives way", "~0:40 ~1:40 !0 !1 x1 +2:30",
         {0, 1, 2}, 70, {}, {0}},
        {"a drawing read again is given the rest of the whole limit beside the drawings out", "~0:30 &1:50", {0, 1}, 200, {}},
        {"a second waits for a rest of more than it met", "~0:30 &1:50 &2:50", {0, 1}, 200, {}},
        {"and is given it once the first is back", "~0:30 &1:50 &2:50 -1", {0, 1, 2}, 200, {}},
        {"nothing else starts beside it", "&0:50 ~1:5 +2:5", {0}, 200, {}},
        {"a rest of no more than it met: it waits", "~0:90 &1:150", {0}, 90, {}},
        {"with nothing out it is given the whole limit, whatever it met", "&0:500", {0}, 200, {}},
        {"it waits for the rows out", "+0:5 &1:50", {0}, 5, {}},
        {"being read, it gives way to a row", "&0:50 !0 +1:5", {0, 1}, 5, {}, {0}},
        {"and is given the rest again once the rows have gone", "&0:50 !0 +1:5 -1", {0, 1, 0}, 200, {}, {0}},
    };
    for (const QueueRow& row : rows) {
        SCOPED_TRACE(row.what);
        QueuedJobs jobs;
        ASSERT_TRUE(jobs.run(row.script)) << row.script;
        EXPECT_EQ(jobs.started, row.started);
        EXPECT_EQ(jobs.queue.bytesOut(), row.bytesOut);
        if (jobs.rest.empty())
            EXPECT_LE(jobs.queue.bytesOut(), 100u) << "the bytes out pass the budget";
        else
            EXPECT_LE(jobs.queue.bytesOut(), 200u) << "the bytes out pass the whole limit";
        std::vector<int> alone;
        for (const auto& [id, ticket] : jobs.tickets)
            if (ticket->alone() && !jobs.released.count(id)) alone.push_back(id);
        EXPECT_EQ(alone, row.alone);
        EXPECT_EQ(jobs.gaveWay, row.gaveWay);
    }
}

struct WatchRow {
    const char* what;
    const char* script;
    std::vector<bool> told;
};

// The one watching is told when the first row's ticket goes out and when the last comes back, and
// of nothing else: not of drawings, not of a row that comes back as the next one starts.
TEST(ImageJobQueue, RowsOutAreTold) {
    const WatchRow rows[] = {
        {"a row out and back", "+0:5 -0", {true, false}},
        {"drawings", "~0:5 ~1:5 -0", {}},
        {"rows out together, back one by one", "+0:5 +1:5 ~2:5 -0 -2 -1", {true, false}},
        {"a row that waits starts as one comes back", "+0:60 +1:50 -0 -1", {true, false}},
        {"two rounds", "+0:5 -0 ~1:5 +2:5 -2", {true, false, true, false}},
        {"a row alone, covering less", "+0:101 =0:5 -0", {true, false}},
    };
    for (const WatchRow& row : rows) {
        SCOPED_TRACE(row.what);
        QueuedJobs jobs;
        ASSERT_TRUE(jobs.run(row.script)) << row.script;
        EXPECT_EQ(jobs.rowsOut, row.told);
    }
}

// A large job behind a stream of small ones, as a large picture in a batch of photos: a job of 90
// comes while two of 20 are out, and small jobs keep coming, the oldest one out ending as each
// comes, so that the small ones out would always keep it from fitting. It starts once the stated
// number of small jobs have passed it, and the stream goes on once it is done.
TEST(ImageJobQueue, ALargeJobIsNotStarvedByAStreamOfSmallOnes) {
    QueuedJobs jobs;
    auto& queue = jobs.queue;
    auto& started = jobs.started;
    auto& tickets = jobs.tickets;
    std::deque<int> smallOut;
    std::size_t seen = 0;
    const auto follow = [&jobs, &seen, &smallOut] {
        for (; seen < jobs.started.size(); ++seen)
            if (jobs.started[seen] != 1) smallOut.push_back(jobs.started[seen]);
    };
    queue.enqueue(20, jobs.job(100));
    queue.enqueue(20, jobs.job(101));
    queue.enqueue(90, jobs.job(1));
    follow();
    const std::size_t before = started.size();
    int next = 102;
    for (; next < 102 + 3 * ViewModel::ImageJobQueue::maxPasses; ++next) {
        queue.enqueue(20, jobs.job(next));
        follow();
        if (!smallOut.empty()) {
            tickets[smallOut.front()]->release();
            smallOut.pop_front();
        }
        follow();
        if (std::find(started.begin(), started.end(), 1) != started.end()) break;
    }
    const auto large = std::find(started.begin(), started.end(), 1);
    ASSERT_NE(large, started.end()) << "the large job never started";
    EXPECT_EQ(large - started.begin() - std::ptrdiff_t(before), ViewModel::ImageJobQueue::maxPasses)
        << "small jobs that passed it";
    EXPECT_EQ(queue.bytesOut(), 90u) << "nothing beside it that does not fit";
    const int waiting = queue.waiting();
    EXPECT_GT(waiting, 0);
    tickets[1]->release();
    EXPECT_EQ(queue.waiting(), 0) << "the small ones go on";
    EXPECT_EQ(queue.running(), waiting);
}

// A job already on its way asks again before every waiting job: another run alone, or more bytes.
TEST(ImageJobQueue, JobsOnTheirWayGoFirst) {
    QueuedJobs jobs;
    auto& queue = jobs.queue;
    auto& started = jobs.started;
    auto& tickets = jobs.tickets;
    const auto job = [&jobs](int id) { return jobs.job(id); };
    queue.enqueue(40, job(0));
    queue.enqueue(40, job(1));
    queue.enqueue(40, job(2));  // waits for room
    queue.enqueue(ViewModel::ImageJobQueue::unknown, job(3), ViewModel::ImageJobQueue::Place::First);
    tickets[0]->release();
    EXPECT_EQ(started, (std::vector<int>{0, 1})) << "the job alone waits first, for every ticket out";
    tickets[1]->release();
    EXPECT_EQ(started, (std::vector<int>{0, 1, 3}));
    tickets[3]->release();
    EXPECT_EQ(started, (std::vector<int>{0, 1, 3, 2}));
    queue.close();
    queue.enqueue(1, job(4));
    tickets.clear();
    EXPECT_EQ(started.size(), 4u) << "nothing starts once the queue is closed";
}

// A picture pasted as data is decoded off the Qt thread like a file: the item starts in InitState,
// its input size is that of the decoded pixels, set before its compression.
TEST_F(MediaItemTest, PastedImageIsAdaptedToItsOutput) {
    const QByteArray png = encoded(app_test::photo(64, 48, true), "png");
    setToolbar(Same, Auto);
    const auto refused = QSharedPointer<MediaItem>::create(png, settings_, toolbar_, provider_);
    EXPECT_EQ(refused->state(), MediaItem::ErrorState);
    EXPECT_EQ(refused->error(), MediaItem::InvalidFormatError);
    EXPECT_EQ(refused->title(), QStringLiteral("Pasted Image"));

    setToolbar(ToJpeg, Auto);  // an image with alpha to JPEG
    const auto pasted = QSharedPointer<MediaItem>::create(png, settings_, toolbar_, provider_);
    EXPECT_EQ(pasted->state(), MediaItem::InitState);
    EXPECT_EQ(pasted->inputSize(), 0u);
    quint64 sizeWhenCompressing = 0;
    QObject::connect(pasted.data(), &MediaItem::stateChanged, [&] {
        if (pasted->state() == MediaItem::CompressState) sizeWhenCompressing = pasted->inputSize();
    });
    ASSERT_TRUE(app_test::waitFinished(*pasted));
    EXPECT_EQ(pasted->state(), MediaItem::DoneState);
    EXPECT_EQ(sizeWhenCompressing, 64u * 48 * 4);
    EXPECT_EQ(QFileInfo(pasted->outputPath()).fileName(), QStringLiteral("Pasted Image.jpeg"));
    EXPECT_EQ(app_test::checkOutput(pasted->outputPath()), QString());
}

struct ChannelRow {
    const char* what;
    QImage image;
    ViewModel::FileFormat format;
    boost::optional<bool> lossless;
    int channels;
};

TEST(MediaItemPixels, ChannelLayoutPerOutputFormat) {
    QImage greyAlpha(5, 3, QImage::Format_ARGB32);
    greyAlpha.fill(QColor(90, 90, 90, 40));
    QImage grey(5, 3, QImage::Format_RGB32);
    grey.fill(QColor(90, 90, 90));
    const QImage colourAlpha = app_test::photo(16, 16, true);
    const QImage colour = app_test::photo(16, 16, false);
    const ChannelRow rows[] = {
        {"grey+alpha to lossless PNG", greyAlpha, ViewModel::Png, true, 2},
        {"grey+alpha to lossy PNG", greyAlpha, ViewModel::Png, false, 4},
        {"grey+alpha to PNG, no option", greyAlpha, ViewModel::Png, boost::none, 4},
        {"grey to lossless PNG", grey, ViewModel::Png, true, 1},
        {"grey to lossy PNG", grey, ViewModel::Png, false, 3},
        {"grey+alpha to JPEG", greyAlpha, ViewModel::Jpeg, boost::none, 1},
        {"colour+alpha to JPEG", colourAlpha, ViewModel::Jpeg, boost::none, 3},
        {"colour to WebP", colour, ViewModel::Webp, boost::none, 3},
        {"colour+alpha to WebP", colourAlpha, ViewModel::Webp, boost::none, 4},
        {"colour to HEIC", colour, ViewModel::Heic, boost::none, 3},
        {"colour+alpha to HEIC", colourAlpha, ViewModel::Heic, boost::none, 4},
    };
    for (const ChannelRow& row : rows) {
        SCOPED_TRACE(row.what);
        const velmora::image::Image image = MediaItem::asSdkImage(row.image, row.format, row.lossless);
        EXPECT_EQ(image.channelsNumber(), row.channels);
        EXPECT_EQ(image.width(), row.image.width());
        EXPECT_EQ(image.height(), row.image.height());
        EXPECT_GE(image.stride(), image.width() * row.channels);
    }
    // The grey-and-alpha layout: two bytes per pixel, rows exactly twice the width apart.
    const auto packed = MediaItem::asSdkImage(greyAlpha, ViewModel::Png, true);
    EXPECT_EQ(packed.stride(), 10);
    EXPECT_EQ(packed.dataPtr()[0], 90);
    EXPECT_EQ(packed.dataPtr()[1], 40);
    // A fully transparent pixel (red in the fixture) reaches the JPEG encoder as white.
    const auto flattened = MediaItem::asSdkImage(colourAlpha, ViewModel::Jpeg, boost::none);
    EXPECT_EQ(flattened.dataPtr()[0], 255);
    EXPECT_EQ(flattened.dataPtr()[1], 255);
    EXPECT_EQ(flattened.dataPtr()[2], 255);
    // A picture converted in several bands whose only colour lies below the first: one layout for
    // the whole picture, every band where it belongs.
    QImage banded(1200, 1200, QImage::Format_ARGB32);  // 5.8 MB: more than one band
    banded.fill(QColor(90, 90, 90));
    banded.setPixelColor(1100, 1150, QColor(255, 0, 0));
    const auto coloured = MediaItem::asSdkImage(banded, ViewModel::Jpeg, boost::none);
    ASSERT_EQ(coloured.channelsNumber(), 3);
    const unsigned char* red = coloured.dataPtr() + 1150 * coloured.stride() + 1100 * 3;
    EXPECT_EQ(std::vector<int>(red, red + 6), (std::vector<int>{255, 0, 0, 90, 90, 90}));
}

// The thumbnail is what the list shows of the picture scaled to cover 40 x 40 (its middle square),
// for a picture smaller than the grid it is sampled to and for a larger one, whatever its format.
TEST(MediaItemPixels, ThumbnailIsTheMiddleSquareTheListShows) {
    for (const QImage& picture : {app_test::photo(300, 200), app_test::photo(2000, 1200, true),
                                  app_test::photo(900, 1600).convertToFormat(QImage::Format_Grayscale8)}) {
        SCOPED_TRACE(testing::Message() << picture.width() << " x " << picture.height() << ", format " << picture.format());
        const QImage shown = picture.scaled(40, 40, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
                                 .copy(QRect(QPoint(0, 0), QSize(40, 40)).translated(
                                     (picture.width() > picture.height() ? QPoint(picture.width() * 40 / picture.height() - 40, 0)
                                                                         : QPoint(0, picture.height() * 40 / picture.width() - 40)) / 2))
                                 .convertToFormat(QImage::Format_ARGB32);
        const QImage thumbnail = MediaItem::thumbnailOf(picture).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(thumbnail.size(), QSize(40, 40));
        // Sampled and averaged against averaged whole: the same picture, but for the noise.
        int difference = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                const QRgb a = thumbnail.pixel(x, y), b = shown.pixel(x, y);
                for (const int shift : {0, 8, 16, 24}) difference += std::abs(int(a >> shift & 0xff) - int(b >> shift & 0xff));
            }
        EXPECT_LE(difference / (40 * 40 * 4), 6);
    }
}

// An ordinary BMP whose palette is shorter than the indices its pixels hold (some tools write short
// palettes: a header declaring 2 colours, every pixel 200) is compressed as before, read by the
// picture reader: an index past the palette is opaque black, in the output and in the thumbnail.
TEST_F(MediaItemTest, APictureWhosePaletteIsShortOfItsPixelsIsCompressedAsBefore) {
    QTemporaryDir dir;
    const QByteArray bmp = app_test::shortPaletteBmp(64, 64, 2, 200);
    ASSERT_LT(bmp.size(), 4500);
    const QString path = app_test::writeBytes(dir.path(), QStringLiteral("palette.bmp"), bmp);
    const struct {
        Toolbar format;
        Mode mode;
        int tolerance;  // of each channel of the decoded output
    } rows[] = {{ToPng, Lossless, 0}, {ToJpeg, Auto, 2}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.format);
        for (const QString& name : outputFiles()) QFile::remove(QDir(output_.path()).filePath(name));
        setToolbar(row.format, row.mode);
        const auto item = QSharedPointer<MediaItem>::create(path, settings_, toolbar_, provider_);
        ASSERT_TRUE(app_test::waitFinished(*item));
        ASSERT_EQ(item->state(), MediaItem::DoneState) << item->error();
        EXPECT_EQ(app_test::checkOutput(item->outputPath()), QString());
        const auto black = [&row](const QImage& picture) {
            const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < pixels.height(); ++y)
                for (int x = 0; x < pixels.width(); ++x) {
                    const QRgb pixel = pixels.pixel(x, y);
                    if (qAlpha(pixel) != 255 || qRed(pixel) > row.tolerance || qGreen(pixel) > row.tolerance ||
                        qBlue(pixel) > row.tolerance)
                        return testing::AssertionFailure() << "pixel " << x << ", " << y << " is " << std::hex << pixel;
                }
            return testing::AssertionSuccess();
        };
        const QImage output(item->outputPath());
        ASSERT_EQ(output.size(), QSize(64, 64));
        EXPECT_TRUE(black(output));
        QSize size;
        const QImage thumbnail = provider_->requestPixmap(item->thumbnail(), &size, QSize()).toImage();
        ASSERT_EQ(thumbnail.size(), QSize(40, 40));
        EXPECT_TRUE(black(thumbnail));
    }
}

// An image larger than Qt's default allocation limit (256 MB decoded) is still read, also when its
// way needs more than the budget: it then runs alone. A picture whose compression alone needs more
// than the whole limit the machine gives one picture fails with its own error at once, before
// anything is decoded: a JPEG's frame header is what the decoder makes.
TEST_F(MediaItemTest, PictureAboveTheReadersDefaultLimitIsReadUpToTheWholeLimit) {
    QTemporaryDir dir;
    const QString path = app_test::writeImage(dir.path(), QStringLiteral("large.jpg"), app_test::photo(8600, 8000), "JPG", 80);
    ASSERT_FALSE(path.isEmpty());
    static_assert(qint64(8600) * 8000 * 4 > qint64(256) << 20, "decoded, more than Qt's default limit");
    setToolbar(Same, Auto);
    struct LimitRow {
        const char* what;
        std::uint64_t budget;
        std::uint64_t wholeLimit;
        MediaItem::Error error;
    };
    const LimitRow rows[] = {
        {"within the budget", ViewModel::PictureLimits::defaultMemoryBudget, std::uint64_t{2} << 30, MediaItem::NoError},
        {"alone, past the budget", std::uint64_t{256} << 20, std::uint64_t{2} << 30, MediaItem::NoError},
        {"past the whole limit", ViewModel::PictureLimits::defaultMemoryBudget, std::uint64_t{256} << 20, MediaItem::TooLargeError},
    };
    for (const LimitRow& row : rows) {
        SCOPED_TRACE(row.what);
        for (const QString& name : outputFiles()) QFile::remove(QDir(output_.path()).filePath(name));
        ViewModel::PictureLimits::setMemoryBudget(row.budget);
        ViewModel::PictureLimits::setMemoryLimitSetting(row.wholeLimit);
        // A queue of its own for each row.
        settings_ = QSharedPointer<ViewModel::Settings>::create(nullptr);
        settings_->setPath(output_.path());
        const auto item = QSharedPointer<MediaItem>::create(path, settings_, toolbar_, provider_);
        ASSERT_TRUE(app_test::waitFinished(*item, 120000));
        EXPECT_EQ(item->error(), row.error);
        EXPECT_EQ(item->state(), row.error == MediaItem::NoError ? MediaItem::DoneState : MediaItem::ErrorState);
        EXPECT_EQ(outputFiles(), row.error == MediaItem::NoError ? QStringList{QStringLiteral("large.jpg")} : QStringList());
    }
    // A frame of 40000 x 40000 behind 40 x 24 pixels of data: refused from its header.
    const QString claimed = app_test::writeBytes(dir.path(), QStringLiteral("claimed.jpg"),
        QByteArray::fromStdString(velmora::test::withFrameSize(encoded(app_test::photo(40, 24), "jpeg").toStdString(), 40000, 40000)));
    const velmora::test::CpuTimeBound cpu(5);
    const auto item = QSharedPointer<MediaItem>::create(claimed, settings_, toolbar_, provider_);
    ASSERT_TRUE(app_test::waitFinished(*item));
    EXPECT_EQ(item->error(), MediaItem::TooLargeError);
}

// `jpeg` with an Exif segment giving `orientation` right after its start marker, as cameras write it.
QByteArray withOrientation(const QByteArray& jpeg, int orientation) {
    QByteArray exif("Exif\0\0MM\0\x2A\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01", 24);
    exif += QByteArray(1, '\0') + QByteArray(1, static_cast<char>(orientation)) + QByteArray(6, '\0');
    const int length = static_cast<int>(exif.size()) + 2;
    return jpeg.left(2) + QByteArray("\xFF\xE1", 2) + static_cast<char>(length >> 8) + static_cast<char>(length & 0xFF) +
           exif + jpeg.mid(2);
}

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(90);
    EXPECT_TRUE(writer.write(image));
    return bytes;
}

// An added JPEG is read by the engine's JPEG reader (which bounds the work of its scans) into the
// picture the image reader would give: the engine image and the thumbnail made from it hold the
// same bytes as those made from the image reader's picture, with the orientation stored in the file
// applied (all eight), for grey, CMYK (with and without the Adobe marker: the image reader takes the
// inks as inverted either way), progressive and arithmetic-coded files and a file cut short (the
// rest filled in), read from the file and from the same bytes pasted.
TEST(MediaItemPixels, AddedJpegsAreReadAsTheImageReaderReadsThem) {
    QTemporaryDir dir;
    const QImage colour = app_test::photo(40, 24);
    const QByteArray baseline = encoded(colour, "jpeg");
    const QImage grey = colour.convertToFormat(QImage::Format_Grayscale8);
    const auto fromCjpeg = [&colour](const char* options) {
        return QByteArray::fromStdString(
            velmora::test::cjpeg(options, colour.width(), colour.height(), 3, [&colour](int line, std::string& samples) {
                std::memcpy(samples.data(), colour.constScanLine(line), samples.size());
            }));
    };
    std::vector<std::pair<std::string, QByteArray>> rows;
    for (int orientation = 1; orientation <= 8; ++orientation)
        rows.emplace_back("orientation " + std::to_string(orientation), withOrientation(baseline, orientation));
    rows.emplace_back("grey", encoded(grey, "jpeg"));
    rows.emplace_back("grey, orientation 5", withOrientation(encoded(grey, "jpeg"), 5));
    rows.emplace_back("CMYK with an Adobe marker", QByteArray::fromStdString(velmora::test::cmykJpeg(40, 24, true)));
    rows.emplace_back("CMYK without one, orientation 8",
                      withOrientation(QByteArray::fromStdString(velmora::test::cmykJpeg(40, 24, false)), 8));
    rows.emplace_back("progressive", fromCjpeg("-progressive"));
    rows.emplace_back("arithmetic, progressive", fromCjpeg("-arithmetic -progressive"));
    rows.emplace_back("cut short", baseline.left(baseline.size() * 2 / 3));
    const auto sameBytes = [](const velmora::image::Image& a, const velmora::image::Image& b) {
        return a.width() == b.width() && a.height() == b.height() && a.stride() == b.stride() &&
               a.channelsNumber() == b.channelsNumber() &&
               std::memcmp(a.dataPtr(), b.dataPtr(), static_cast<size_t>(a.stride()) * static_cast<size_t>(a.height())) == 0;
    };
    for (const auto& [name, bytes] : rows) {
        SCOPED_TRACE(name);
        ASSERT_GT(bytes.size(), 100) << "cjpeg (libjpeg-turbo-progs) is needed";
        const QString path = app_test::writeBytes(dir.path(), QStringLiteral("added.jpg"), bytes);
        QImageReader reader(path);
        reader.setAutoTransform(true);
        const QImage expected = reader.read();
        ASSERT_FALSE(expected.isNull());
        for (const QImage& decoded : {MediaItem::decodeJpeg(path), MediaItem::decodeJpeg(QString(), bytes)}) {
            QImage thumbnail;
            velmora::image::Image engineImage;
            MediaItem::createImages(decoded, ViewModel::Jpeg, thumbnail, engineImage, boost::none);
            ASSERT_TRUE(engineImage.dataPtr());
            EXPECT_TRUE(sameBytes(engineImage, MediaItem::asSdkImage(expected, ViewModel::Jpeg, boost::none)))
                << engineImage.width() << " x " << engineImage.height() << " x " << engineImage.channelsNumber();
            EXPECT_EQ(thumbnail, MediaItem::thumbnailOf(expected));
        }
    }
    // The fixture's orientation is the image reader's too: it turns the picture.
    QImageReader turning(app_test::writeBytes(dir.path(), QStringLiteral("turned.jpg"), withOrientation(baseline, 6)));
    turning.setAutoTransform(true);
    EXPECT_EQ(turning.read().size(), QSize(24, 40));
}

// A HEIC picture comes back from its reader as the engine's HEIF decoder made it (with its alpha)
// and is brought into the layout of the output format like any other.
TEST_F(MediaItemTest, HeicInputIsAdaptedToTheOutputFormat) {
    ViewModel::PictureReaders readers;
    std::promise<ViewModel::PictureReaders::Result> ended;
    ViewModel::PictureReaders::Request request;
    request.path = input(QStringLiteral("alpha.heic"));
    request.heif = true;
    request.limits.memory = std::uint64_t{1} << 30;
    request.limits.processorTime = std::chrono::seconds(30);
    readers.start(request, [&ended](ViewModel::PictureReaders::Result result) { ended.set_value(std::move(result)); });
    const auto result = ended.get_future().get();
    ASSERT_EQ(result.outcome, ViewModel::PictureReaders::Outcome::Read) << result.detail.toStdString();
    EXPECT_EQ(result.picture.format(), QImage::Format_RGBA8888);
    for (const auto& [format, channels] : {std::pair{ViewModel::Jpeg, 3}, std::pair{ViewModel::Heic, 4}}) {
        QImage thumbnail;
        velmora::image::Image engineImage;
        MediaItem::createImages(result.picture, format, thumbnail, engineImage, boost::none);
        EXPECT_EQ(thumbnail.size(), QSize(40, 40));
        EXPECT_EQ(engineImage.width(), 160);
        EXPECT_EQ(engineImage.height(), 120);
        EXPECT_EQ(engineImage.channelsNumber(), channels);
    }
}

TEST_F(MediaItemTest, EngineSettingsFromToolbarAndPresets) {
    // An input of 1,000,000 bytes in no format, refused at once, so no job runs while the settings
    // are read.
    setToolbar(Same, Auto);
    QTemporaryDir dir;
    MediaItem item(app_test::writeBytes(dir.path(), QStringLiteral("notes.txt"), QByteArray(1000000, 'x')), settings_,
                   toolbar_, provider_);
    ASSERT_EQ(item.inputSize(), 1000000u);
    ASSERT_EQ(item.error(), MediaItem::InvalidFormatError);

    setToolbar(Same, FileSize);
    toolbar_->unitList()->setIndex(3);  // "%"
    toolbar_->setFileSizePercent(30);
    EXPECT_EQ(item.fillCompressionSettings(ViewModel::Webp).desiredWeight, 700000ul);
    toolbar_->unitList()->setIndex(1);  // "KB"
    toolbar_->setFileSize(1.5);
    auto bySize = item.fillCompressionSettings(ViewModel::Jpeg);
    EXPECT_EQ(bySize.desiredWeight, 1536ul);
    EXPECT_FALSE(bySize.quality);
    EXPECT_EQ(bySize.type, velmora::imagecompressor::Lossy);

    setToolbar(Same, Lossless);
    EXPECT_EQ(item.fillCompressionSettings(ViewModel::Png).type, velmora::imagecompressor::Lossless);

    setToolbar(Same, Auto);
    settings_->qualityPresetsListModel()->setIndex(ViewModel::Settings::Soft);  // lossless PNG, WebP, HEIC
    const auto jpeg = item.fillCompressionSettings(ViewModel::Jpeg);
    EXPECT_EQ(jpeg.quality, 75ul);
    EXPECT_EQ(jpeg.type, velmora::imagecompressor::Lossy);
    EXPECT_EQ(item.fillCompressionSettings(ViewModel::Webp).type, velmora::imagecompressor::Lossless);
    settings_->qualityPresetsListModel()->setIndex(ViewModel::Settings::Hard);
    EXPECT_EQ(item.fillCompressionSettings(ViewModel::Heic).quality, 50ul);
}

}  // namespace
