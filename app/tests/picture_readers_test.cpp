// The picture reader program the build made, run by the application's side of it: what each way a
// reader ends comes back as, the picture handed back as the image readers read it, the limits the
// kernel keeps, a reader killed at once when cancelled or shut down, a starter that goes replaced
// and its picture asked again once, the program opened first started whatever becomes of its file,
// records of another version or kind refused at once (through a stand-in reader program), and the
// hand-over taken only when it holds exactly the picture its header describes, within the reader's
// limit, also when a stranger wrote it, an indexed one with a whole colour table.
#include "fixtures.h"

#include "app/reader/PictureHandover.h"
#include "app/reader/ReaderRequests.h"
#include "app/viewmodel/MediaItem.h"
#include "app/viewmodel/PictureCost.h"
#include "app/viewmodel/PictureJob.h"
#include "app/viewmodel/PictureReaders.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImageReader>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <limits>
#include <memory>

extern char** environ;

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

QImage readHere(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    return reader.read();
}

// Whether `handedOver` is the picture `read` (as the image readers here read it) in what any use of it
// sees: its format, its colours as Qt converts it, whether it is grey or has alpha; an indexed one with
// the whole colour table of its format, beginning with the table it was read with.
testing::AssertionResult sameAsRead(const QImage& handedOver, const QImage& read) {
    if (handedOver.format() != read.format() || handedOver.size() != read.size())
        return testing::AssertionFailure() << "format " << handedOver.format() << " of " << handedOver.width() << " x "
                                           << handedOver.height() << ", read as format " << read.format();
    if (handedOver.isGrayscale() != read.isGrayscale() || handedOver.hasAlphaChannel() != read.hasAlphaChannel())
        return testing::AssertionFailure() << "grey " << handedOver.isGrayscale() << ", alpha " << handedOver.hasAlphaChannel();
    const int whole = read.format() == QImage::Format_Indexed8 ? 256 : read.depth() == 1 ? 2 : 0;
    if (handedOver.colorCount() != whole || handedOver.colorTable().mid(0, read.colorCount()) != read.colorTable())
        return testing::AssertionFailure() << "a colour table of " << handedOver.colorCount() << " colours, read with "
                                           << read.colorCount();
    const QImage::Format seen = read.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    if (handedOver.convertToFormat(seen) != read.convertToFormat(seen))
        return testing::AssertionFailure() << "the pixels differ from the image reader's";
    return testing::AssertionSuccess();
}

struct Case {
    const char* what;
    QByteArray bytes;
    bool asFile;
    std::uint64_t memory;
    int processorSeconds;
    int deadlineMilliseconds;
    Outcome outcome;
    const char* detail;         // a part of the detail, or nothing to check
    bool heif = false;          // read by the engine's HEIF decoder
    const char* name = nullptr; // the file's name, when it matters
};

QByteArray heicBytes(const QImage& image) {
    QTemporaryDir dir;
    QFile file(app_test::writeHeic(dir.path(), QStringLiteral("picture.heic"), image));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A HEIC of one colour of 4000 x 3000 the build made (support/plain_heic.cpp): a decoder holds its
// planes whatever they show, and the engine's encoder takes seconds of processor time for it.
QByteArray plainHeic() {
    QFile file(QStringLiteral(PLAIN_HEIC));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each way a reader ends, from a file or from data: a picture handed back as the image readers here
// read it (pixels, format, colours; an indexed one with a whole colour table), a damaged file (also
// one whose reader prints the words of the image reader's refusal, from the file or its name), a
// picture past the image reader's allocation limit, a drawing whose embedded picture is (the
// drawing reader draws on without it), a decoder's allocation the kernel refuses past
// the address-space limit, a drawing past its processor time, a named pipe at the file's path (not
// waited for: it cannot be read, at once), and a reader that neither ends nor takes processor time
// (stopped from outside) past the deadline by the clock.
TEST(PictureReaders, EachWayAReaderEnds) {
    QTemporaryDir dir;
    const std::uint64_t enough = std::uint64_t{1} << 30;
    QImage indexed = app_test::photo(120, 90).convertToFormat(QImage::Format_Indexed8);
    QImage flat(2000, 2000, QImage::Format_RGB32);
    flat.fill(QColor(40, 90, 160));
    const QByteArray embeddingDrawing = app_test::drawingEmbedding(300, 200, app_test::encoded(flat, "PNG"), "image/png");
    const Case cases[] = {
        {"a PNG file", app_test::encoded(app_test::photo(300, 200, true), "PNG"), true, enough, 30, 0, Outcome::Read, nullptr},
        {"a PNG as data", app_test::encoded(app_test::photo(300, 200, true), "PNG"), false, enough, 30, 0, Outcome::Read, nullptr},
        {"a palette PNG", app_test::encoded(indexed, "PNG"), true, enough, 30, 0, Outcome::Read, nullptr},
        {"a BMP whose palette is short of its pixels", app_test::shortPaletteBmp(64, 64, 2, 200), true, enough, 30, 0,
         Outcome::Read, nullptr},
        {"a 16-bit grey PNG", app_test::encoded(app_test::photo(64, 48).convertToFormat(QImage::Format_Grayscale16), "PNG"), true,
         enough, 30, 0, Outcome::Read, nullptr},
        {"a drawing", app_test::svgCircles(300, 200, 20), true, enough, 30, 0, Outcome::Read, nullptr},
        {"damaged", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(200, 'x'), true, enough, 30, 0, Outcome::Unreadable,
         nullptr},
        {"an XPM whose colour reads \"allocation limit\"", app_test::xpmNamingTheLimit(), true, enough, 30, 0,
         Outcome::Unreadable, nullptr},
        {"the XPM as data", app_test::xpmNamingTheLimit(), false, enough, 30, 0, Outcome::Unreadable, nullptr},
        {"a damaged drawing that refers to \"#allocation limit\"", app_test::drawingNamingTheLimit(), true, enough, 30, 0,
         Outcome::Unreadable, nullptr},
        {"a damaged drawing whose name holds \"allocation limit\"", app_test::damagedDrawing(), true, enough, 30, 0,
         Outcome::Unreadable, nullptr, false, "past the allocation limit.svg"},
        {"past the image reader's limit", app_test::gifScreen(16000, 16000), true, std::uint64_t{400} << 20, 30, 0,
         Outcome::OutOfMemory, "allocation limit"},
        // Its 16 MB picture, where the image reader's limit is 4 MiB: drawn without it, the drawing
        // is not handed back.
        {"a drawing embedding a picture", embeddingDrawing, true, enough, 30, 0, Outcome::Read, nullptr},
        {"a drawing embedding a picture past the image reader's limit", embeddingDrawing, true, std::uint64_t{8} << 20,
         30, 0, Outcome::OutOfMemory, "drawn without"},
        {"the drawing as data", embeddingDrawing, false, std::uint64_t{8} << 20, 30, 0, Outcome::OutOfMemory,
         "drawn without"},
        // A decoder the image reader's limit does not see, given a megabyte for 12 megapixels.
        {"past the address space", plainHeic(), false, std::uint64_t{1} << 20, 30, 0,
         Outcome::OutOfMemory, "kernel", true},
        {"past the processor time", app_test::svgCircles(3000, 3000, 3000), true, enough, 1, 0,
         Outcome::OutOfProcessorTime, nullptr},
    };
    PictureReaders readers;
    int index = 0;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        PictureReaders::Request request;
        if (row.asFile)
            request.path = app_test::writeBytes(dir.path(), row.name ? QString::fromLatin1(row.name) : QStringLiteral("picture%1").arg(index++),
                                                row.bytes);
        else
            request.data = row.bytes;
        request.heif = row.heif;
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
        ASSERT_FALSE(result.picture.isNull());
        EXPECT_TRUE(sameAsRead(result.picture, readHere(row.bytes)));
    }

    // A named pipe is opened without waiting, and not read: a writer may never come.
    const QString fifo = QDir(dir.path()).filePath(QStringLiteral("fifo.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    PictureReaders::Request pipe;
    pipe.path = fifo;
    pipe.limits.memory = enough;
    pipe.limits.processorTime = std::chrono::seconds(30);
    pipe.limits.deadline = std::chrono::minutes(2);
    EXPECT_EQ(readWith(readers, pipe).outcome, Outcome::Unreadable);

    // A reader that waits for good (stopped here: it takes no processor time) is killed at its
    // deadline by the clock.
    PictureReaders::Request waiting;
    waiting.path = app_test::writeBytes(dir.path(), QStringLiteral("circles.svg"), app_test::svgCircles(3000, 3000, 3000));
    waiting.limits.memory = enough;
    waiting.limits.processorTime = std::chrono::seconds(600);
    waiting.limits.deadline = std::chrono::milliseconds(1500);
    auto ended = std::make_shared<std::promise<PictureReaders::Result>>();
    auto result = ended->get_future();
    QElapsedTimer clock;
    clock.start();
    readers.start(waiting, [ended](PictureReaders::Result read) { ended->set_value(std::move(read)); });
    QStringList pids;
    ASSERT_TRUE(app_test::waitFor([&] { return (pids = app_test::readerProcessIds()).size() == 1; }, 60000));
    ::kill(pid_t(pids.front().toLongLong()), SIGSTOP);
    ASSERT_EQ(result.wait_for(std::chrono::minutes(2)), std::future_status::ready);
    EXPECT_EQ(result.get().outcome, Outcome::NoAnswer);
    EXPECT_GE(clock.elapsed(), 1500);
    EXPECT_EQ(app_test::readerProcesses(), 0);
}

// A drawing of 120 x 120: a blue ground and, at 40, 40, an image element of the size attributes
// `size` with the attributes `reference` that name its picture.
QByteArray drawingSized(const QByteArray& size, const QByteArray& reference) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"120\" "
           "height=\"120\"><rect width=\"120\" height=\"120\" fill=\"#0000ff\"/><image x=\"40\" y=\"40\" " +
           size + " preserveAspectRatio=\"none\" " + reference + "/></svg>\n";
}

// The drawing whose image element covers its middle 40 x 40.
QByteArray drawingReferring(const QByteArray& reference) { return drawingSized("width=\"40\" height=\"40\"", reference); }

// A drawing of 120 x 120: a blue ground, then `content`, which may draw over its middle 40 x 40.
QByteArray drawingOf(const QByteArray& content) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"120\" "
           "height=\"120\"><rect width=\"120\" height=\"120\" fill=\"#0000ff\"/>" +
           content + "</svg>\n";
}

// A design tool's export of a picture placed over the middle: a shape filled with a pattern whose
// content <use>s the picture, an image element among the definitions; the fill given by the shape
// or by a style sheet's class.
QByteArray patternExport(const QByteArray& reference, bool styleSheet = false) {
    return drawingOf((styleSheet ? "<style>.placed{fill:url(#pattern0)}</style>" : "") +
                     QByteArray("<defs><pattern id=\"pattern0\" patternContentUnits=\"objectBoundingBox\" width=\"1\" "
                                "height=\"1\"><use xlink:href=\"#image0\" transform=\"scale(0.025)\"/></pattern>"
                                "<image id=\"image0\" width=\"40\" height=\"40\" ") +
                     reference + "/></defs><rect x=\"40\" y=\"40\" width=\"40\" height=\"40\" " +
                     (styleSheet ? "class=\"placed\"" : "fill=\"url(#pattern0)\"") + "/>");
}

// A drawing of `depth` groups, each inside the one before and drawn by a <use> of its own, the
// innermost holding an image of `reference` over the middle.
QByteArray nestedUsedGroups(int depth, const QByteArray& reference) {
    QByteArray groups = "<defs>";
    for (int i = 0; i < depth; ++i) groups += "<g id=\"g" + QByteArray::number(i) + "\">";
    groups += "<image x=\"40\" y=\"40\" width=\"40\" height=\"40\" " + reference + "/>";
    for (int i = 0; i < depth; ++i) groups += "</g>";
    groups += "</defs>";
    for (int i = 0; i < depth; ++i) groups += "<use xlink:href=\"#g" + QByteArray::number(i) + "\"/>";
    return drawingOf(groups);
}

// `data` compressed as two gzip members, cut in its middle, as gzip writes data given in two runs.
QByteArray twoMembers(const QByteArray& data) {
    return app_test::gzipped(data.left(data.size() / 2)) + app_test::gzipped(data.mid(data.size() / 2));
}

// A drawing draws the pictures of its own folder and below, and no other: a picture in another
// folder (named by its absolute path, by "../", by a link that leads out of the folder, or by a
// path relative to the reader's working folder, which is the user's home here, as a pasted
// drawing's relative reference is read) is refused as the reader opens it, and is left out as the
// pictures the drawing reader does not read are: a missing or damaged file, a named pipe or a
// folder (only regular files are read: a pipe would hold the reader for good), a plain "href" (SVG
// 2, which the drawing reader does not read), an image element with no width or height or with
// automatic ones (SVG 2), a data address that is not base64, and a drawing that is being drawn
// already (a drawing that references itself, or one that references it back), which would be
// drawn within itself without end. The drawing reader draws no picture held by a pattern (a design
// tool's export of a placed photo, embedded or beside it, at the end of a chain of 100,000 patterns,
// or drawn in its place too), a symbol or a marker, no filter's picture, no part of another file,
// and none a <use> draws of an <a> or into a nested <svg>: each is left out, with why (what an <a>
// or a nested <svg> holds is drawn in its place, and through a <use> of a group). A compressed
// drawing is read as its plain one is, also when referenced by another (its references made paths
// in its own folder) and when stored as two gzip members. The drawing is still handed back at once,
// with how many pictures were left out for each reason, and each named by its element and
// reference, with why; a drawing's pictures left out by a drawing it references are counted too,
// once for each drawing however many times it is drawn (seven drawings each drawing the next four
// times). Groups nested 2,000 and 6,000 deep, each drawn by a <use>, are drawn or refused as the
// drawing reader's own load does, within a deadline. An image element whose width is 0 draws
// nothing anywhere, and one hidden by a style sheet draws nothing: neither is said to be left out,
// nor an image drawn twice through <use>. Pasted, a drawing has no folder and draws only what it
// embeds. The same holds under logging rules that switch the drawing reader's warnings off. Each
// output is checked by its pixels: where the picture goes, the picture (green, from the drawing's
// folder) or the blue ground, and never the private picture (red) of the folder beside it.
TEST(PictureReaders, ADrawingDrawsOnlyThePicturesOfItsFolder) {
    QTemporaryDir dir;
    const QDir home(QDir(dir.path()).filePath(QStringLiteral("home")));
    const QString pictures = home.filePath(QStringLiteral("Pictures"));
    const QString downloads = home.filePath(QStringLiteral("Downloads"));
    ASSERT_TRUE(QDir().mkpath(pictures) && QDir().mkpath(downloads + QStringLiteral("/below")) &&
                QDir().mkpath(downloads + QStringLiteral("/folder.png")));
    const QByteArray green = app_test::encoded(app_test::oneColour(Qt::green), "PNG");
    const QByteArray red = app_test::encoded(app_test::oneColour(Qt::red), "PNG");
    const QString privatePicture = app_test::writeBytes(pictures, QStringLiteral("private.png"), red);
    app_test::writeBytes(pictures, QStringLiteral("beside.png"), red);
    app_test::writeBytes(downloads, QStringLiteral("beside.png"), green);
    app_test::writeBytes(downloads + QStringLiteral("/below"), QStringLiteral("below.png"), green);
    app_test::writeBytes(downloads, QStringLiteral("damaged.png"), QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(100, 'x'));
    ASSERT_TRUE(QFile::link(QStringLiteral("../Pictures/private.png"), downloads + QStringLiteral("/link.png")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(QDir(downloads).filePath(QStringLiteral("pipe.png"))).constData(), 0600), 0);
    // Drawings referenced by others, each with a picture beside it: in the folder below, plain, compressed
    // and compressed as two members, and one whose picture is damaged; an element of another file.
    const QByteArray belowPicture = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                                    "width=\"40\" height=\"40\"><image width=\"40\" height=\"40\" xlink:href=\"below.png\"/></svg>\n";
    app_test::writeBytes(downloads + QStringLiteral("/below"), QStringLiteral("picture.svg"), belowPicture);
    app_test::writeBytes(downloads + QStringLiteral("/below"), QStringLiteral("picture.svgz"), app_test::gzipped(belowPicture));
    app_test::writeBytes(downloads + QStringLiteral("/below"), QStringLiteral("two members.svgz"), twoMembers(belowPicture));
    app_test::writeBytes(downloads, QStringLiteral("damaged inside.svg"), drawingReferring("xlink:href=\"damaged.png\""));
    app_test::writeBytes(downloads, QStringLiteral("other.svg"), drawingOf("<image id=\"picture\" x=\"40\" y=\"40\" width=\"40\" "
                                                                          "height=\"40\" xlink:href=\"beside.png\"/>"));
    // A drawing in another folder that refers to "beside.png", reached through a link beside the
    // pictures of Downloads: its folder is where it was found.
    app_test::writeBytes(pictures, QStringLiteral("elsewhere.svg"), drawingReferring("xlink:href=\"beside.png\""));
    ASSERT_TRUE(QFile::link(QStringLiteral("../Pictures/elsewhere.svg"), downloads + QStringLiteral("/alias.svg")));

    const QByteArray outside = "outside the drawing's folder";
    const QByteArray notAFile = "not a file";
    const QByteArray notDrawn = "in a form the program does not draw";
    const QByteArray noSize = "no width and height greater than 0";
    const QByteArray withinItself = "drawn within itself";
    const QByteArray absolute = "xlink:href=\"" + QFile::encodeName(privatePicture) + '"';
    // A chain of patterns, each drawing what the next holds, the last a picture.
    QByteArray patternChain = "<defs>";
    const int patternLinks = 100000;
    for (int i = 0; i + 1 < patternLinks; ++i)
        patternChain += "<pattern id=\"p" + QByteArray::number(i) + "\" xlink:href=\"#p" + QByteArray::number(i + 1) + "\"/>";
    patternChain += "<pattern id=\"p" + QByteArray::number(patternLinks - 1) +
                    "\" patternContentUnits=\"objectBoundingBox\" width=\"1\" height=\"1\"><image width=\"1\" height=\"1\" "
                    "preserveAspectRatio=\"none\" xlink:href=\"beside.png\"/></pattern></defs>"
                    "<rect x=\"40\" y=\"40\" width=\"40\" height=\"40\" fill=\"url(#p0)\"/>";
    // Seven drawings, each drawing the next four times over its whole (the drawing reader reads the
    // last 4096 times), the last a picture and a missing one.
    const auto chained = [](int link) { return "xlink:href=\"chain " + QByteArray::number(link) + ".svg\""; };
    QByteArray chainOfDrawings;
    for (int i = 0; i < 4; ++i) chainOfDrawings += "<image x=\"40\" y=\"40\" width=\"40\" height=\"40\" " + chained(2) + "/>";
    for (int link = 2; link <= 7; ++link) {
        QByteArray images;
        if (link < 7)
            for (int i = 0; i < 4; ++i) images += "<image width=\"40\" height=\"40\" " + chained(link + 1) + "/>";
        else
            images = "<image width=\"40\" height=\"40\" xlink:href=\"beside.png\"/><image width=\"40\" height=\"40\" "
                     "xlink:href=\"missing in a chain.png\"/>";
        app_test::writeBytes(downloads, QStringLiteral("chain %1.svg").arg(link),
                             "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"40\" "
                             "height=\"40\">" + images + "</svg>\n");
    }
    // The drawing reader refuses a document nested deeper than it reads; one it reads is drawn.
    const auto asQtLoads = [](const QByteArray& document) { return QSvgRenderer(document).isValid() ? Outcome::Read : Outcome::Unreadable; };
    const QByteArray nested2000 = nestedUsedGroups(2000, "xlink:href=\"beside.png\"");
    const QByteArray nested6000 = nestedUsedGroups(6000, "xlink:href=\"beside.png\"");
    QByteArray twentyMissing = "xlink:href=\"missing 0.png\"";
    for (int i = 1; i < 20; ++i) twentyMissing += "/><image width=\"40\" height=\"40\" xlink:href=\"missing " + QByteArray::number(i) + ".png\"";
    using LeftOut = PictureReaders::PicturesLeftOut;
    struct Row {
        const char* what;
        const char* name;     // the drawing's file in Downloads; none for a pasted drawing
        QByteArray document;  // written there, or pasted
        bool drawn;           // its picture is in the output
        LeftOut leftOut;      // how many pictures are said to be left out, by reason
        QByteArrayList named; // parts of what is said of the pictures left out
        Outcome outcome = Outcome::Read;
        // Within which its reader ends by the clock, where that is the point: room for a busy
        // machine, a fraction of what a walk of the document's references in more than linear time
        // took at rest.
        std::chrono::milliseconds deadline{0};
    };
    const Row rows[] = {
        {"a picture beside the drawing", "beside.svg", drawingReferring("xlink:href=\"beside.png\""), true, {}, {}},
        {"a picture below the drawing's folder", "below.svg", drawingReferring("xlink:href=\"below/below.png\""), true, {}, {}},
        {"an embedded picture", "embedded.svg", drawingReferring("xlink:href=\"data:image/png;base64," + green.toBase64() + '"'),
         true, {}, {}},
        // Its picture is read by an image reader the starter has not loaded yet.
        {"an embedded WebP", "webp.svg",
         drawingReferring("xlink:href=\"data:image/webp;base64," + app_test::encoded(app_test::oneColour(Qt::green), "WEBP").toBase64() + '"'),
         true, {}, {}},
        {"a drawing that is a link to another folder", "alias.svg", {}, true, {}, {}},
        {"a compressed drawing with a picture beside it", "compressed.svgz",
         app_test::gzipped(drawingReferring("xlink:href=\"beside.png\"")), true, {}, {}},
        {"a compressed drawing with a picture below its folder", "below.svgz",
         app_test::gzipped(drawingReferring("xlink:href=\"below/below.png\"")), true, {}, {}},
        {"a compressed drawing of two gzip members", "two members.svgz", twoMembers(drawingReferring("xlink:href=\"beside.png\"")),
         true, {}, {}},
        {"two gzip members, the second beginning with a read's last byte", "members at a read's end.svgz",
         app_test::gzipMembersSplitBefore(
             drawingReferring("xlink:href=\"beside.png\"").replace("</svg>", "<!--" + QByteArray(70000, 'x') + "--></svg>"), 1 << 16),
         true, {}, {}},
        {"a referenced drawing with a picture beside it", "referenced.svg", drawingReferring("xlink:href=\"below/picture.svg\""),
         true, {}, {}},
        {"a referenced compressed drawing with a picture beside it", "referenced compressed.svg",
         drawingReferring("xlink:href=\"below/picture.svgz\""), true, {}, {}},
        {"a referenced drawing of two gzip members", "referenced two members.svg",
         drawingReferring("xlink:href=\"below/two members.svgz\""), true, {}, {}},
        {"a picture drawn twice through <use>", "used twice.svg",
         drawingOf("<defs><image id=\"picture\" width=\"40\" height=\"40\" xlink:href=\"beside.png\"/></defs>"
                   "<use x=\"40\" y=\"40\" xlink:href=\"#picture\"/><use xlink:href=\"#picture\"/>"),
         true, {}, {}},
        // Data of a length that is read again from the document where it is wanted whole.
        {"a damaged picture embedded at length", "long damaged.svg",
         drawingReferring("xlink:href=\"data:image/png;base64," + (QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(20000, 'x')).toBase64() + '"'),
         false, {0, 0, 1}, {"<image> \"data:image/png;base64,iVBORw0KGgp4eHh4", notDrawn, "damaged"}},
        {"a large embedded picture hidden by a style sheet", "long hidden.svg",
         drawingOf("<style>.hidden{display:none}</style><image class=\"hidden\" x=\"40\" y=\"40\" width=\"40\" "
                   "height=\"40\" xlink:href=\"data:image/png;base64," + app_test::encoded(app_test::photo(300, 300), "PNG").toBase64() + "\"/>"),
         false, {}, {}},
        {"an image hidden by a style sheet", "hidden.svg",
         drawingOf("<style>.hidden{display:none}</style><image class=\"hidden\" x=\"40\" y=\"40\" width=\"40\" "
                   "height=\"40\" xlink:href=\"beside.png\"/>"),
         false, {}, {}},
        {"a pattern export with its picture beside it", "pattern.svg", patternExport("xlink:href=\"beside.png\""), false,
         {0, 0, 1}, {"<image> \"beside.png\"", notDrawn, "held by a pattern"}},
        {"a pattern export embedding its picture", "pattern embedded.svg",
         patternExport("xlink:href=\"data:image/png;base64," + green.toBase64() + '"'), false, {0, 0, 1},
         {"<image> \"data:image/png;base64,", notDrawn, "held by a pattern"}},
        {"a pattern export filled by a style sheet", "pattern class.svg", patternExport("xlink:href=\"beside.png\"", true),
         false, {0, 0, 1}, {"<image> \"beside.png\"", notDrawn, "held by a pattern"}},
        {"a symbol's picture", "symbol.svg",
         drawingOf("<symbol id=\"placed\"><image width=\"40\" height=\"40\" xlink:href=\"beside.png\"/></symbol>"
                   "<use x=\"40\" y=\"40\" xlink:href=\"#placed\"/>"),
         false, {0, 0, 1}, {"<image> \"beside.png\"", notDrawn, "held by a symbol"}},
        {"a picture drawn in its place and through a pattern", "in place and pattern.svg",
         drawingOf("<defs><pattern id=\"pattern0\" patternContentUnits=\"objectBoundingBox\" width=\"1\" height=\"1\">"
                   "<use xlink:href=\"#image0\" transform=\"scale(0.025)\"/></pattern></defs><image id=\"image0\" x=\"40\" "
                   "y=\"40\" width=\"40\" height=\"40\" xlink:href=\"beside.png\"/><rect width=\"40\" height=\"40\" "
                   "fill=\"url(#pattern0)\"/>"),
         true, {0, 0, 1}, {"<image> \"beside.png\"", notDrawn, "held by a pattern"}},
        {"a chain of 100,000 patterns", "pattern chain.svg", drawingOf(patternChain), false, {0, 0, 1},
         {"<image> \"beside.png\"", notDrawn, "held by a pattern"}, Outcome::Read, std::chrono::seconds(10)},
        {"a <use> of a nested <svg> among the definitions", "nested svg.svg",
         drawingOf("<defs><svg id=\"placed\"><image x=\"40\" y=\"40\" width=\"40\" height=\"40\" xlink:href=\"beside.png\"/>"
                   "</svg></defs><use xlink:href=\"#placed\"/>"),
         false, {0, 0, 1}, {"<image> \"beside.png\"", notDrawn, "a <use> into or out of a nested <svg>"}},
        {"a <use> of an element of a nested <svg>", "in nested svg.svg",
         drawingOf("<defs><svg><image id=\"placed\" x=\"40\" y=\"40\" width=\"40\" height=\"40\" xlink:href=\"beside.png\"/>"
                   "</svg></defs><use xlink:href=\"#placed\"/>"),
         false, {0, 0, 1}, {"<image> \"beside.png\"", notDrawn, "a <use> into or out of a nested <svg>"}},
        {"a <use> of an <a> among the definitions", "anchor.svg",
         drawingOf("<defs><a id=\"placed\"><image x=\"40\" y=\"40\" width=\"40\" height=\"40\" xlink:href=\"beside.png\"/>"
                   "</a></defs><use xlink:href=\"#placed\"/>"),
         false, {0, 0, 1}, {"<image> \"beside.png\"", notDrawn, "a <use> of an <a> element"}},
        // What an <a> or a nested <svg> holds is drawn in its place, and through a <use> of a group.
        {"a <use> of a group holding an <a>", "anchor in group.svg",
         drawingOf("<defs><g id=\"placed\"><a><image x=\"40\" y=\"40\" width=\"40\" height=\"40\" xlink:href=\"beside.png\"/>"
                   "</a></g></defs><use xlink:href=\"#placed\"/>"),
         true, {}, {}},
        {"a nested <svg> in its place", "nested svg in place.svg",
         drawingOf("<svg width=\"120\" height=\"120\"><image x=\"40\" y=\"40\" width=\"40\" height=\"40\" "
                   "xlink:href=\"beside.png\"/></svg>"),
         true, {}, {}},
        {"2,000 nested groups, each drawn by a <use>", "nested groups.svg", nested2000, true, {}, {}, asQtLoads(nested2000),
         std::chrono::seconds(10)},
        {"6,000 nested groups, each drawn by a <use>", "deeper nested groups.svg", nested6000, true, {}, {}, asQtLoads(nested6000),
         std::chrono::seconds(10)},
        // Each drawing is counted once: the missing picture of the last is left out 4096 times.
        {"seven drawings, each drawing the next four times", "chain 1.svg", drawingOf(chainOfDrawings), true, {0, 1, 0},
         {"<image> \"missing in a chain.png\" in \"chain 7.svg\" in \"chain 6.svg\"", notAFile}, Outcome::Read,
         std::chrono::seconds(50)},
        {"a marker's picture", "marker.svg",
         drawingOf("<defs><marker id=\"placed\" markerWidth=\"40\" markerHeight=\"40\" markerUnits=\"userSpaceOnUse\">"
                   "<image width=\"40\" height=\"40\" xlink:href=\"beside.png\"/></marker></defs>"
                   "<path d=\"M40 40 L80 80\" fill=\"none\" marker-start=\"url(#placed)\"/>"),
         false, {0, 0, 1}, {"<image> \"beside.png\"", notDrawn, "held by a marker"}},
        {"a filter's picture", "filter.svg",
         drawingOf("<defs><filter id=\"placed\" x=\"0\" y=\"0\" width=\"1\" height=\"1\"><feImage xlink:href=\"beside.png\"/>"
                   "</filter></defs><rect x=\"40\" y=\"40\" width=\"40\" height=\"40\" fill=\"#0000ff\" filter=\"url(#placed)\"/>"),
         false, {0, 0, 1}, {"<feImage> \"beside.png\"", notDrawn, "a filter's picture"}},
        {"an element of another file", "use.svg", drawingOf("<use x=\"0\" y=\"0\" xlink:href=\"other.svg#picture\"/>"), false,
         {0, 0, 1}, {"<use> \"other.svg#picture\"", notDrawn, "a part of another file"}},
        {"a referenced drawing whose picture is damaged", "nested damaged.svg",
         drawingReferring("xlink:href=\"damaged inside.svg\""), false, {0, 0, 1},
         {"<image> \"damaged.png\" in \"damaged inside.svg\"", notDrawn, "damaged"}},
        {"a plain href", "plain href.svg", drawingReferring("href=\"beside.png\""), false, {0, 0, 1},
         {"<image> \"beside.png\"", notDrawn, "no xlink:href"}},
        {"an image with no width and height", "no size.svg", drawingSized("", "xlink:href=\"beside.png\""), false,
         {0, 0, 1}, {"beside.png", notDrawn, noSize}},
        {"an image with a width only", "width only.svg", drawingSized("width=\"40\"", "xlink:href=\"beside.png\""), false,
         {0, 0, 1}, {"beside.png", notDrawn, noSize}},
        {"an image with automatic sizes", "auto.svg",
         drawingSized("width=\"auto\" height=\"auto\"", "xlink:href=\"beside.png\""), false, {0, 0, 1},
         {"beside.png", notDrawn, noSize}},
        {"an image of width 0", "width 0.svg", drawingSized("width=\"0\" height=\"40\"", "xlink:href=\"beside.png\""),
         false, {}, {}},
        {"a data address that is not base64", "data.svg", drawingReferring("xlink:href=\"data:image/png,%89PNG%0D%0A\""),
         false, {0, 0, 1}, {"data:image/png,%89PNG", notDrawn}},
        {"a ../ reference in a compressed drawing", "parent.svgz",
         app_test::gzipped(drawingReferring("xlink:href=\"../Pictures/private.png\"")), false, {1, 0, 0},
         {"../Pictures/private.png", outside}},
        {"a missing file", "missing.svg", drawingReferring("xlink:href=\"missing.png\""), false, {0, 1, 0},
         {"missing.png", notAFile, "not there"}},
        {"a named pipe", "pipe.svg", drawingReferring("xlink:href=\"pipe.png\""), false, {0, 1, 0},
         {"pipe.png", notAFile, "a named pipe"}},
        {"a folder", "folder.svg", drawingReferring("xlink:href=\"folder.png\""), false, {0, 1, 0},
         {"folder.png", notAFile, "a folder"}},
        // Sixteen are named, all are counted.
        {"twenty missing files", "twenty.svg", drawingReferring(twentyMissing), false, {0, 20, 0},
         {"missing 0.png", "missing 15.png", "and 4 more"}},
        {"a damaged file", "damaged.svg", drawingReferring("xlink:href=\"damaged.png\""), false, {0, 0, 1},
         {"damaged.png", notDrawn}},
        {"a drawing that references itself", "itself.svg", drawingReferring("xlink:href=\"itself.svg\""), false, {0, 0, 1},
         {"itself.svg", notDrawn, withinItself}},
        // Drawn within the other, which is blue where it goes.
        {"two drawings that reference each other", "ping.svg", drawingReferring("xlink:href=\"pong.svg\""), false,
         {0, 0, 1}, {"ping.svg", notDrawn, withinItself}},
        {"a compressed drawing that references itself", "itself.svgz",
         app_test::gzipped(drawingReferring("xlink:href=\"itself.svgz\"")), false, {0, 0, 1},
         {"itself.svgz", notDrawn, withinItself}},
        {"an absolute path", "absolute.svg", drawingReferring(absolute), false, {1, 0, 0}, {"Pictures/private.png", outside}},
        {"a ../ reference to a picture that exists", "parent.svg", drawingReferring("xlink:href=\"../Pictures/private.png\""),
         false, {1, 0, 0}, {"../Pictures/private.png", outside}},
        {"a link that leads out", "link.svg", drawingReferring("xlink:href=\"link.png\""), false, {1, 0, 0},
         {"link.png", outside}},
        {"a file address", "address.svg", drawingReferring("xlink:href=\"file://" + QFile::encodeName(privatePicture) + '"'),
         false, {0, 0, 1}, {"file://", notDrawn}},
        {"pasted, an embedded picture", nullptr, drawingReferring("xlink:href=\"data:image/png;base64," + green.toBase64() + '"'),
         true, {}, {}},
        {"pasted, an absolute path", nullptr, drawingReferring(absolute), false, {1, 0, 0},
         {"Pictures/private.png", "a pasted drawing has no folder"}},
        {"pasted, a relative reference", nullptr, drawingReferring("xlink:href=\"Pictures/private.png\""), false, {1, 0, 0},
         {"Pictures/private.png", "a pasted drawing has no folder"}},
        {"pasted, an image with no size", nullptr, drawingSized("", "xlink:href=\"data:image/png;base64," + green.toBase64() + '"'),
         false, {0, 0, 1}, {noSize}},
        {"pasted as two gzip members, an embedded picture", nullptr,
         twoMembers(drawingReferring("xlink:href=\"data:image/png;base64," + green.toBase64() + '"')), true, {}, {}},
        {"pasted compressed, an image of height 0", nullptr,
         app_test::gzipped(drawingSized("width=\"40\" height=\"0px\"", "xlink:href=\"data:image/png;base64," + green.toBase64() + '"')),
         false, {}, {}},
    };
    for (const Row& row : rows)
        if (row.name && !row.document.isEmpty()) app_test::writeBytes(downloads, QLatin1String(row.name), row.document);
    app_test::writeBytes(downloads, QStringLiteral("pong.svg"), drawingReferring("xlink:href=\"ping.svg\""));

    // The readers' starter is started in the user's home, as the application is from a desktop.
    const QString working = QDir::currentPath();
    struct Restore {
        QString working;
        ~Restore() {
            QDir::setCurrent(working);
            qunsetenv("QT_LOGGING_RULES");
        }
    } restore{working};
    ASSERT_TRUE(QDir::setCurrent(home.path()));
    ASSERT_TRUE(qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"));
    for (const char* rules : {"", "qt.svg.warning=false"}) {
        SCOPED_TRACE(rules);
        if (*rules) qputenv("QT_LOGGING_RULES", rules);
        PictureReaders readers;
        for (const Row& row : rows) {
            SCOPED_TRACE(row.what);
            PictureReaders::Request request;
            if (row.name)
                request.path = QDir(downloads).filePath(QLatin1String(row.name));
            else
                request.data = row.document;
            request.givesWay = true;
            request.limits.memory = std::uint64_t{1} << 30;
            request.limits.processorTime = std::chrono::seconds(30);
            if (row.deadline.count() > 0) request.limits.deadline = row.deadline;
            const PictureReaders::Result result = readWith(readers, request);
            EXPECT_EQ(result.outcome, row.outcome) << PictureReaders::describe(result.outcome).toStdString() << ": "
                                                   << result.detail.toStdString();
            if (result.outcome != row.outcome || row.outcome != Outcome::Read) continue;
            ASSERT_EQ(result.picture.size(), QSize(120, 120));
            EXPECT_EQ(app_test::middlePixelsOf(result.picture, qRgb(255, 0, 0)), 0) << "a picture from outside the folder was drawn";
            EXPECT_EQ(app_test::middlePixelsOf(result.picture, row.drawn ? qRgb(0, 255, 0) : qRgb(0, 0, 255)), 40 * 40);
            EXPECT_EQ(result.leftOut.outsideFolder, row.leftOut.outsideFolder) << result.picturesLeftOut.toStdString();
            EXPECT_EQ(result.leftOut.notAFile, row.leftOut.notAFile) << result.picturesLeftOut.toStdString();
            EXPECT_EQ(result.leftOut.notDrawn, row.leftOut.notDrawn) << result.picturesLeftOut.toStdString();
            EXPECT_EQ(result.picturesLeftOut.isEmpty(), row.leftOut.total() == 0) << result.picturesLeftOut.toStdString();
            for (const QByteArray& part : row.named)
                EXPECT_TRUE(result.picturesLeftOut.contains(QString::fromUtf8(part))) << result.picturesLeftOut.toStdString();
        }
    }
}

// A reader that meets the image reader's allocation limit says so whatever logging rules it was
// started with. The limit is told by a warning of Qt's, and rules from outside (QT_LOGGING_RULES,
// QT_LOGGING_CONF, a user's qtlogging.ini; the starter inherits the application's environment)
// switch warnings off before any handler: the picture then ended as one that cannot be read, and by
// the rule of reading again was never read alone. What the image reader reports before reading does
// not tell it either: a GIF screen of 16000 x 16000 around a frame of one pixel is reported as 1 x 1,
// an icon hiding a PNG of 16000 x 16000 as its entry's 16 x 16. Each read under 400 MiB, which is
// the image reader's limit whatever one the environment gives it (QT_IMAGEIO_MAXALLOC, which Qt
// takes before any the program sets): a photo that fits is read.
TEST(PictureReaders, TheAllocationLimitIsToldWhateverTheEnvironment) {
    QTemporaryDir dir;
    const QString conf = app_test::writeBytes(dir.path(), QStringLiteral("logging.ini"), "[Rules]\n*.warning=false\n");
    const QString userRules = QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath(QStringLiteral("QtProject/qtlogging.ini"));
    ASSERT_FALSE(QFile::exists(userRules));
    struct Setting {
        const char* what;
        const char* variable;  // set to `value` in the environment the starter inherits
        QByteArray value;
        bool userFile;         // the user's qtlogging.ini switches warnings off
    };
    const Setting settings[] = {
        {"no rules", nullptr, {}, false},
        {"QT_LOGGING_RULES", "QT_LOGGING_RULES", "*.warning=false", false},
        {"QT_LOGGING_RULES of the image reader", "QT_LOGGING_RULES", "qt.gui.imageio.warning=false", false},
        {"QT_LOGGING_CONF", "QT_LOGGING_CONF", QFile::encodeName(conf), false},
        {"the user's qtlogging.ini", nullptr, {}, true},
        {"an allocation limit of a megabyte from the environment", "QT_IMAGEIO_MAXALLOC", "1", false},
        {"an allocation limit of 100 GB from the environment", "QT_IMAGEIO_MAXALLOC", "100000", false},
    };
    const struct {
        const char* what;
        QByteArray bytes;
    } pictures[] = {
        {"a GIF screen of 16000 x 16000", app_test::gifScreen(16000, 16000)},
        {"an icon hiding a PNG of 16000 x 16000", app_test::iconHolding(app_test::pngDeclaring(16000, 16000))},
        {"a WebP of 16000 x 16000", app_test::losslessWebp(16000, 16000)},
    };
    const QByteArray photoBytes = app_test::encoded(app_test::photo(1500, 1000), "PNG");
    for (const Setting& setting : settings) {
        SCOPED_TRACE(setting.what);
        // Left as found, whatever the rows do.
        struct Restore {
            const char* variable;
            QString userRules;
            ~Restore() {
                if (variable) qunsetenv(variable);
                QFile::remove(userRules);
            }
        } restore{setting.variable, userRules};
        ASSERT_TRUE(qEnvironmentVariableIsEmpty("QT_LOGGING_RULES") && qEnvironmentVariableIsEmpty("QT_LOGGING_CONF") &&
                    qEnvironmentVariableIsEmpty("QT_IMAGEIO_MAXALLOC"));
        if (setting.variable) qputenv(setting.variable, setting.value);
        if (setting.userFile) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(userRules).path()));
            ASSERT_FALSE(app_test::writeBytes(QFileInfo(userRules).path(), QStringLiteral("qtlogging.ini"),
                                              "[Rules]\n*.warning=false\n").isEmpty());
        }
        // A starter of its own, started with these rules.
        PictureReaders readers;
        for (const auto& picture : pictures) {
            SCOPED_TRACE(picture.what);
            PictureReaders::Request request;
            request.data = picture.bytes;
            request.limits.memory = std::uint64_t{400} << 20;
            request.limits.processorTime = std::chrono::seconds(30);
            const PictureReaders::Result result = readWith(readers, request);
            EXPECT_EQ(result.outcome, Outcome::OutOfMemory) << PictureReaders::describe(result.outcome).toStdString() << ": "
                                                            << result.detail.toStdString();
            EXPECT_TRUE(result.detail.contains(QLatin1String("allocation limit"))) << result.detail.toStdString();
        }
        PictureReaders::Request photo;
        photo.data = photoBytes;
        photo.limits.memory = std::uint64_t{400} << 20;
        photo.limits.processorTime = std::chrono::seconds(30);
        const PictureReaders::Result read = readWith(readers, photo);
        EXPECT_EQ(read.outcome, Outcome::Read) << PictureReaders::describe(read.outcome).toStdString() << ": "
                                               << read.detail.toStdString();
    }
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

// A process's state letter and its processor time in clock ticks, from /proc; none once it has gone.
struct ProcessNow {
    char state = 0;
    long long ticks = -1;
};

ProcessNow processNow(const QString& pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return {};
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) return {};
    return {fields[0].isEmpty() ? char(0) : fields[0][0], fields[11].toLongLong() + fields[12].toLongLong()};
}

// A reader that gives way (a drawing's) runs as batch work and stops while the hold is on: it takes
// no processor time then, one started meanwhile stops as soon as it runs, and its deadline by the
// clock waits with it; once the hold is off they go on. A reader that does not give way runs on
// whatever the hold, and one cancelled while stopped ends at once. The waits keep room for a machine
// at load 30: what is checked is that a stopped reader's time stands still, not how fast it stops.
TEST(PictureReaders, AReaderThatGivesWayStopsWhileHeld) {
    QTemporaryDir dir;
    PictureReaders::Request drawing;
    drawing.path = app_test::writeBytes(dir.path(), QStringLiteral("circles.svg"), app_test::svgCircles(3000, 3000, 3000));
    drawing.limits.memory = std::uint64_t{1} << 30;
    drawing.limits.processorTime = std::chrono::seconds(600);
    drawing.givesWay = true;
    PictureReaders::Request runsOn = drawing;
    runsOn.givesWay = false;
    PictureReaders readers;
    const auto hold = readers.holdGivingWay();
    const auto batch = [](const QString& pid) { return ::sched_getscheduler(pid_t(pid.toLongLong())) == SCHED_BATCH; };
    auto givingWay = readers.start(drawing, [](PictureReaders::Result) {});
    readers.start(runsOn, [](PictureReaders::Result) {});
    QString way;
    QString on;
    ASSERT_TRUE(app_test::waitFor([&] {
        const QStringList pids = app_test::readerProcessIds();
        if (pids.size() != 2) return false;
        way = batch(pids[0]) ? pids[0] : pids[1];
        on = way == pids[0] ? pids[1] : pids[0];
        return batch(way) && !batch(on);
    }, 60000)) << "the two readers did not run, one of them as batch work";

    hold(true);
    ASSERT_TRUE(app_test::waitFor([&] { return processNow(way).state == 'T'; }, 10000)) << "the reader that gives way did not stop";
    const long long stoppedAt = processNow(way).ticks;
    const long long onAt = processNow(on).ticks;
    QThread::msleep(1500);
    EXPECT_EQ(processNow(way).ticks, stoppedAt) << "a stopped reader took processor time";
    EXPECT_NE(processNow(on).state, 'T');
    EXPECT_TRUE(app_test::waitFor([&] { return processNow(on).ticks > onAt; }, 10000)) << "the reader that does not give way stood still";

    // Started while the hold is on: it stops as soon as it runs.
    const QStringList before = app_test::readerProcessIds();
    readers.start(drawing, [](PictureReaders::Result) {});
    QString later;
    EXPECT_TRUE(app_test::waitFor([&] {
        for (const QString& pid : app_test::readerProcessIds())
            if (!before.contains(pid)) later = pid;
        return !later.isEmpty() && processNow(later).state == 'T';
    }, 60000)) << "a reader started while the hold is on did not stop";

    hold(false);
    EXPECT_TRUE(app_test::waitFor([&] { return processNow(way).state != 'T' && processNow(later).state != 'T'; }, 10000));
    EXPECT_TRUE(app_test::waitFor([&] { return processNow(way).ticks > stoppedAt; }, 10000)) << "the reader did not go on";

    // Cancelled while stopped: it ends at once.
    hold(true);
    ASSERT_TRUE(app_test::waitFor([&] { return processNow(way).state == 'T'; }, 10000));
    givingWay->cancel();
    EXPECT_TRUE(app_test::waitFor([&] { return processNow(way).state == 0 || processNow(way).state == 'Z'; }, 10000))
        << "a stopped reader cancelled still runs";

    // A reader that runs longer than its deadline of 5 s by the clock (the drawing takes seconds
    // of processor time), past it only once it has been let go on: the 8 s it was stopped do not
    // count.
    PictureReaders::Request waiting = drawing;
    waiting.limits.deadline = std::chrono::milliseconds(5000);
    auto ended = std::make_shared<std::promise<PictureReaders::Result>>();
    auto result = ended->get_future();
    readers.start(waiting, [ended](PictureReaders::Result read) { ended->set_value(std::move(read)); });
    QThread::msleep(8000);
    EXPECT_EQ(result.wait_for(std::chrono::seconds(0)), std::future_status::timeout) << "ended while it was stopped";
    hold(false);
    ASSERT_EQ(result.wait_for(std::chrono::minutes(1)), std::future_status::ready);
    EXPECT_EQ(result.get().outcome, Outcome::NoAnswer);
}

// Pictures are read by processes one starter makes. When the starter goes (killed), the picture it
// was reading is asked again, once, of a new starter; when that one goes too, the picture fails as
// not started, its processes go with their starters, and the next picture is read by a third.
TEST(PictureReaders, AStarterThatGoesIsReplacedAndItsPictureAskedAgainOnce) {
    QTemporaryDir dir;
    PictureReaders::Request drawing;
    drawing.path = app_test::writeBytes(dir.path(), QStringLiteral("circles.svg"), app_test::svgCircles(3000, 3000, 3000));
    drawing.limits.memory = std::uint64_t{1} << 30;
    drawing.limits.processorTime = std::chrono::seconds(600);
    PictureReaders::Request photo;
    photo.data = app_test::encoded(app_test::photo(300, 200), "PNG");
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
    // The one starter there is, once it runs the drawing's process and is none of `before`.
    const auto readingUnder = [](const QStringList& before) {
        QStringList starters;
        const bool found = QTest::qWaitFor([&] {
            starters = app_test::readerStarters();
            return starters.size() == 1 && !before.contains(starters.front()) && app_test::readerProcesses() == 1;
        }, 30000);
        return found ? starters : QStringList();
    };
    ASSERT_EQ(readingUnder({}), first);
    ASSERT_EQ(::kill(pid_t(first.front().toLongLong()), SIGKILL), 0);
    // Asked again of a new starter.
    const QStringList second = readingUnder(first);
    ASSERT_EQ(second.size(), 1) << "the drawing was not asked again of a new starter";
    EXPECT_EQ(future.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    ASSERT_EQ(::kill(pid_t(second.front().toLongLong()), SIGKILL), 0);
    ASSERT_EQ(future.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    const PictureReaders::Result lost = future.get();
    EXPECT_EQ(lost.outcome, Outcome::NotStarted) << lost.detail.toStdString();
    EXPECT_TRUE(lost.detail.startsWith(PictureReaders::program())) << lost.detail.toStdString();
    EXPECT_TRUE(lost.detail.contains(QLatin1String("ended twice"))) << lost.detail.toStdString();
    EXPECT_TRUE(QTest::qWaitFor([] { return app_test::readerProcesses() == 0; }, 30000));

    const PictureReaders::Result next = readWith(readers, photo);
    EXPECT_EQ(next.outcome, Outcome::Read) << next.detail.toStdString();
    const QStringList third = app_test::readerStarters();
    ASSERT_EQ(third.size(), 1);
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);
}

// The file the reader program was opened from is what every starter runs, whatever happens at its
// path after: its folder moved away, another program renamed over it (as an update in place
// does), or the file removed. A starter that has ended for want of work is started again from it.
TEST(PictureReaders, EveryStarterRunsTheProgramOpenedFirst) {
    const QString built = PictureReaders::program();
    struct Restore {
        QString program;
        ~Restore() {
            PictureReaders::setProgram(program);
            PictureReaders::setStarterIdleTime(std::chrono::seconds(30));
        }
    } restore{built};
    PictureReaders::Request photo;
    photo.data = app_test::encoded(app_test::photo(300, 200), "PNG");
    photo.limits.memory = std::uint64_t{1} << 30;
    photo.limits.processorTime = std::chrono::seconds(30);
    const auto identity = [](const QString& path) {
        struct stat status {};
        return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? std::pair(status.st_dev, status.st_ino)
                                                                          : std::pair(dev_t(0), ino_t(0));
    };
    // The starters of this process: its children that run the file `file`.
    const auto startersRunning = [](std::pair<dev_t, ino_t> file) {
        int count = 0;
        for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
            if (!stat.open(QIODevice::ReadOnly)) continue;
            const QByteArray line = stat.readAll();
            if (line.mid(line.lastIndexOf(')') + 2).split(' ').value(1).toLongLong() != QCoreApplication::applicationPid())
                continue;
            struct stat exe {};
            if (::stat(QStringLiteral("/proc/%1/exe").arg(pid).toLocal8Bit().constData(), &exe) == 0 &&
                std::pair(exe.st_dev, exe.st_ino) == file)
                ++count;
        }
        return count;
    };
    enum class Change { MovedAway, ReplacedByAnotherProgram, Removed };
    for (const Change change : {Change::MovedAway, Change::ReplacedByAnotherProgram, Change::Removed}) {
        SCOPED_TRACE(int(change));
        QTemporaryDir dir;
        const QString tree = QDir(dir.path()).filePath(QStringLiteral("tree"));
        ASSERT_TRUE(QDir().mkpath(tree));
        const QString program = QDir(tree).filePath(QStringLiteral("zeltoimagecompressor-picture-reader"));
        ASSERT_TRUE(QFile::copy(built, program));
        const auto opened = identity(program);
        PictureReaders::setProgram(program);
        PictureReaders::setStarterIdleTime(std::chrono::milliseconds(300));
        PictureReaders readers;
        ASSERT_EQ(readWith(readers, photo).outcome, Outcome::Read);
        ASSERT_TRUE(QTest::qWaitFor([&] { return startersRunning(opened) == 0; }, 30000))
            << "the starter did not end for want of work";

        switch (change) {
        case Change::MovedAway:
            ASSERT_TRUE(QDir().rename(tree, QDir(dir.path()).filePath(QStringLiteral("moved"))));
            break;
        case Change::ReplacedByAnotherProgram: {
            const QString other = QDir(tree).filePath(QStringLiteral("new reader"));
            ASSERT_TRUE(QFile::copy(QStringLiteral(STAND_IN_READER), other));
            ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(program).constData()), 0);
            break;
        }
        case Change::Removed: ASSERT_TRUE(QFile::remove(program)); break;
        }
        PictureReaders::setStarterIdleTime(std::chrono::seconds(60));
        const PictureReaders::Result read = readWith(readers, photo);
        EXPECT_EQ(read.outcome, Outcome::Read) << PictureReaders::describe(read.outcome).toStdString() << ": " << read.detail.toStdString();
        EXPECT_EQ(startersRunning(opened), 1);
    }
}

// A starter that answers with a record that is not what its kind carries fails the picture at once
// as not started, rather than leaving it waiting for its deadline, and holds nothing up when the
// readers shut down: a start with a descriptor that is no process descriptor of its process, or
// none, or two; a record of another size or version (another version of the reader program).
TEST(PictureReaders, MalformedStarterRecordsFailThePictureAtOnce) {
    const QString built = PictureReaders::program();
    struct Restore {
        QString program;
        ~Restore() { PictureReaders::setProgram(program); }
    } restore{built};
    QTemporaryDir dir;
    PictureReaders::Request photo;
    photo.data = app_test::encoded(app_test::photo(300, 200), "PNG");
    photo.limits.memory = std::uint64_t{1} << 30;
    photo.limits.processorTime = std::chrono::seconds(30);
    photo.limits.deadline = std::chrono::minutes(10);
    const struct {
        const char* mode;
        const char* detail;
    } rows[] = {
        {"memory-file", "malformed record"},     {"no-descriptor", "malformed record"},
        {"two-descriptors", "malformed record"}, {"another-process", "malformed record"},
        {"short-record", "another kind of record"}, {"other-version", "another kind of record"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mode);
        const QString program = QDir(dir.path()).filePath(QLatin1String(row.mode));
        ASSERT_TRUE(QFile::link(QStringLiteral(STAND_IN_READER), program));
        PictureReaders::setProgram(program);
        QElapsedTimer clock;
        clock.start();
        auto readers = std::make_unique<PictureReaders>();
        const PictureReaders::Result result = readWith(*readers, photo);
        EXPECT_EQ(result.outcome, Outcome::NotStarted) << PictureReaders::describe(result.outcome).toStdString();
        EXPECT_TRUE(result.detail.startsWith(program)) << result.detail.toStdString();
        EXPECT_TRUE(result.detail.contains(QLatin1String(row.detail))) << result.detail.toStdString();
        EXPECT_LT(clock.elapsed(), 60000) << "the picture waited";
        clock.restart();
        readers.reset();
        EXPECT_LT(clock.elapsed(), 5000) << "the shutdown waited";
    }
}

// A reader program that hands back an 8-bit picture whose colour table is shorter than its pixels'
// indices (a stand-in: the reader program never does) has its picture taken with the table made
// whole, and a note that says so for the log: the application does not rely on the reader for it.
TEST(PictureReaders, AShortColourTableHandedBackIsMadeWholeWithANote) {
    const QString built = PictureReaders::program();
    struct Restore {
        QString program;
        ~Restore() { PictureReaders::setProgram(program); }
    } restore{built};
    QTemporaryDir dir;
    const QString program = QDir(dir.path()).filePath(QStringLiteral("short-colour-table"));
    ASSERT_TRUE(QFile::link(QStringLiteral(STAND_IN_READER), program));
    PictureReaders::setProgram(program);
    PictureReaders::Request request;
    request.data = app_test::encoded(app_test::photo(64, 64), "PNG");
    request.limits.memory = std::uint64_t{1} << 30;
    request.limits.processorTime = std::chrono::seconds(30);
    PictureReaders readers;
    const PictureReaders::Result result = readWith(readers, request);
    ASSERT_EQ(result.outcome, Outcome::Read) << PictureReaders::describe(result.outcome).toStdString() << ": "
                                             << result.detail.toStdString();
    EXPECT_TRUE(result.detail.contains(QLatin1String("a colour table of 2 entries in format 3, made whole")))
        << result.detail.toStdString();
    ASSERT_EQ(result.picture.format(), QImage::Format_Indexed8);
    EXPECT_EQ(result.picture.colorCount(), 256);
    EXPECT_EQ(result.picture.pixel(10, 10), qRgb(0, 0, 0));
}

// What a reader program says of pictures a drawing was drawn without is checked like the rest of
// its hand-over (stand-ins: the reader program never says it so): a picture said read whole that
// comes with notes, a drawing said drawn without pictures that names none, and one whose notes do
// not count them, are not taken; the count is taken by reason, and the names for the log, those
// not named counted there, with no line break or escape of the file's in them.
TEST(PictureReaders, WhatAReaderSaysOfPicturesLeftOutIsChecked) {
    const QString built = PictureReaders::program();
    struct Restore {
        QString program;
        ~Restore() { PictureReaders::setProgram(program); }
    } restore{built};
    const struct {
        const char* mode;
        Outcome outcome;
        const char* detail;
        QString picturesLeftOut;
        PictureReaders::PicturesLeftOut leftOut;
    } rows[] = {
        {"notes-read-whole", Outcome::Unreadable, "a picture read whole with notes", {}, {}},
        {"left-out-unnamed", Outcome::Unreadable, "a drawing drawn without pictures that names none", {}, {}},
        {"left-out-uncounted", Outcome::Unreadable, "not in the reader's form", {}, {}},
        {"left-out-named", Outcome::Read, "", QStringLiteral("first.png  [2J; second.png; and 1 more"), {1, 2, 0}},
    };
    QTemporaryDir dir;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mode);
        const QString program = QDir(dir.path()).filePath(QLatin1String(row.mode));
        ASSERT_TRUE(QFile::link(QStringLiteral(STAND_IN_READER), program));
        PictureReaders::setProgram(program);
        PictureReaders::Request request;
        request.data = app_test::svgCircles(64, 64, 3);
        request.limits.memory = std::uint64_t{1} << 30;
        request.limits.processorTime = std::chrono::seconds(30);
        PictureReaders readers;
        const PictureReaders::Result result = readWith(readers, request);
        EXPECT_EQ(result.outcome, row.outcome) << PictureReaders::describe(result.outcome).toStdString() << ": "
                                               << result.detail.toStdString();
        EXPECT_TRUE(result.detail.contains(QLatin1String(row.detail))) << result.detail.toStdString();
        EXPECT_EQ(result.picturesLeftOut, row.picturesLeftOut);
        EXPECT_EQ(result.leftOut.outsideFolder, row.leftOut.outsideFolder);
        EXPECT_EQ(result.leftOut.notAFile, row.leftOut.notAFile);
        EXPECT_EQ(result.leftOut.notDrawn, row.leftOut.notDrawn);
        EXPECT_EQ(result.picture.isNull(), row.outcome != Outcome::Read);
    }
}

// The reader program given a request in another layout of the records (here the first one, without
// a version) answers, in its own, that it was not started, and reads nothing of it.
TEST(PictureReaders, TheReaderRefusesARequestOfAnotherVersion) {
    int ends[2] = {-1, -1};
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], PictureReader::starterDescriptor);
    const std::string program = QFile::encodeName(PictureReaders::program()).toStdString();
    const std::string parent = std::to_string(::getpid());
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("--parent"), const_cast<char*>(parent.c_str()), nullptr};
    pid_t pid = -1;
    ASSERT_EQ(::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);

    // The first layout: id, memory, processor seconds, flags, path length; then the path.
    struct {
        std::uint64_t id = 7;
        std::uint64_t memory = std::uint64_t{1} << 30;
        std::int64_t processorSeconds = 30;
        std::uint32_t flags = 0;
        std::uint32_t pathLength = 4;
    } old;
    const char path[] = "/tmp";
    const iovec parts[2] = {{&old, sizeof old}, {const_cast<char*>(path), 4}};
    const int output = ::memfd_create("handover-test", MFD_CLOEXEC);
    ASSERT_TRUE(PictureReader::sendRecord(ends[0], parts, 2, &output, 1));
    ::close(output);
    pollfd answer{ends[0], POLLIN, 0};
    ASSERT_EQ(::poll(&answer, 1, 60000), 1) << "no answer";
    PictureReader::Reply reply{};
    std::vector<int> descriptors;
    EXPECT_EQ(PictureReader::receiveRecord(ends[0], &reply, sizeof reply, descriptors, true), ssize_t(sizeof reply));
    EXPECT_TRUE(descriptors.empty());
    EXPECT_EQ(reply.version, PictureReader::recordVersion);
    EXPECT_EQ(reply.kind, PictureReader::ReplyKind::NotStarted);
    EXPECT_EQ(reply.status, EPROTO);
    EXPECT_EQ(app_test::readerProcesses(), 0);
    ::close(ends[0]);
    int status = -1;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// Each picture's process runs with its picture's memory as the limit of the files it writes (the
// hand-over can be no larger than the memory the picture was read in) and as its address space
// beside its own footprint (measured before it reads: at least what its starter maps) and what it
// may map as it reads.
TEST(PictureReaders, APictureProcessHasItsMemoryBesideItsOwnFootprint) {
    QTemporaryDir dir;
    PictureReaders::Request drawing;
    drawing.path = app_test::writeBytes(dir.path(), QStringLiteral("circles.svg"), app_test::svgCircles(3000, 3000, 3000));
    drawing.limits.memory = (std::uint64_t{700} << 20) + 4096;
    drawing.limits.processorTime = std::chrono::seconds(600);
    PictureReaders readers;
    auto reader = readers.start(drawing, [](PictureReaders::Result) {});
    ASSERT_TRUE(QTest::qWaitFor([] { return app_test::readerProcesses() == 1; }, 30000));
    QString pid;
    for (const QString& starter : app_test::readerStarters()) {
        QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(starter));
        if (children.open(QIODevice::ReadOnly)) pid = QString::fromLatin1(children.readAll()).simplified();
    }
    ASSERT_FALSE(pid.isEmpty());
    // The limits are set before the picture is opened; the process may not have come to them yet.
    const auto limit = [&pid](const char* name) {
        QFile limits(QStringLiteral("/proc/%1/limits").arg(pid));
        if (!limits.open(QIODevice::ReadOnly)) return QStringList();
        for (const QByteArray& line : limits.readAll().split('\n'))
            if (line.startsWith(name)) return QString::fromLatin1(line.mid(int(std::strlen(name)))).split(u' ', Qt::SkipEmptyParts);
        return QStringList();
    };
    const QString memory = QString::number(drawing.limits.memory);
    EXPECT_TRUE(QTest::qWaitFor([&] { return limit("Max file size").value(0) == memory; }, 30000));
    EXPECT_EQ(limit("Max file size"), QStringList({memory, memory, QStringLiteral("bytes")}));
    const QStringList space = limit("Max address space");
    ASSERT_EQ(space.size(), 3);
    EXPECT_EQ(space[0], space[1]);
    QFile status(QStringLiteral("/proc/%1/status").arg(app_test::readerStarters().value(0)));
    ASSERT_TRUE(status.open(QIODevice::ReadOnly));
    std::uint64_t starter = 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmSize:")) starter = line.mid(7).trimmed().split(' ').value(0).toULongLong() << 10;
    ASSERT_GT(starter, 0u);
    const std::uint64_t footprint = space[0].toULongLong() - drawing.limits.memory - PictureReader::readingMappings;
    // The process's footprint is its starter's and the threads it makes before it reads.
    EXPECT_GE(footprint, starter);
    EXPECT_LE(footprint, starter + (std::uint64_t{32} << 20));
    reader->cancel();
}

struct ShareRow {
    const char* what;
    QByteArray bytes;
    bool heif;
};

// A picture read on the share the application works out for it (PictureCost.h) fits it, whatever the
// reader program maps of its own: read, as the image readers read it here; on half of it the
// picture and its hand-over do not fit, and the image readers' reader says it met its memory limit.
TEST(PictureReaders, APictureFitsTheShareTheApplicationGivesIt) {
    QImage indexed = app_test::photo(640, 480).convertToFormat(QImage::Format_Indexed8);
    const ShareRow rows[] = {
        {"a 640 x 480 PNG", app_test::encoded(app_test::photo(640, 480), "PNG"), false},
        {"a PNG with alpha", app_test::encoded(app_test::photo(640, 480, true), "PNG"), false},
        {"a palette PNG", app_test::encoded(indexed, "PNG"), false},
        {"a 16-bit PNG", app_test::encoded(app_test::photo(640, 480).convertToFormat(QImage::Format_RGBA64), "PNG"), false},
        {"a BMP", app_test::encoded(app_test::photo(640, 480), "BMP"), false},
        {"a TIFF", app_test::encoded(app_test::photo(2000, 1500), "TIFF"), false},
        {"a lossy WebP", app_test::encoded(app_test::photo(2000, 1500), "WEBP"), false},
        {"a lossless WebP", app_test::losslessWebp(2000, 1500), false},
        {"an icon", app_test::encoded(app_test::photo(256, 256, true), "ICO"), false},
        {"a drawing", app_test::svgCircles(2000, 1500, 50), false},
        {"a HEIC photo", heicBytes(app_test::photo(640, 480)), true},
        // The data a picture is pasted in is mapped into its reader: its own, not the picture's (more
        // than the 64 MiB a reader may map as it reads beside it).
        {"a PNG pasted with 96 MiB of data behind it",
         app_test::encoded(app_test::photo(640, 480), "PNG") + QByteArray(96 << 20, '\0'), false},
    };
    PictureReaders readers;
    for (const ShareRow& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_FALSE(row.bytes.isEmpty());
        const ViewModel::DeclaredPicture declared = ViewModel::declarePicture(row.bytes);
        const auto share = ViewModel::readerShare(declared);
        ASSERT_TRUE(share);
        PictureReaders::Request request;
        request.data = row.bytes;
        request.heif = row.heif;
        request.limits.memory = *share;
        request.limits.processorTime = ViewModel::readerProcessorTime(declared);
        const PictureReaders::Result onShare = readWith(readers, request);
        ASSERT_EQ(onShare.outcome, Outcome::Read) << PictureReaders::describe(onShare.outcome).toStdString() << ": "
                                                  << onShare.detail.toStdString() << " (a share of " << *share << " bytes)";
        if (!row.heif) {
            EXPECT_TRUE(onShare.picture == readHere(row.bytes)) << "the pixels differ from the image reader's";
        }
        EXPECT_EQ(onShare.picture.size(), declared.size);
        // The image readers' pictures are checked before they are decoded; a small picture's share
        // is the least a reader is given.
        if (row.heif || *share <= 2 * ViewModel::PictureLimits::readerLeastBytes) continue;
        request.limits.memory = *share / 2;
        const PictureReaders::Result onHalf = readWith(readers, request);
        EXPECT_EQ(onHalf.outcome, Outcome::OutOfMemory) << PictureReaders::describe(onHalf.outcome).toStdString() << ": "
                                                        << onHalf.detail.toStdString();
    }
}

// What the application takes from a memory file the reader left: only a picture whose header, colour
// table and rows account for the file's length to the byte, with the row length worked out here,
// copied or, when large, mapped.
TEST(PictureHandover, TakenOnlyWhenTheFileHoldsExactlyThePicture) {
    const auto handedOver = [](const QImage& picture, const QByteArray& notes, qint64 lengthChange, QByteArray* notesRead) {
        const int fd = ::memfd_create("handover-test", MFD_CLOEXEC | MFD_ALLOW_SEALING);
        EXPECT_GE(fd, 0);
        EXPECT_TRUE(PictureReader::writeHandover(fd, picture, notes));
        struct stat status {};
        ::fstat(fd, &status);
        EXPECT_EQ(::ftruncate(fd, status.st_size + lengthChange), 0);
        QString why;
        auto handover = PictureReader::readHandover(fd, std::numeric_limits<std::uint64_t>::max(), &why, nullptr, notesRead);
        ::close(fd);
        return handover;
    };
    const QImage rgb = app_test::photo(33, 17).convertToFormat(QImage::Format_RGB888);  // rows padded to 4 bytes
    const QImage indexed = app_test::photo(33, 17).convertToFormat(QImage::Format_Indexed8);
    // Past 32 MiB the picture is mapped rather than copied.
    const QImage large = app_test::photo(3000, 3000).convertToFormat(QImage::Format_RGB32);
    // The notes of a drawing drawn without pictures, after the rows.
    const QByteArray notes = "Could not create image from \"/home/me/Pictures/private.png\" (outside the drawing's folder)\n"
                             "QSvgHandler: Image filename is empty";
    struct Row {
        const char* what;
        QImage picture;
        QByteArray notes;
        qint64 lengthChange;
        bool taken;
    };
    const Row rows[] = {
        {"RGB", rgb, {}, 0, true},
        {"a colour table", indexed, {}, 0, true},
        {"a byte more", rgb, {}, 1, false},
        {"a byte less", rgb, {}, -1, false},
        {"a row less", rgb, {}, -rgb.bytesPerLine(), false},
        {"large", large, {}, 0, true},
        {"large, a byte less", large, {}, -1, false},
        {"with notes", rgb, notes, 0, true},
        {"large with notes", large, notes, 0, true},
        {"with notes, a byte less", rgb, notes, -1, false},
        {"with notes, a byte more", rgb, notes, 1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QByteArray notesRead = "none read";
        const auto handover = handedOver(row.picture, row.notes, row.lengthChange, &notesRead);
        ASSERT_EQ(bool(handover), row.taken);
        if (!handover) continue;
        EXPECT_TRUE(*handover == row.picture);
        EXPECT_EQ(notesRead, row.notes);
    }
    // Notes past their bound are not written.
    const int bounded = ::memfd_create("handover-test", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    EXPECT_FALSE(PictureReader::writeHandover(bounded, rgb, QByteArray(PictureReader::maxNoteBytes + 1, 'x')));
    ::close(bounded);
    // A file that holds no picture at all.
    const int empty = ::memfd_create("handover-test", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    EXPECT_FALSE(PictureReader::readHandover(empty, std::numeric_limits<std::uint64_t>::max()));
    ::close(empty);
}

// A hand-over written by hand, as a reader taken over by a hostile picture could write it: the header
// (magic, version, width, height, format, colour count, the notes' length), the colour table, the
// rows from the next 64-byte boundary, the notes. Answers the memory file that holds it.
int handOverWrittenByHand(std::int32_t format, int width, int height, const QList<QRgb>& colors, const QByteArray& rows,
                          std::int32_t noteBytes = 0, const QByteArray& notes = QByteArray()) {
    QByteArray file(32, '\0');
    const std::int32_t header[8] = {0x4349505a, 2, width, height, format, std::int32_t(colors.size()), noteBytes, 0};
    std::memcpy(file.data(), header, sizeof header);
    file.append(reinterpret_cast<const char*>(colors.constData()), 4 * colors.size());
    file.append(QByteArray((64 - file.size() % 64) % 64, '\0'));
    file.append(rows);
    file.append(notes);
    const int fd = ::memfd_create("handover-test", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd >= 0 && ::write(fd, file.constData(), std::size_t(file.size())) != file.size()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Each hand-over written by hand is refused unless it is a picture the application can use; the
// ones taken are made into thumbnails, so that a picture taken that should not have been ends the
// test here.
TEST(PictureHandover, AHandOverAStrangerWroteIsCheckedBeforeUse) {
    struct Row {
        const char* what;
        std::int32_t format;
        int width;
        int rowBytes;
        int colorCount;
        qint64 limitBelowLength;  // the reader's limit, as bytes below the file's length
        const char* why;          // a part of the reason it is refused; nothing when taken
        std::int32_t noteBytes = 0;  // as the header says
        QByteArray notes = {};       // as written after the rows
    };
    const Row rows[] = {
        {"an indexed picture with its colours", QImage::Format_Indexed8, 40, 40, 256, 0, nullptr},
        {"an indexed picture with no colours", QImage::Format_Indexed8, 40, 40, 0, 0, "colour table of 0"},
        {"a one-bit picture with three colours", QImage::Format_Mono, 40, 8, 3, 0, "colour table of 3"},
        {"a one-bit picture with no colours", QImage::Format_Mono, 40, 8, 0, 0, "colour table of 0"},
        {"format -5", -5, 40, 160, 0, 0, "no format -5"},
        {"format 36", 36, 40, 160, 0, 0, "no format 36"},
        {"exactly the reader's limit", QImage::Format_RGB32, 40, 160, 0, 0, nullptr},
        {"a byte past the reader's limit", QImage::Format_RGB32, 40, 160, 0, 1, "more than the reader's limit"},
        {"notes", QImage::Format_RGB32, 40, 160, 0, 0, nullptr, 5, "notes"},
        {"notes of a negative length", QImage::Format_RGB32, 40, 160, 0, 0, "notes of -5 bytes", -5, "notes"},
        {"notes past their bound", QImage::Format_RGB32, 40, 160, 0, 0, "notes of 65537 bytes", 65537,
         QByteArray(65537, 'x')},
        {"notes longer than the file holds", QImage::Format_RGB32, 40, 160, 0, 0, "with 100 bytes of notes", 100, "notes"},
    };
    const int height = 30;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QList<QRgb> colors;
        for (int i = 0; i < row.colorCount; ++i) colors.append(qRgb(i, 255 - i, i / 2));
        // Every byte value in the rows: indices past any table but a whole one.
        QByteArray pixels(row.rowBytes * height, '\0');
        for (int i = 0; i < pixels.size(); ++i) pixels[i] = char(i * 7);
        const int fd = handOverWrittenByHand(row.format, row.width, height, colors, pixels, row.noteBytes, row.notes);
        ASSERT_GE(fd, 0);
        const off_t length = ::lseek(fd, 0, SEEK_END);
        QString why;
        const auto handover = PictureReader::readHandover(fd, std::uint64_t(length - row.limitBelowLength), &why);
        ::close(fd);
        if (row.why) {
            EXPECT_FALSE(handover);
            EXPECT_TRUE(why.contains(QLatin1String(row.why))) << why.toStdString();
            continue;
        }
        ASSERT_TRUE(handover) << why.toStdString();
        EXPECT_EQ(handover->size(), QSize(row.width, height));
        EXPECT_EQ(ViewModel::MediaItem::thumbnailOf(*handover).size(), QSize(40, 40));
    }
}

// Qt's warnings while a thumbnail is made.
int qtWarnings = 0;
void countQtWarnings(QtMsgType type, const QMessageLogContext&, const QString&) {
    if (type != QtDebugMsg && type != QtInfoMsg) ++qtWarnings;
}

// An indexed picture whose colour table is shorter than the indices its pixels hold (ordinary files:
// some tools write short palettes). Qt's painting looks every index up in the table (the thumbnail's
// smooth scaling of a picture of 64 x 64 paints), and QImage::pixel warns for each one past it (a
// picture past 320 x 320 is sampled pixel by pixel). The table is made whole as Qt's own conversions
// read a short one, so that the picture's outputs stay what they were: by the reader, which writes a
// whole table, and by the application, which does not rely on that and mends a short one a stranger
// wrote, with a note for the log.
TEST(PictureHandover, AShortColourTableIsMadeWholeAsQtReadsIt) {
    const QRgb blue = qRgb(48, 90, 128);
    const QRgb sand = qRgb(200, 150, 100);
    QList<QRgb> someTransparent;
    for (int i = 0; i < 16; ++i) someTransparent.append(qRgba(i * 16, 255 - i * 16, 100, i % 3 ? 255 : 60));
    const QList<QRgb> firstGreys = {qRgb(0, 0, 0), qRgb(1, 1, 1), qRgb(2, 2, 2), qRgb(3, 3, 3)};
    struct Row {
        const char* what;
        QImage::Format format;
        int side;
        QList<QRgb> colors;
        int index;  // every pixel's byte; -1: every byte value in turn
    };
    const Row rows[] = {
        {"8-bit, two colours, every pixel 200", QImage::Format_Indexed8, 64, {blue, sand}, 200},
        {"8-bit, one colour, every index", QImage::Format_Indexed8, 64, {blue}, -1},
        {"8-bit, sixteen colours, some transparent", QImage::Format_Indexed8, 64, someTransparent, -1},
        {"8-bit, the first four greys", QImage::Format_Indexed8, 64, firstGreys, -1},
        {"one-bit, one colour", QImage::Format_Mono, 64, {sand}, -1},
        {"one-bit, least significant bit first, one colour", QImage::Format_MonoLSB, 64, {blue}, -1},
        {"8-bit, two colours, 400 x 400", QImage::Format_Indexed8, 400, {blue, sand}, -1},
    };
    for (const Row& row : rows) {
        QImage shortTable(row.side, row.side, row.format);
        shortTable.setColorTable(row.colors);
        for (int y = 0; y < row.side; ++y) {
            uchar* line = shortTable.scanLine(y);
            for (int x = 0; x < shortTable.bytesPerLine(); ++x) line[x] = uchar(row.index >= 0 ? row.index : (x + y) * 7);
        }
        const bool greys = row.colors == firstGreys;
        const int whole = row.format == QImage::Format_Indexed8 ? 256 : 2;
        // What Qt's conversions make of the picture with its short table: its outputs until now.
        const QImage::Format seen = shortTable.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
        const QImage converted = shortTable.convertToFormat(seen);
        for (const bool byTheReader : {true, false}) {
            SCOPED_TRACE(testing::Message() << row.what << (byTheReader ? ", written by the reader" : ", written by hand"));
            int fd = -1;
            if (byTheReader) {
                fd = ::memfd_create("handover-test", MFD_CLOEXEC | MFD_ALLOW_SEALING);
                ASSERT_TRUE(PictureReader::writeHandover(fd, shortTable));
            } else {
                fd = handOverWrittenByHand(row.format, row.side, row.side, row.colors,
                                           QByteArray(reinterpret_cast<const char*>(shortTable.constBits()), shortTable.sizeInBytes()));
            }
            ASSERT_GE(fd, 0);
            QString why;
            QString mended;
            const auto handover = PictureReader::readHandover(fd, std::numeric_limits<std::uint64_t>::max(), &why, &mended);
            ::close(fd);
            ASSERT_TRUE(handover) << why.toStdString();
            if (byTheReader)
                EXPECT_EQ(mended, QString()) << "the reader wrote a short table";
            else
                EXPECT_TRUE(mended.contains(QStringLiteral("a colour table of %1 entries").arg(row.colors.size()))) << mended.toStdString();
            EXPECT_EQ(handover->colorCount(), whole);
            EXPECT_EQ(handover->colorTable().mid(0, row.colors.size()), row.colors);
            EXPECT_EQ(handover->isGrayscale(), shortTable.isGrayscale());
            EXPECT_EQ(handover->hasAlphaChannel(), shortTable.hasAlphaChannel());
            if (greys) {
                // A table of the first greys goes on with the greys: the picture stays grey, each
                // index its level.
                const QImage grey = handover->convertToFormat(QImage::Format_Grayscale8);
                int rowsDiffering = 0;
                for (int y = 0; y < row.side; ++y)
                    rowsDiffering += std::memcmp(grey.constScanLine(y), shortTable.constScanLine(y), std::size_t(row.side)) != 0;
                EXPECT_EQ(rowsDiffering, 0);
            } else {
                EXPECT_TRUE(handover->convertToFormat(seen) == converted) << "the colours differ from Qt's conversion of the short table";
            }

            qtWarnings = 0;
            const QtMessageHandler previous = qInstallMessageHandler(&countQtWarnings);
            const QImage thumbnail = ViewModel::MediaItem::thumbnailOf(*handover);
            qInstallMessageHandler(previous);
            EXPECT_EQ(qtWarnings, 0);
            ASSERT_EQ(thumbnail.size(), QSize(40, 40));
            if (row.index == 200) {
                // Every pixel past an opaque table: opaque black, as the output shows it.
                int notBlack = 0;
                for (int y = 0; y < 40; ++y)
                    for (int x = 0; x < 40; ++x) notBlack += thumbnail.pixel(x, y) != qRgb(0, 0, 0);
                EXPECT_EQ(notBlack, 0) << "the first is " << std::hex << thumbnail.pixel(0, 0);
            }
        }
    }
}

// An indexed picture that has no colour table (the image readers' greys) is handed over with its
// greys, so that the application never has to take one without.
TEST(PictureHandover, AnIndexedPictureWithoutColoursIsHandedOverWithItsGreys) {
    for (const QImage::Format format : {QImage::Format_Indexed8, QImage::Format_Mono}) {
        SCOPED_TRACE(int(format));
        QImage picture(50, 20, format);
        picture.setColorTable({});
        ASSERT_TRUE(picture.colorTable().isEmpty());
        for (int y = 0; y < picture.height(); ++y) {
            uchar* line = picture.scanLine(y);
            for (int x = 0; x < picture.bytesPerLine(); ++x) line[x] = uchar(x * 5 + y);
        }
        const int fd = ::memfd_create("handover-test", MFD_CLOEXEC | MFD_ALLOW_SEALING);
        ASSERT_TRUE(PictureReader::writeHandover(fd, picture));
        QString why;
        const auto handover = PictureReader::readHandover(fd, std::numeric_limits<std::uint64_t>::max(), &why);
        ::close(fd);
        ASSERT_TRUE(handover) << why.toStdString();
        const QList<QRgb> greys = handover->colorTable();
        ASSERT_EQ(greys.size(), format == QImage::Format_Mono ? 2 : 256);
        for (int i = 0; i < greys.size(); ++i) {
            const int level = i * 255 / int(greys.size() - 1);
            EXPECT_EQ(greys[i], qRgb(level, level, level)) << i;
        }
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) ASSERT_EQ(handover->pixelIndex(x, y), picture.pixelIndex(x, y));
        EXPECT_EQ(ViewModel::MediaItem::thumbnailOf(*handover).size(), QSize(40, 40));
    }
}

}  // namespace
