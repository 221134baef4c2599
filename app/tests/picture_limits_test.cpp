// The limits added pictures are read under: the whole limit from the machine's memory and the
// session's memory cgroups (laid out in a temporary folder as the kernel shows them), the queue's
// budget never above it, a compressed drawing measured by its inflated document, a drawing's size
// found past its prolog in fixed memory, the one run again a reader may have (through the real
// reader program), and the kernel told to end a picture's process first where memory runs short.
#include "fixtures.h"
#include "log_capture.h"
#include "resource_limits.h"

#include "app/viewmodel/AdvancedCompressingSettings.h"
#include "app/viewmodel/ImageJobQueue.h"
#include "app/viewmodel/MediaItem.h"
#include "app/viewmodel/MemoryRoom.h"
#include "app/viewmodel/PictureCost.h"
#include "app/viewmodel/PictureReaders.h"
#include "app/viewmodel/Settings.h"
#include "base/ImageProvider.h"
#include "gui/ListModelWithIndex.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSettings>
#include <QStorageInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <zlib.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <vector>

using ViewModel::MediaItem;

namespace {

constexpr std::uint64_t MiB = std::uint64_t{1} << 20;
constexpr std::uint64_t GiB = std::uint64_t{1} << 30;

// What a process's view of its memory cgroups holds, written into a folder of its own: its
// /proc/self/cgroup and mountinfo (mount points in the folder), the hierarchies' files, and the
// machine's /proc/meminfo (16 GiB available unless a row says otherwise).
class CgroupTree {
public:
    CgroupTree() { write(QStringLiteral("proc/meminfo"), "MemTotal: 33554432 kB\nMemAvailable: 16777216 kB\nSwapFree: 0 kB\n"); }
    void write(const QString& relative, const QByteArray& content) const {
        const QString path = at(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(content);
    }
    // A hierarchy's file: each of `files` ("memory.max" and the like) in `folder` below the root.
    void group(const QString& folder, const std::map<QString, QByteArray>& files) const {
        for (const auto& [name, content] : files) write(folder + u'/' + name, content);
    }
    QString at(const QString& relative) const { return QDir(dir_.path()).filePath(relative); }
    QByteArray mountPoint(const QString& relative) const { return QFile::encodeName(at(relative)); }
    ViewModel::MemorySources sources() const { return {at(QStringLiteral("proc/meminfo")), at(QStringLiteral("proc/self"))}; }

private:
    QTemporaryDir dir_;
};

QByteArray bytes(std::uint64_t value) { return QByteArray::number(qulonglong(value)) + '\n'; }

// The figure of a room the whole limit is made of: 0.8 x (room - 200 MB).
std::uint64_t limitOfRoom(std::uint64_t room) { return (room - 200'000'000) / 5 * 4; }

const QByteArray v1NoLimit = "9223372036854771712\n";

struct TreeRow {
    const char* what;
    std::function<void(const CgroupTree&)> layout;
    std::uint64_t held;  // what the picture already holds
    std::uint64_t room;  // the room the whole limit comes from
};

void v2Mount(const CgroupTree& tree, const QByteArray& cgroup) {
    tree.write(QStringLiteral("proc/self/cgroup"), "0::" + cgroup + '\n');
    tree.write(QStringLiteral("proc/self/mountinfo"),
               "22 1 8:1 / / rw,relatime - ext4 /dev/sda1 rw\n"
               "30 22 0:26 / " + tree.mountPoint(QStringLiteral("cgroup2")) + " rw,nosuid shared:4 - cgroup2 cgroup2 rw,nsdelegate\n");
}

void v1Mount(const CgroupTree& tree, const QByteArray& cgroup, const QByteArray& root = "/") {
    tree.write(QStringLiteral("proc/self/cgroup"), "5:cpu,cpuacct:/\n4:memory:" + cgroup + "\n1:name=systemd:/\n");
    tree.write(QStringLiteral("proc/self/mountinfo"),
               "22 1 8:1 / / rw,relatime - ext4 /dev/sda1 rw\n"
               "31 22 0:28 / " + tree.mountPoint(QStringLiteral("cgroup")) + " rw - tmpfs tmpfs rw,mode=755\n"
               "32 31 0:29 / " + tree.mountPoint(QStringLiteral("cgroup/cpu,cpuacct")) + " rw - cgroup cgroup rw,cpu,cpuacct\n"
               "35 31 0:32 " + root + ' ' + tree.mountPoint(QStringLiteral("cgroup/memory")) + " rw,nosuid - cgroup cgroup rw,memory\n");
}

const QString scope = QStringLiteral("cgroup2/user.slice/user-1000.slice/app.scope");

TEST(WholeMemoryLimit, FromTheMachineAndEachMemoryCgroup) {
    const std::uint64_t machine = 16 * GiB;
    const TreeRow rows[] = {
        {"v2, a limit on the program's own cgroup",
         [](const CgroupTree& tree) {
             v2Mount(tree, "/user.slice/user-1000.slice/app.scope");
             tree.group(scope, {{"memory.max", bytes(3 * GiB)}, {"memory.high", "max\n"}, {"memory.current", bytes(GiB)},
                                {"memory.stat", "anon 1073741824\ninactive_file 0\n"}});
         },
         0, 2 * GiB},
        {"v2 with max everywhere",
         [](const CgroupTree& tree) {
             v2Mount(tree, "/user.slice/user-1000.slice/app.scope");
             for (const QString& folder : {scope, QStringLiteral("cgroup2/user.slice")})
                 tree.group(folder, {{"memory.max", "max\n"}, {"memory.high", "max\n"}, {"memory.current", bytes(GiB)}});
         },
         0, machine},
        {"v2, a limit on an ancestor only",
         [](const CgroupTree& tree) {
             v2Mount(tree, "/user.slice/user-1000.slice/app.scope");
             tree.group(scope, {{"memory.max", "max\n"}, {"memory.current", bytes(GiB)}});
             tree.group(QStringLiteral("cgroup2/user.slice/user-1000.slice"),
                        {{"memory.max", bytes(4 * GiB)}, {"memory.current", bytes(3 * GiB)}});
         },
         0, GiB},
        {"v2, memory.high under memory.max",
         [](const CgroupTree& tree) {
             v2Mount(tree, "/user.slice/user-1000.slice/app.scope");
             tree.group(scope, {{"memory.max", bytes(8 * GiB)}, {"memory.high", bytes(2 * GiB)}, {"memory.current", bytes(512 * MiB)}});
         },
         0, 3 * GiB / 2},
        {"page cache counted as room",
         [](const CgroupTree& tree) {
             v2Mount(tree, "/user.slice/user-1000.slice/app.scope");
             tree.group(scope, {{"memory.max", bytes(3 * GiB)}, {"memory.current", bytes(5 * GiB / 2)},
                                {"memory.stat", "anon 536870912\nfile 2147483648\nactive_file 0\ninactive_file 2147483648\n"}});
         },
         0, 5 * GiB / 2},
        {"the picture's own memory counted as room at its work",
         [](const CgroupTree& tree) {
             v2Mount(tree, "/user.slice/user-1000.slice/app.scope");
             tree.group(scope, {{"memory.max", bytes(3 * GiB)}, {"memory.current", bytes(5 * GiB / 2)}});
         },
         GiB, 3 * GiB / 2},
        {"v1 with its no-limit value",
         [](const CgroupTree& tree) {
             v1Mount(tree, "/process_api/1");
             for (const QString& folder : {QStringLiteral("cgroup/memory/process_api/1"), QStringLiteral("cgroup/memory/process_api"),
                                           QStringLiteral("cgroup/memory")})
                 tree.group(folder, {{"memory.limit_in_bytes", v1NoLimit},
                                     {"memory.usage_in_bytes", bytes(GiB)},
                                     {"memory.stat", "hierarchical_memory_limit 9223372036854771712\ntotal_inactive_file 0\n"}});
         },
         0, machine},
        {"v1, a limit on an ancestor, its page cache counted",
         [](const CgroupTree& tree) {
             v1Mount(tree, "/process_api/1");
             tree.group(QStringLiteral("cgroup/memory/process_api/1"),
                        {{"memory.limit_in_bytes", v1NoLimit},
                         {"memory.usage_in_bytes", bytes(GiB)},
                         {"memory.stat", "inactive_file 0\nhierarchical_memory_limit 3221225472\ntotal_inactive_file 0\n"}});
             tree.group(QStringLiteral("cgroup/memory/process_api"),
                        {{"memory.limit_in_bytes", bytes(3 * GiB)},
                         {"memory.usage_in_bytes", bytes(5 * GiB / 2)},
                         // Only the figure of the cgroups below counts what the usage counts.
                         {"memory.stat", "inactive_file 0\nhierarchical_memory_limit 3221225472\ntotal_inactive_file 536870912\n"}});
         },
         0, GiB},
        {"the hybrid layout: v1's memory controller, the unified hierarchy beside it",
         [](const CgroupTree& tree) {
             tree.write(QStringLiteral("proc/self/cgroup"), "4:memory:/session\n1:name=systemd:/session\n0::/session\n");
             tree.write(QStringLiteral("proc/self/mountinfo"),
                        "31 22 0:28 / " + tree.mountPoint(QStringLiteral("cgroup")) + " rw - tmpfs tmpfs rw\n"
                        "35 31 0:32 / " + tree.mountPoint(QStringLiteral("cgroup/memory")) + " rw - cgroup cgroup rw,memory\n"
                        "41 31 0:38 / " + tree.mountPoint(QStringLiteral("cgroup/unified")) + " rw - cgroup2 cgroup2 rw\n");
             tree.group(QStringLiteral("cgroup/memory/session"),
                        {{"memory.limit_in_bytes", bytes(3 * GiB)}, {"memory.usage_in_bytes", bytes(GiB)},
                         {"memory.stat", "hierarchical_memory_limit 3221225472\ntotal_inactive_file 0\n"}});
             // The unified hierarchy without the memory controller shows no memory files; one
             // written here would only be read by a reader that takes the wrong hierarchy.
             tree.group(QStringLiteral("cgroup/unified/session"), {{"memory.max", bytes(512 * MiB)}, {"memory.current", "0\n"}});
         },
         0, 2 * GiB},
        {"a mount whose root is not / (a container's), at a mount point with a blank",
         [](const CgroupTree& tree) {
             tree.write(QStringLiteral("proc/self/cgroup"), "4:memory:/docker/c0ffee/app\n");
             QByteArray point = tree.mountPoint(QStringLiteral("cgroup/memory limits"));
             point.replace(' ', "\\040");
             tree.write(QStringLiteral("proc/self/mountinfo"), "35 31 0:32 /docker/c0ffee " + point + " rw - cgroup cgroup rw,memory\n");
             // The container's cgroup is the mounted root.
             tree.group(QStringLiteral("cgroup/memory limits"),
                        {{"memory.limit_in_bytes", bytes(4 * GiB)}, {"memory.usage_in_bytes", bytes(3 * GiB)}});
             tree.group(QStringLiteral("cgroup/memory limits/app"),
                        {{"memory.limit_in_bytes", v1NoLimit}, {"memory.usage_in_bytes", bytes(2 * GiB)}});
         },
         0, GiB},
        {"no cgroup", [](const CgroupTree&) {}, 0, machine},
        {"what is held counted as room on the machine as well",
         [](const CgroupTree& tree) { tree.write(QStringLiteral("proc/meminfo"), "MemAvailable: 4194304 kB\nSwapFree: 0 kB\n"); },
         GiB, 5 * GiB},
        {"the machine's room counted no further than 20 GiB, what is held with it",
         [](const CgroupTree& tree) { tree.write(QStringLiteral("proc/meminfo"), "MemAvailable: 19922944 kB\nSwapFree: 0 kB\n"); },
         2 * GiB, 20 * GiB},
        {"a machine with less room than its session's limit",
         [](const CgroupTree& tree) {
             tree.write(QStringLiteral("proc/meminfo"), "MemAvailable: 1048576 kB\nSwapFree: 524288 kB\n");
             v2Mount(tree, "/user.slice/user-1000.slice/app.scope");
             tree.group(scope, {{"memory.max", bytes(3 * GiB)}, {"memory.current", bytes(GiB)}});
         },
         0, 3 * GiB / 2},
    };
    for (const TreeRow& row : rows) {
        SCOPED_TRACE(row.what);
        const CgroupTree tree;
        row.layout(tree);
        const ViewModel::MemoryRoom room = ViewModel::readMemoryRoom(tree.sources());
        EXPECT_EQ(ViewModel::PictureLimits::wholeMemoryLimitOf(room, row.held), limitOfRoom(row.room))
            << "machine " << room.machine << ", " << room.groups.size() << " cgroups with a limit";
    }
}

// The queue lets a share through only within the whole limit of that moment: less room than the
// budget makes a share wait, or a large one run alone.
TEST(ImageJobQueue, BudgetIsAtMostTheWholeLimitWhenASharesIsLetThrough) {
    std::uint64_t whole = 50;
    ViewModel::ImageJobQueue queue(4, [&whole](std::uint64_t) { return ViewModel::ImageJobQueue::Limits{100, whole}; });
    std::vector<int> started;
    std::map<int, std::shared_ptr<ViewModel::ImageJobQueue::Ticket>> tickets;
    const auto job = [&](int id) {
        return [&, id](std::shared_ptr<ViewModel::ImageJobQueue::Ticket> ticket) {
            started.push_back(id);
            tickets[id] = std::move(ticket);
        };
    };
    queue.enqueue(40, job(0));
    queue.enqueue(40, job(1));  // 80: within the budget, not within the whole limit
    EXPECT_EQ(started, (std::vector<int>{0}));
    EXPECT_EQ(tickets[0]->wholeLimit(), 50u);
    whole = 100;  // memory freed elsewhere: seen when the queue next lets jobs through
    queue.enqueue(5, job(2));
    EXPECT_EQ(started, (std::vector<int>{0, 1, 2}));
    whole = 30;
    queue.enqueue(10, job(3));  // 85 out already: waits
    queue.enqueue(40, job(4));  // more than the whole limit: alone
    for (const int id : {0, 1, 2}) tickets[id]->release();
    EXPECT_EQ(started, (std::vector<int>{0, 1, 2, 3}));
    tickets[3]->release();
    ASSERT_EQ(started, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(tickets[4]->alone());
    EXPECT_EQ(tickets[4]->bytes(), 30u);
    // Alone, it holds what it needs; once that fits within the whole limit others start beside it.
    queue.enqueue(1, job(5));
    EXPECT_TRUE(tickets[4]->cover(40));
    EXPECT_TRUE(tickets[4]->alone());
    whole = 100;
    EXPECT_TRUE(tickets[4]->cover(40));
    EXPECT_FALSE(tickets[4]->alone());
    EXPECT_EQ(started.back(), 5);
}

// The limits are read with the bytes of the tickets out, which the room left counts as in use: a
// budget that follows the whole limit stays as large while the jobs out take their memory.
TEST(ImageJobQueue, LimitsAreReadWithTheBytesOutCountedAsRoom) {
    std::uint64_t room = 200;  // what the machine has left now
    std::vector<std::uint64_t> heldSeen;
    ViewModel::ImageJobQueue queue(4, [&](std::uint64_t held) {
        heldSeen.push_back(held);
        const std::uint64_t whole = room + held;
        return ViewModel::ImageJobQueue::Limits{whole / 2, whole};
    });
    std::vector<std::shared_ptr<ViewModel::ImageJobQueue::Ticket>> tickets;
    const auto keep = [&tickets](std::shared_ptr<ViewModel::ImageJobQueue::Ticket> ticket) { tickets.push_back(std::move(ticket)); };
    queue.enqueue(60, keep);
    room -= 60;  // the job takes its memory
    queue.enqueue(40, keep);
    room -= 40;
    queue.enqueue(10, keep);  // 110 out of a budget of 100: waits
    EXPECT_EQ(heldSeen, (std::vector<std::uint64_t>{0, 60, 100}));
    EXPECT_EQ(tickets.size(), 2u);
    EXPECT_EQ(queue.budget(), 100u) << "the budget stays as the jobs take their memory";
    tickets.front()->release();
    EXPECT_EQ(tickets.size(), 3u);
}

// Drawings read again are each given the rest of the whole limit of the memory there is now, the
// bytes out not counted as room: the one let through first holds it before its reader has taken any
// of it, so that a second is not given it too, however much room the machine shows until then.
TEST(ImageJobQueue, DrawingsReadAgainNeverHoldTheWholeLimitTogether) {
    std::uint64_t room = 200;  // what the machine has left now
    ViewModel::ImageJobQueue queue(4, [&room](std::uint64_t held) {
        return ViewModel::ImageJobQueue::Limits{(room + held) / 2, room + held, room};
    });
    std::map<int, std::shared_ptr<ViewModel::ImageJobQueue::Ticket>> tickets;
    const auto job = [&tickets](int id) {
        return [&tickets, id](std::shared_ptr<ViewModel::ImageJobQueue::Ticket> ticket) { tickets[id] = std::move(ticket); };
    };
    using Place = ViewModel::ImageJobQueue::Place;
    queue.enqueue(30, job(0), Place::Last, ViewModel::ImageJobQueue::Lane::Drawings);
    queue.enqueueRest(50, job(1), Place::First);
    ASSERT_TRUE(tickets.count(1));
    EXPECT_EQ(tickets[1]->bytes(), 170u) << "the rest beside the drawing out";
    EXPECT_EQ(tickets[1]->wholeLimit(), 200u);
    queue.enqueueRest(50, job(2), Place::First);
    EXPECT_FALSE(tickets.count(2)) << "a second given the whole limit while the first has taken none of it yet";
    room = 40;  // the first reader takes its memory
    queue.enqueue(5, job(3), Place::Last, ViewModel::ImageJobQueue::Lane::Drawings);
    EXPECT_FALSE(tickets.count(2));
    EXPECT_FALSE(tickets.count(3)) << "a drawing started beside the one given the rest";
    room = 200;
    tickets[0]->release();
    EXPECT_FALSE(tickets.count(2)) << "given a rest of no more than its reader met";
    tickets[1]->release();
    ASSERT_TRUE(tickets.count(2));
    EXPECT_EQ(tickets[2]->bytes(), 200u) << "nothing out: all of the whole limit";
    EXPECT_EQ(tickets[2]->wholeLimit(), 200u);
    EXPECT_FALSE(tickets.count(3)) << "a drawing started beside the one given the rest";
}

// The budget of the jobs on their shares follows the whole limit: half of it, never less than the
// budget of 1.5 GiB where the whole limit has room for that, never more than the whole limit; a
// budget set (the tests') holds within the whole limit.
TEST(PictureLimits, BudgetFollowsTheWholeLimit) {
    struct Row {
        std::uint64_t whole;
        std::uint64_t set;
        std::uint64_t budget;
    };
    const std::uint64_t floor = ViewModel::PictureLimits::defaultMemoryBudget;
    const Row rows[] = {
        {GiB, 0, GiB},
        {floor, 0, floor},
        {3 * GiB, 0, floor},
        {4 * GiB, 0, 2 * GiB},
        {15 * GiB, 0, 15 * GiB / 2},
        {15 * GiB, 100 * MiB, 100 * MiB},
        {50 * MiB, 100 * MiB, 50 * MiB},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "whole " << (row.whole >> 20) << " MiB, set " << (row.set >> 20) << " MiB");
        ViewModel::PictureLimits::setMemoryBudget(row.set);
        EXPECT_EQ(ViewModel::PictureLimits::memoryBudget(row.whole), row.budget);
    }
    ViewModel::PictureLimits::setMemoryBudget(0);
}

// A compressed document of `head`, `fillerBytes` of `filler` and `tail`, deflated a megabyte at a
// time: a few hundred kilobytes for each hundred megabytes of filler.
QByteArray svgzOf(const QByteArray& head, char filler, std::uint64_t fillerBytes, const QByteArray& tail) {
    z_stream stream{};
    deflateInit2(&stream, 1, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray out;
    std::vector<unsigned char> buffer(1 << 20);
    const auto deflated = [&](const QByteArray& in, int flush) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
        stream.avail_in = uInt(in.size());
        int status = Z_OK;
        do {
            stream.next_out = buffer.data();
            stream.avail_out = uInt(buffer.size());
            status = deflate(&stream, flush);
            out.append(reinterpret_cast<const char*>(buffer.data()), qsizetype(buffer.size() - stream.avail_out));
        } while (stream.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
    };
    deflated(head, Z_NO_FLUSH);
    const QByteArray piece(1 << 20, filler);
    for (std::uint64_t made = 0; made < fillerBytes; made += std::uint64_t(piece.size()))
        deflated(fillerBytes - made < std::uint64_t(piece.size()) ? piece.left(qsizetype(fillerBytes - made)) : piece, Z_NO_FLUSH);
    deflated(tail, Z_FINISH);
    deflateEnd(&stream);
    return out;
}

// A document inflated past `inflated` bytes from a few hundred kilobytes: the root element, then
// blanks.
QByteArray svgzBomb(std::uint64_t inflated) {
    return svgzOf("<svg xmlns='http://www.w3.org/2000/svg' width='4000' height='3000'>", ' ', inflated, {});
}

struct AllowanceRow {
    const char* what;
    ViewModel::DeclaredPicture::Kind kind;
    QSize size;
    int decodedBytesPerPixel;
    double atLeast;  // seconds
};

// The processor time a reader is given, with the default base, against what the readers of the
// added-picture benchmark took idle (bench/added-pictures.sh): at least three times that for every
// real picture, so that a busy machine still reads it. A drawing is given the same minutes whatever
// it declares, a crafted one of a kilobyte as a long one on the largest canvas, and more than three
// times the slowest real drawing (a town map at 16000 x 11200) took; minutes, not hours.
TEST(PictureLimits, ProcessorTimeAllowance) {
    using Kind = ViewModel::DeclaredPicture::Kind;
    const AllowanceRow rows[] = {
        {"a 250-megapixel PNG", Kind::Raster, {18000, 14000}, 4, 3 * 11.5},
        {"a 100-megapixel PNG of 16 bits a channel", Kind::Raster, {10000, 10000}, 8, 3 * 7.9},
        {"a 48-megapixel HEIC", Kind::Heif, {8000, 6000}, 4, 3 * 15.9},
        {"a town map at 16000 x 11200", Kind::Vector, {16000, 11200}, 4, 3 * 74.0},
        {"one rectangle on 4000 x 3000", Kind::Vector, {4000, 3000}, 4, 3 * 74.0},
        {"the largest size a drawing can declare", Kind::Vector, {INT32_MAX, INT32_MAX}, 4, 3 * 74.0},
        {"a drawing that declares no size", Kind::Vector, {}, 4, 3 * 74.0},
    };
    ViewModel::PictureLimits::setProcessorTimeBase(std::chrono::seconds(0));
    std::optional<std::chrono::seconds> drawing;
    for (const AllowanceRow& row : rows) {
        SCOPED_TRACE(row.what);
        ViewModel::DeclaredPicture picture;
        picture.kind = row.kind;
        picture.size = row.size;
        picture.documentSize = row.kind == Kind::Vector ? std::uint64_t(row.size.width() & 0xFFFFFF) : 0;
        picture.decodedBytesPerPixel = row.decodedBytesPerPixel;
        const std::chrono::seconds allowance = ViewModel::readerProcessorTime(picture);
        EXPECT_GE(double(allowance.count()), row.atLeast);
        if (row.kind != Kind::Vector) continue;
        EXPECT_LE(allowance.count(), 15 * 60);
        if (!drawing) drawing = allowance;
        EXPECT_EQ(allowance, *drawing);
    }
}

// A compressed drawing is measured as the renderer reads it, inflated: its canvas and its document
// as the same drawing plain, within the memory and processor time it is given, whether it is stored
// as one gzip member or as several (as gzip writes data given in runs: cut before the root's size,
// or where the second member begins with the last byte of a read), with what follows the last
// member and begins none (padding) not counted; one that inflates without end is counted no
// further than the bound.
TEST(PictureLimits, CompressedDrawingIsMeasuredInflated) {
    QTemporaryDir dir;
    const QByteArray drawing = app_test::svgCircles(3000, 2000, 2000);
    ASSERT_GT(drawing.size(), 1 << 16);
    const QString plain = app_test::writeBytes(dir.path(), QStringLiteral("drawing.svg"), drawing);
    const ViewModel::DeclaredPicture svg = ViewModel::declarePicture(plain, ViewModel::Undefined);
    const QByteArray beforeSize = drawing.left(drawing.indexOf("width"));
    const struct {
        const char* what;
        QByteArray compressed;
    } forms[] = {
        {"one member", app_test::gzipped(drawing)},
        {"two members cut before the root's size", app_test::gzipped(beforeSize) + app_test::gzipped(drawing.mid(beforeSize.size()))},
        {"three members", app_test::gzipped(drawing.left(10)) + app_test::gzipped(drawing.mid(10, 5000)) + app_test::gzipped(drawing.mid(5010))},
        {"the second member beginning with a read's last byte", app_test::gzipMembersSplitBefore(drawing, 1 << 16)},
        {"a member and zeros", app_test::gzipped(drawing) + QByteArray(512, '\0')},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.what);
        const QString compressed = app_test::writeBytes(dir.path(), QStringLiteral("drawing.svgz"), form.compressed);
        const ViewModel::DeclaredPicture svgz = ViewModel::declarePicture(compressed, ViewModel::Undefined);
        EXPECT_EQ(svgz.kind, ViewModel::DeclaredPicture::Kind::Vector);
        EXPECT_EQ(svgz.size, QSize(3000, 2000));
        EXPECT_EQ(svgz.documentSize, std::uint64_t(drawing.size()));
        EXPECT_EQ(ViewModel::readerShare(svgz), ViewModel::readerShare(svg));
        EXPECT_EQ(ViewModel::readerProcessorTime(svgz), ViewModel::readerProcessorTime(svg));
        // The same pasted as data.
        EXPECT_EQ(ViewModel::declarePicture(form.compressed).documentSize, std::uint64_t(drawing.size()));
    }

    const std::uint64_t bound = ViewModel::PictureLimits::svgzInflatedBound;
    const QString bomb = app_test::writeBytes(dir.path(), QStringLiteral("bomb.svgz"), svgzBomb(bound + 8 * MiB));
    ASSERT_LT(QFileInfo(bomb).size(), qint64(4 * MiB));
    const ViewModel::DeclaredPicture inflated = ViewModel::declarePicture(bomb, ViewModel::Undefined);
    EXPECT_EQ(inflated.size, QSize(4000, 3000));
    EXPECT_EQ(inflated.documentSize, bound);
}

struct PrologRow {
    const char* what;
    QByteArray document;
    QSize declared;  // invalid: the document declares no size
};

// The root element's size is found past whatever the prolog holds, as the renderer reads it: the
// markup's own characters within comments, instructions, literals and the document type's internal
// subset (with comments, instructions and 400 entities of its own) end none of them; sizes given
// by entities (one referring to another, the first declaration of a name taken) and by character
// references; a view box written with commas; the encodings of two bytes a character; a prefixed
// root. A document whose root is no drawing, or whose size refers to an entity the document type
// does not declare, to one that refers to itself or to an external one, declares none. Each the
// same plain, compressed and pasted.
TEST(PictureLimits, DrawingPrologKeepsTheDeclaredSize) {
    const QByteArray root = "<svg xmlns='http://www.w3.org/2000/svg' width='300' height='200'><rect width='9' height='9'/></svg>";
    const QByteArray ns = "xmlns='http://www.w3.org/2000/svg'";
    QByteArray subset = "<!DOCTYPE svg PUBLIC '-//W3C//DTD SVG 1.1//EN' 'http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd' [\n"
                        "<!-- the subset's own: don't stop at ]> or at a quote -->\n<?subset ]> ' ?>\n"
                        "<!ENTITY % parameter 'ignored'>\n<!ELEMENT note (#PCDATA)>\n<!ATTLIST note kind CDATA \"a>b]\">\n";
    for (int i = 0; i < 400; ++i) subset += "<!ENTITY e" + QByteArray::number(i) + " \"value ]> ' " + QByteArray::number(i) + "\">\n";
    subset += "]>\n";
    const auto utf16 = [](const QByteArray& text, bool bigEndian) {
        QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
        for (const QChar character : QString::fromUtf8(text)) {
            const char16_t unit = character.unicode();
            const char high = char(unit >> 8), low = char(unit & 0xFF);
            bytes.append(bigEndian ? high : low).append(bigEndian ? low : high);
        }
        return bytes;
    };
    const QSize size(300, 200);
    const PrologRow rows[] = {
        {"an XML declaration and a comment holding markup", "<?xml version='1.0' encoding='UTF-8' standalone='no'?>\n"
                                                          "<!-- <svg width='1' height='1'> ' \" ]]> - -> -->\n" + root, size},
        {"an instruction holding '>'", "<?xml-stylesheet href='style.css?a>b' type='text/css'?>\n" + root, size},
        {"a document type with its internal subset", subset + root, size},
        {"sizes given by entities", "<!DOCTYPE svg [<!ENTITY h '200'><!ENTITY h '999'><!ENTITY w '&v;0'><!ENTITY v '30'>]>"
                                    "<svg " + ns + " width='&w;' height='&h;'/>", size},
        {"sizes given by entities after 400 others", subset.left(subset.size() - 3) + "<!ENTITY w '300'><!ENTITY h '200'>]>\n"
                                                     "<svg " + ns + " width='&w;' height='&h;'/>", size},
        {"character references", "<svg " + ns + " width='&#51;00' height='&#x32;00px'/>", size},
        {"a view box of commas and blanks", "<svg " + ns + " viewBox='0, 0, 300, 200'/>", size},
        {"UTF-16, little-endian", utf16("<?xml version='1.0' encoding='UTF-16'?>\n<!-- a comment -->\n" + root, false), size},
        {"UTF-16, big-endian, with the internal subset", utf16("<?xml version='1.0' encoding='UTF-16'?>\n" + subset + root, true), size},
        {"a prefixed root", "<svg:svg xmlns:svg='http://www.w3.org/2000/svg' width='300' height='200'/>", size},
        {"a root that is no drawing", "<?xml version='1.0'?>\n<html " + ns + " width='300' height='200'/>", {}},
        {"an entity not declared", "<svg " + ns + " width='&w;' height='200'/>", {}},
        {"an entity that refers to itself", "<!DOCTYPE svg [<!ENTITY w '&w;'>]><svg " + ns + " width='&w;' height='200'/>", {}},
        {"an external entity", "<!DOCTYPE svg [<!ENTITY w SYSTEM 'w.txt'>]><svg " + ns + " width='&w;' height='200'/>", {}},
    };
    QTemporaryDir dir;
    for (const PrologRow& row : rows) {
        SCOPED_TRACE(row.what);
        // The renderer's own reading of the document.
        QBuffer rendered;
        rendered.setData(row.document);
        rendered.open(QIODevice::ReadOnly);
        const QSize renderer = QImageReader(&rendered, "svg").size();
        EXPECT_EQ(renderer.isValid() ? renderer : QSize(), row.declared) << "by the renderer";
        const ViewModel::DeclaredPicture plain =
            ViewModel::declarePicture(app_test::writeBytes(dir.path(), QStringLiteral("drawing.svg"), row.document), ViewModel::Undefined);
        EXPECT_EQ(plain.size.isValid() ? plain.size : QSize(), row.declared);
        EXPECT_EQ(plain.kind, ViewModel::DeclaredPicture::Kind::Vector);
        EXPECT_EQ(ViewModel::declarePicture(row.document).size, plain.size) << "pasted";
        const ViewModel::DeclaredPicture compressed = ViewModel::declarePicture(
            app_test::writeBytes(dir.path(), QStringLiteral("drawing.svgz"), app_test::gzipped(row.document)), ViewModel::Undefined);
        EXPECT_EQ(compressed.size, plain.size) << "compressed";
    }
}

// A drawing's document written in pieces of a megabyte: `head`, `fillerBytes` of `piece` repeated,
// `tail`.
bool writeDocument(const QString& path, const QByteArray& head, const QByteArray& piece, std::uint64_t fillerBytes,
                   const QByteArray& tail) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(head) != head.size()) return false;
    QByteArray chunk;
    while (chunk.size() < (1 << 20)) chunk += piece;
    for (std::uint64_t written = 0; written < fillerBytes;) {
        const qsizetype length = qsizetype(std::min<std::uint64_t>(std::uint64_t(chunk.size()), fillerBytes - written));
        if (file.write(chunk.constData(), length) != length) return false;
        written += std::uint64_t(length);
    }
    return file.write(tail) == tail.size();
}

struct LongPrologRow {
    const char* what;
    QString name;
    QByteArray head;
    QByteArray piece;  // repeated to fill the prolog
    std::uint64_t fillerBytes;
    QByteArray tail;  // the prolog's end and the drawing
    bool compressed;
};

// The declaration of a drawing whose root comes after a long prolog holds no more memory for a
// prolog of 200 MB than for one of 1 MB, and a few megabytes at most, whatever the prolog is made
// of: a comment, a document type's internal subset of 400 entities, a processing instruction, a
// comment inflated from a compressed document. The size the root declares is found past it.
TEST(PictureLimits, DrawingPrologIsReadInFixedMemory) {
    constexpr std::uint64_t bound = 8 * MiB;
    const QByteArray drawing = app_test::svgCircles(3000, 2000, 20);
    const QByteArray declaration = "<?xml version='1.0' encoding='UTF-8'?>\n";
    const QByteArray entity = "<!ENTITY e \"" + QByteArray(512 * 1024 - 16, 'x') + "\">\n";
    const std::uint64_t large = 200 * MiB;
    const LongPrologRow rows[] = {
        {"a comment of 1 MB", QStringLiteral("comment.svg"), declaration + "<!--", "comment text ", MiB, "-->\n" + drawing, false},
        {"a comment of 200 MB", QStringLiteral("comment.svg"), declaration + "<!--", "comment text ", large, "-->\n" + drawing, false},
        {"an internal subset of 400 entities", QStringLiteral("subset.svg"), declaration + "<!DOCTYPE svg [\n", entity,
         400 * std::uint64_t(entity.size()), "]>\n" + drawing, false},
        {"a processing instruction of 200 MB", QStringLiteral("instruction.svg"), declaration + "<?padding ", "instruction ", large,
         "?>\n" + drawing, false},
        {"a compressed comment of 200 MB", QStringLiteral("comment.svgz"), {}, {}, 0, {}, true},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const qint64 free = QStorageInfo(dir.path()).bytesAvailable();
    ASSERT_GT(free, qint64(large + 100 * MiB)) << "the test's folder " << dir.path().toStdString() << " has " << (free >> 20)
                                                << " MiB free, less than the longest prolog needs";
    const ViewModel::DeclaredPicture twin =
        ViewModel::declarePicture(app_test::writeBytes(dir.path(), QStringLiteral("twin.svg"), drawing), ViewModel::Undefined);
    ASSERT_EQ(twin.size, QSize(3000, 2000));
    std::vector<std::uint64_t> peaks;
    for (const LongPrologRow& row : rows) {
        SCOPED_TRACE(row.what);
        const QString path = QDir(dir.path()).filePath(row.name);
        if (row.compressed)
            app_test::writeBytes(dir.path(), row.name, svgzOf(declaration + "<!--", 'x', large, "-->\n" + drawing));
        else
            ASSERT_TRUE(writeDocument(path, row.head, row.piece, row.fillerBytes, row.tail)) << "could not write " << path.toStdString();
        ASSERT_TRUE(velmora::test::markPeakResident()) << "/proc/self/clear_refs cannot be written";
        const std::uint64_t before = velmora::test::peakResidentBytes();
        const ViewModel::DeclaredPicture declared = ViewModel::declarePicture(path, ViewModel::Undefined);
        const std::uint64_t peak = velmora::test::peakResidentBytes() - before;
        QFile::remove(path);
        peaks.push_back(peak);
        EXPECT_EQ(declared.kind, ViewModel::DeclaredPicture::Kind::Vector);
        EXPECT_EQ(declared.size, QSize(3000, 2000));
        EXPECT_LE(peak, bound) << (peak >> 10) << " KiB held at the peak";
    }
    // Of the 200 MB comment against the 1 MB one.
    EXPECT_LE(peaks[1], peaks[0] + MiB) << (peaks[1] >> 10) << " KiB against " << (peaks[0] >> 10) << " KiB";
}

// The reader program's processes of this test, by pid: the children of its starters.
QStringList pictureProcesses() {
    QStringList found;
    for (const QString& starter : app_test::readerStarters())
        for (const QString& task : QDir(QStringLiteral("/proc/%1/task").arg(starter)).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile children(QStringLiteral("/proc/%1/task/%2/children").arg(starter, task));
            if (children.open(QIODevice::ReadOnly))
                for (const QByteArray& pid : children.readAll().simplified().split(' '))
                    if (!pid.isEmpty()) found << QString::fromLatin1(pid);
        }
    return found;
}

QByteArray oomScoreAdjustment(const QString& pid) {
    QFile file(QStringLiteral("/proc/%1/oom_score_adj").arg(pid));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

// Where memory runs short, the kernel ends a picture's process before the application: each sets
// its score to the most before it reads.
TEST(PictureReaders, PictureProcessesAreEndedFirstWhenMemoryRunsShort) {
    QTemporaryDir dir;
    ViewModel::PictureReaders::Request request;
    request.path = app_test::writeBytes(dir.path(), QStringLiteral("circles.svg"), app_test::svgCircles(3000, 3000, 3000));
    request.limits.memory = GiB;
    request.limits.processorTime = std::chrono::seconds(600);
    ViewModel::PictureReaders readers;
    auto reader = readers.start(request, [](ViewModel::PictureReaders::Result) {});
    QStringList processes;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        processes = pictureProcesses();
        return processes.size() == 1 && oomScoreAdjustment(processes.front()) == "1000";
    }, 30000)) << "picture processes " << processes.join(u' ').toStdString() << ", score adjustment "
               << (processes.isEmpty() ? "none" : oomScoreAdjustment(processes.front()).toStdString());
    EXPECT_EQ(oomScoreAdjustment(QString::number(QCoreApplication::applicationPid())), "0");
    reader->cancel();
}

struct RetryRow {
    const char* what;
    const char* name;
    QByteArray bytes;
    bool compressed;
    MediaItem::Error error;  // when not compressed
    int reads;               // how many readers the picture is given
    int processorSeconds;    // the setting of the base of the readers' processor time
};

// A reader is read again only where the new try has a higher limit than the one it met, with the
// limits lowered through the settings the program reads: a reader that met its memory limit on a
// share below the whole limit is read once more, alone, under the whole limit; one that met the
// whole limit, or its processor time, is not; nor is a damaged file whose reader printed the words
// of the image reader's refusal (from the file, or its name): it cannot be read.
TEST(PictureRetry, ReadAgainOnlyUnderAHigherLimit) {
    QImage flat(4000, 4000, QImage::Format_RGB32);
    flat.fill(QColor(40, 90, 160));
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        flat.save(&buffer, "PNG");
    }
    // An icon whose one entry says 16 x 16 and holds a 4000 x 4000 PNG: a share of a small icon.
    QByteArray ico("\0\0\1\0\1\0", 6);
    ico += QByteArray("\x10\x10\0\0\1\0\x20\0", 8);
    for (const quint32 value : {quint32(png.size()), quint32(22)})
        for (int shift = 0; shift < 32; shift += 8) ico += char(value >> shift & 0xFF);
    ico += png;
    // The icon's reader is given 10 s, five times the 2 s it had, for room at load 30; the drawing 2 s
    // (1 s beyond the base) of the seconds it takes whole.
    const RetryRow rows[] = {
        {"its memory met on a share below the whole limit", "icon.ico", ico, true, MediaItem::NoError, 2, 9},
        {"its memory met at the whole limit", "screen.gif", app_test::gifScreen(16000, 16000), false, MediaItem::TooLargeError, 1,
         1},
        {"its processor time met", "circles.svg", app_test::svgCircles(3000, 3000, 3000), false, MediaItem::TooLargeError, 1, 1},
        {"an XPM whose colour reads \"allocation limit\"", "colours.xpm", app_test::xpmNamingTheLimit(), false,
         MediaItem::InvalidFormatError, 1, 1},
        {"a damaged drawing that refers to \"#allocation limit\"", "drawing.svg", app_test::drawingNamingTheLimit(), false,
         MediaItem::InvalidFormatError, 1, 1},
        {"a damaged drawing whose name holds \"allocation limit\"", "past the allocation limit.svg", app_test::damagedDrawing(),
         false, MediaItem::InvalidFormatError, 1, 1},
    };
    QSettings().clear();
    QSettings().setValue(QStringLiteral("PictureReader/memoryLimitMiB"), 1024);
    ViewModel::PictureLimits::setDrawingProcessorTime(std::chrono::seconds(1));
    QTemporaryDir inputs;
    QTemporaryDir output;
    const auto settings = QSharedPointer<ViewModel::Settings>::create(nullptr);
    settings->setPath(output.path());
    const auto toolbar = QSharedPointer<ViewModel::AdvancedCompressingSettings>::create();
    toolbar->extensionTypeList()->setIndex(2);  // JPEG
    const auto provider = QSharedPointer<Base::Qml::ImageProvider>::create(Qt::IgnoreAspectRatio);
    const velmora::test::LogCapture log;
    for (const RetryRow& row : rows) {
        SCOPED_TRACE(row.what);
        QSettings().setValue(QStringLiteral("PictureReader/processorTimeSeconds"), row.processorSeconds);
        ViewModel::PictureLimits::readSettings();
        const QString path = app_test::writeBytes(inputs.path(), QString::fromLatin1(row.name), row.bytes);
        const auto item = QSharedPointer<MediaItem>::create(path, settings, toolbar, provider);
        ASSERT_TRUE(app_test::waitFinished(*item, 120000));
        // A flat picture comes out larger as a JPEG than as the PNG it was: written, with a warning.
        EXPECT_EQ(item->outputAvailable(), row.compressed);
        if (!row.compressed) {
            EXPECT_EQ(item->error(), row.error);
        }
        int reads = 0;
        for (const auto& record : log.records())
            if (QString::fromStdString(record.message).startsWith(path + QStringLiteral(": read by a picture reader"))) ++reads;
        EXPECT_EQ(reads, row.reads);
    }
    QSettings().clear();
    ViewModel::PictureLimits::readSettings();
    ViewModel::PictureLimits::setDrawingProcessorTime(std::chrono::seconds(0));
}

}  // namespace
