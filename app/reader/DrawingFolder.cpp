// A drawing's files kept to its folder (DrawingFolder.h), through a handler of Qt's file engines:
// Qt asks each handler for the engine of every file it is about to open or look at, before its own.
// A file the folder lets through is still opened by an engine of ours, which reads only regular
// files and no file that is open already to be drawn.
#include "app/reader/DrawingFolder.h"
#include "app/reader/FileKind.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>
#include <QtCore/private/qabstractfileengine_p.h>
#include <QtCore/private/qfsfileengine_p.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace PictureReader {

namespace {

// Whether `path` is `folder` or lies below it (both without a trailing slash, but the root).
bool within(const QByteArray& path, const QByteArray& folder) {
    if (folder.isEmpty() || !path.startsWith(folder)) return false;
    return path.size() == folder.size() || folder.endsWith('/') || path.at(folder.size()) == '/';
}

QByteArray canonical(const QByteArray& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.constData(), resolved) ? QByteArray(resolved) : QByteArray();
}

// The drawing's path as given and made absolute, its folder as a path and canonical; all empty for a
// pasted drawing. Worked out as strings but the canonical folder, before any handler is registered.
struct Paths {
    QByteArray drawing;
    QByteArray absoluteDrawing;
    QByteArray folder;
    QByteArray canonicalFolder;
    QByteArray readFrom;  // the name its own file is read by
};

Paths pathsOf(const QString& drawing, const QString& readFrom) {
    Paths paths;
    if (drawing.isEmpty()) return paths;
    paths.readFrom = QFile::encodeName(readFrom.isEmpty() ? drawing : readFrom);
    const QString absolute = QDir::cleanPath(QDir::isAbsolutePath(drawing) ? drawing : QDir::currentPath() + u'/' + drawing);
    const qsizetype slash = absolute.lastIndexOf(u'/');
    paths.drawing = QFile::encodeName(drawing);
    paths.absoluteDrawing = QFile::encodeName(absolute);
    paths.folder = QFile::encodeName(slash > 0 ? absolute.left(slash) : QStringLiteral("/"));
    paths.canonicalFolder = canonical(paths.folder);
    return paths;
}

// A file as the system knows it, whatever path leads to it.
using Identity = std::pair<dev_t, ino_t>;

// Gzip data inflated as it is read: what `pull` gives (its bytes, 0 at their end, -1 on failure).
// As gzip reads it: member after member, for as long as what follows a member begins another; what
// follows that is not (padding) is not the data's.
class Gunzip {
public:
    using Pull = std::function<qint64(char*, qint64)>;

    Gunzip() { ready_ = inflateInit2(&stream_, 16 + MAX_WBITS) == Z_OK; }
    ~Gunzip() {
        if (ready_) inflateEnd(&stream_);
    }
    Gunzip(const Gunzip&) = delete;
    Gunzip& operator=(const Gunzip&) = delete;

    // Up to `length` bytes inflated into `out`: how many, 0 at the end (also of data cut short,
    // which the document's reader then finds cut short), -1 for damaged data.
    qint64 read(char* out, qint64 length, const Pull& pull) {
        if (!ready_) return -1;
        if (ended_ || length <= 0) return 0;
        stream_.next_out = reinterpret_cast<Bytef*>(out);
        stream_.avail_out = uInt(std::min<qint64>(length, qint64{1} << 30));
        const uInt wanted = stream_.avail_out;
        while (stream_.avail_out == wanted && !ended_) {
            if (memberEnded_) {
                const int another = memberFollows(pull);
                if (another < 0) return -1;
                if (another == 0) {
                    ended_ = true;
                    break;
                }
                if (inflateReset(&stream_) != Z_OK) return -1;
                memberEnded_ = false;
            }
            if (stream_.avail_in == 0) {
                const qint64 got = more(pull);
                if (got < 0) return -1;
                if (got == 0) {
                    ended_ = true;
                    break;
                }
            }
            const int status = inflate(&stream_, Z_NO_FLUSH);
            if (status == Z_STREAM_END) memberEnded_ = true;
            else if (status != Z_OK) return -1;
        }
        return qint64(wanted - stream_.avail_out);
    }

private:
    // More input after what is left unread (moved to the buffer's start): what `pull` gave.
    qint64 more(const Pull& pull) {
        const std::size_t kept = stream_.avail_in;
        if (kept > 0 && stream_.next_in != reinterpret_cast<Bytef*>(input_.data())) std::memmove(input_.data(), stream_.next_in, kept);
        const qint64 got = pull(input_.data() + kept, qint64(input_.size() - kept));
        stream_.next_in = reinterpret_cast<Bytef*>(input_.data());
        stream_.avail_in = uInt(kept + std::size_t(std::max<qint64>(got, 0)));
        return got;
    }
    // 1 when the input goes on with a member's magic number, 0 when it ends or goes on otherwise,
    // -1 when it cannot be read.
    int memberFollows(const Pull& pull) {
        while (stream_.avail_in < 2) {
            const qint64 got = more(pull);
            if (got < 0) return -1;
            if (got == 0) return 0;
        }
        return stream_.next_in[0] == 0x1f && stream_.next_in[1] == 0x8b ? 1 : 0;
    }

    z_stream stream_{};
    bool ready_ = false;
    bool memberEnded_ = false;
    bool ended_ = false;
    std::vector<char> input_ = std::vector<char>(std::size_t{1} << 16);
};

// A descriptor, closed with its last owner.
struct Descriptor {
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    const int fd;
};

qint64 readAgain(int fd, char* to, qint64 most) {
    for (;;) {
        const ssize_t got = ::read(fd, to, std::size_t(most));
        if (got >= 0 || errno != EINTR) return qint64(got);
    }
}

// A file's document from its start, read at offsets of its own (the descriptor's offset is the
// drawing reader's), inflated when compressed.
DocumentChunks chunksOf(std::shared_ptr<Descriptor> file, bool compressed) {
    struct Reading {
        std::shared_ptr<Descriptor> file;
        off_t offset = 0;
        std::unique_ptr<Gunzip> gunzip;
        bool ended = false;
    };
    auto reading = std::make_shared<Reading>();
    reading->file = std::move(file);
    if (compressed) reading->gunzip = std::make_unique<Gunzip>();
    return [reading]() -> QByteArray {
        if (reading->ended) return {};
        const auto pull = [&reading](char* to, qint64 most) -> qint64 {
            for (;;) {
                const ssize_t got = ::pread(reading->file->fd, to, std::size_t(most), reading->offset);
                if (got < 0 && errno == EINTR) continue;
                if (got > 0) reading->offset += got;
                return qint64(got);
            }
        };
        QByteArray chunk(qsizetype{1} << 16, Qt::Uninitialized);
        const qint64 made = reading->gunzip ? reading->gunzip->read(chunk.data(), chunk.size(), pull) : pull(chunk.data(), chunk.size());
        if (made <= 0) {
            reading->ended = true;
            return {};
        }
        chunk.resize(qsizetype(made));
        return chunk;
    };
}

// The document of the file at `path` while it is the file `identity` (a regular one), read anew
// each time: a drawing opened as a picture is read again by its name, not kept open.
Document documentOf(const QString& path, const Identity& identity, bool compressed) {
    const QByteArray name = QFile::encodeName(path);
    return [name, identity, compressed]() -> DocumentChunks {
        const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) return [] { return QByteArray(); };
        auto file = std::make_shared<Descriptor>(fd);
        struct stat status {};
        if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || Identity{status.st_dev, status.st_ino} != identity)
            return [] { return QByteArray(); };
        return chunksOf(std::move(file), compressed);
    };
}

// Whether data begins as a document of markup does: past byte order marks, blanks and the zeros of a
// wide encoding, with "<".
bool beginsMarkup(const char* data, qsizetype size) {
    qsizetype at = 0;
    if (size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0) at = 3;
    for (; at < size; ++at) {
        const unsigned char c = static_cast<unsigned char>(data[at]);
        if (c == '<') return true;
        if (c != 0 && c != 0xFE && c != 0xFF && c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    }
    return false;
}

// How much of a file's start tells whether it is a drawing.
constexpr qsizetype headLength = 512;

}  // namespace

// What the handler and the engines it made share: the drawing's paths, the files open to be drawn
// now (the drawing's own for as long as it loads), the drawings open as pictures of the document,
// and what was refused and opened while the document loaded, with who asked.
class DrawingFolder::State {
public:
    State(const QString& drawing, const QString& readFrom) : paths(pathsOf(drawing, readFrom)) {
        struct stat status {};
        if (!paths.drawing.isEmpty() && ::stat(paths.readFrom.constData(), &status) == 0)
            open_.insert({status.st_dev, status.st_ino});
    }

    void loading(const QXmlStreamReader* document) {
        std::lock_guard lock(mutex_);
        document_ = document;
        documentThread_ = std::this_thread::get_id();
    }

    void refuse(const QString& file, LeftOutReason reason, const QString& why) {
        std::lock_guard lock(mutex_);
        const auto [within, position] = asker();
        if (!refusals_.empty()) {
            const Refusal& last = refusals_.back();
            // The same element (or drawing) asking again: under the same name, or another with a suffix.
            const bool again = within < 0 ? position >= 0 && last.within < 0 && last.position == position
                                          : last.within == within && (last.file == file || file.startsWith(last.file + u'.'));
            if (again) return;
        }
        refusals_.push_back(Refusal{within, position, file, reason, why});
    }
    std::vector<Refusal> refusals() const {
        std::lock_guard lock(mutex_);
        return refusals_;
    }

    // A drawing opened as a picture of the document while it loads, kept by its name and what file
    // it is: its index, which it goes by while open, or -1 when no document loads here.
    int openDrawing(const QString& file, const Identity& identity, bool compressed) {
        std::lock_guard lock(mutex_);
        if (!document_ || std::this_thread::get_id() != documentThread_) return -1;
        const auto [within, position] = asker();
        opened_.push_back(Opened{within, position, file, identity, compressed});
        const int index = int(opened_.size()) - 1;
        openDrawings_.push_back(index);
        return index;
    }
    void closeDrawing(int index) {
        std::lock_guard lock(mutex_);
        const auto found = std::find(openDrawings_.rbegin(), openDrawings_.rend(), index);
        if (found != openDrawings_.rend()) openDrawings_.erase(std::next(found).base());
    }
    std::vector<OpenedDrawing> openedDrawings() const {
        std::lock_guard lock(mutex_);
        std::vector<OpenedDrawing> drawings;
        for (const Opened& opened : opened_)
            drawings.push_back({opened.within, opened.position, opened.file, documentOf(opened.file, opened.identity, opened.compressed)});
        return drawings;
    }

    // False when the file is open already to be drawn.
    bool enter(const Identity& file) {
        std::lock_guard lock(mutex_);
        return open_.insert(file).second;
    }
    void leave(const Identity& file) {
        std::lock_guard lock(mutex_);
        open_.erase(file);
    }

    const Paths paths;
    // The thread that opens the drawing's document, while it does.
    std::atomic<std::thread::id> openingDocument{};
    bool compressed = false;

private:
    struct Opened {
        int within;
        qint64 position;
        QString file;
        Identity identity;
        bool compressed;
    };

    // Who asks for a file now (the mutex held): the drawing open innermost, else the document where
    // it is, read on the thread that loads it.
    std::pair<int, qint64> asker() const {
        if (std::this_thread::get_id() != documentThread_ || !document_) return {-1, -1};
        if (!openDrawings_.empty()) return {openDrawings_.back(), -1};
        return {-1, document_->characterOffset()};
    }

    mutable std::mutex mutex_;
    const QXmlStreamReader* document_ = nullptr;
    std::thread::id documentThread_;
    std::vector<Refusal> refusals_;
    std::vector<Opened> opened_;
    std::vector<int> openDrawings_;
    std::set<Identity> open_;
};

namespace {

// A file refused: it cannot be opened and does not exist, whatever is at its path.
class RefusedFile final : public QAbstractFileEngine {
public:
    explicit RefusedFile(const QString& name) : name_(name) {}

    bool open(QIODevice::OpenMode, std::optional<QFile::Permissions>) override {
        setError(QFile::PermissionsError, QStringLiteral("not a file the drawing may read"));
        return false;
    }
    FileFlags fileFlags(FileFlags) const override { return {}; }
    QString fileName(FileName) const override { return name_; }
    void setFileName(const QString& name) override { name_ = name; }

private:
    QString name_;
};

// A file of the drawing's folder, read as Qt reads a file, once opened: only a regular one, and
// only while it is not open already to be drawn. It is opened without waiting (a named pipe would
// wait for a writer for good) and looked at as opened, so that what is read is what was looked at.
// A drawing among them (a document of markup) is kept for the count of what it leaves out; a
// compressed one (gzip whose data inflated is such a document) is read as that document inflated,
// as the document of the drawing itself is. Its names are those of its path (an engine given an
// open file forgets them).
class FolderFile final : public QFSFileEngine {
public:
    FolderFile(const QString& name, std::shared_ptr<DrawingFolder::State> state)
        : QFSFileEngine(name), names_(name), state_(std::move(state)) {}
    ~FolderFile() override {
        closeInflated();
        leave();
    }

    bool open(QIODevice::OpenMode mode, std::optional<QFile::Permissions>) override {
        if (mode & (QIODevice::WriteOnly | QIODevice::Append | QIODevice::Truncate)) {
            setError(QFile::OpenError, QStringLiteral("a drawing's files are only read"));
            return false;
        }
        const QByteArray path = QFile::encodeName(names_.fileName(DefaultName));
        const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) {
            const int error = errno;
            return refuse(-1, LeftOutReason::NotAFile, QStringLiteral("cannot be opened: ") + systemErrorText(error));
        }
        struct stat status {};
        if (::fstat(fd, &status) != 0) return refuse(fd, LeftOutReason::NotAFile, QStringLiteral("cannot be looked at"));
        if (!S_ISREG(status.st_mode)) return refuse(fd, LeftOutReason::NotAFile, fileKind(status.st_mode));
        const Identity identity{status.st_dev, status.st_ino};
        if (!state_->enter(identity))
            return refuse(fd, LeftOutReason::NotDrawn, QStringLiteral("a drawing being drawn already: it would be drawn within itself"));
        entered_ = identity;
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        char head[headLength];
        const ssize_t headRead = ::pread(fd, head, sizeof head, 0);
        const bool gzip = headRead >= 2 && static_cast<unsigned char>(head[0]) == 0x1f && static_cast<unsigned char>(head[1]) == 0x8b;
        if (gzip && openInflated(fd)) return true;
        if (!QFSFileEngine::open(mode | QIODevice::Unbuffered, fd, QFile::AutoCloseHandle)) {
            leave();
            return false;
        }
        if (!gzip && headRead > 0 && beginsMarkup(head, qsizetype(headRead))) keep(false);
        return true;
    }
    bool close() override {
        const bool closed = inflated_ ? true : QFSFileEngine::close();
        closeInflated();
        leave();
        return closed;
    }
    qint64 read(char* data, qint64 length) override {
        if (!inflated_) return QFSFileEngine::read(data, length);
        qint64 made = std::min<qint64>(length, pending_.size());
        if (made > 0) {
            std::memcpy(data, pending_.constData(), std::size_t(made));
            pending_.remove(0, made);
        }
        if (made < length) {
            const qint64 more = gunzip_->read(data + made, length - made, [this](char* to, qint64 most) { return readAgain(fd_, to, most); });
            if (more < 0) {
                setError(QFile::ReadError, QStringLiteral("the compressed drawing is damaged"));
                return made > 0 ? made : -1;
            }
            made += more;
        }
        position_ += made;
        return made;
    }
    bool isSequential() const override { return inflated_ || QFSFileEngine::isSequential(); }
    qint64 pos() const override { return inflated_ ? position_ : QFSFileEngine::pos(); }
    bool seek(qint64 offset) override { return inflated_ ? offset == position_ : QFSFileEngine::seek(offset); }
    QString fileName(FileName kind) const override { return names_.fileName(kind); }
    FileFlags fileFlags(FileFlags type) const override { return names_.fileFlags(type); }
    void setFileName(const QString& name) override {
        closeInflated();
        leave();
        names_.setFileName(name);
        QFSFileEngine::setFileName(name);
    }

private:
    // The file read as its data inflated, where that is a document of markup; else (the file
    // rewound) as it is.
    bool openInflated(int fd) {
        auto gunzip = std::make_unique<Gunzip>();
        QByteArray start(headLength, Qt::Uninitialized);
        const qint64 made = gunzip->read(start.data(), start.size(), [fd](char* to, qint64 most) { return readAgain(fd, to, most); });
        if (made <= 0 || !beginsMarkup(start.constData(), qsizetype(made))) {
            ::lseek(fd, 0, SEEK_SET);
            return false;
        }
        start.resize(qsizetype(made));
        pending_ = start;
        gunzip_ = std::move(gunzip);
        fd_ = fd;
        inflated_ = true;
        position_ = 0;
        keep(true);
        return true;
    }
    void closeInflated() {
        if (!inflated_) return;
        gunzip_.reset();
        pending_.clear();
        ::close(fd_);
        fd_ = -1;
        inflated_ = false;
    }
    // A drawing opened as a picture: kept while the document loads.
    void keep(bool compressed) {
        if (entered_) drawing_ = state_->openDrawing(names_.fileName(DefaultName), *entered_, compressed);
    }
    bool refuse(int fd, LeftOutReason reason, const QString& why) {
        if (fd >= 0) ::close(fd);
        state_->refuse(names_.fileName(DefaultName), reason, why);
        setError(QFile::OpenError, why);
        return false;
    }
    void leave() {
        if (drawing_ >= 0) state_->closeDrawing(drawing_);
        drawing_ = -1;
        if (entered_) state_->leave(*entered_);
        entered_.reset();
    }

    QFSFileEngine names_;
    const std::shared_ptr<DrawingFolder::State> state_;
    std::optional<Identity> entered_;
    int drawing_ = -1;
    // Read inflated: the file, the inflater, what was inflated to look at and not read yet.
    bool inflated_ = false;
    int fd_ = -1;
    std::unique_ptr<Gunzip> gunzip_;
    QByteArray pending_;
    qint64 position_ = 0;
};

// A compressed drawing's own file, read as its document inflated: a file of the drawing's name,
// so that the drawing reader makes its references paths in its folder, as for a plain drawing; read
// by the name it is read by.
class InflatedDocument final : public QFSFileEngine {
public:
    InflatedDocument(const QString& name, const QByteArray& readFrom) : QFSFileEngine(name), readFrom_(readFrom) {}
    ~InflatedDocument() override { closeFile(); }

    bool open(QIODevice::OpenMode mode, std::optional<QFile::Permissions>) override {
        if ((mode & (QIODevice::WriteOnly | QIODevice::Append | QIODevice::Truncate)) || fd_ >= 0) {
            setError(QFile::OpenError, QStringLiteral("a compressed drawing is only read, once"));
            return false;
        }
        // Without waiting, and read only as a regular file (without waiting on one does nothing).
        fd_ = ::open(readFrom_.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd_ < 0) {
            setError(QFile::OpenError, systemErrorText(errno));
            return false;
        }
        struct stat status {};
        if (::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) {
            closeFile();
            setError(QFile::OpenError, QStringLiteral("not a regular file"));
            return false;
        }
        gunzip_ = std::make_unique<Gunzip>();
        return true;
    }
    bool close() override {
        closeFile();
        return true;
    }
    qint64 read(char* data, qint64 length) override {
        if (!gunzip_) return -1;
        const qint64 made = gunzip_->read(data, length, [this](char* to, qint64 most) { return readAgain(fd_, to, most); });
        if (made < 0) setError(QFile::ReadError, QStringLiteral("the compressed drawing is damaged"));
        else made_ += made;
        return made;
    }
    bool isSequential() const override { return true; }
    qint64 pos() const override { return made_; }
    bool seek(qint64 offset) override { return offset == made_; }

private:
    void closeFile() {
        gunzip_.reset();
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    const QByteArray readFrom_;
    int fd_ = -1;
    std::unique_ptr<Gunzip> gunzip_;
    qint64 made_ = 0;
};

}  // namespace

class DrawingFolder::Handler final : public QAbstractFileEngineHandler {
public:
    // Registered with Qt as it is made: what it goes by is worked out before.
    explicit Handler(std::shared_ptr<State> state) : state_(std::move(state)) {}

    QAbstractFileEngine* create(const QString& fileName) const override {
        // An empty name opens nothing.
        if (fileName.isEmpty()) return nullptr;
        const Paths& paths = state_->paths;
        const QByteArray path = QFile::encodeName(fileName);
        // The drawing's own file is read as it was given, also where it is a link to a file
        // elsewhere: as its document once, and as a picture never (it is open to be drawn).
        if (!paths.drawing.isEmpty() && (path == paths.drawing || path == paths.absoluteDrawing)) {
            if (state_->openingDocument.load() == std::this_thread::get_id())
                return state_->compressed ? new InflatedDocument(fileName, paths.readFrom) : nullptr;
            return new FolderFile(fileName, state_);
        }
        if (allowed(fileName, path)) return new FolderFile(fileName, state_);
        return new RefusedFile(fileName);
    }

private:
    bool allowed(const QString& fileName, const QByteArray& path) const {
        const Paths& paths = state_->paths;
        const auto refuse = [&](LeftOutReason reason, const QString& why) {
            state_->refuse(fileName, reason, why);
            return false;
        };
        if (paths.drawing.isEmpty())
            return refuse(LeftOutReason::OutsideFolder, QStringLiteral("a pasted drawing has no folder to read pictures from"));
        if (paths.canonicalFolder.isEmpty())
            return refuse(LeftOutReason::OutsideFolder, QStringLiteral("the drawing's folder cannot be resolved"));
        if (!path.startsWith('/'))
            return refuse(LeftOutReason::NotDrawn, QStringLiteral("not a path in the drawing's folder"));
        const QByteArray resolved = canonical(path);
        if (!resolved.isEmpty()) {
            if (within(resolved, paths.canonicalFolder)) return true;
            return refuse(LeftOutReason::OutsideFolder, QStringLiteral("outside the drawing's folder"));
        }
        // Nothing is there (or the way there cannot be followed): refused all the same, said to lie
        // outside only where its path leads out.
        const QByteArray lexical = QFile::encodeName(QDir::cleanPath(fileName));
        if (!within(lexical, paths.folder) && !within(lexical, paths.canonicalFolder))
            return refuse(LeftOutReason::OutsideFolder, QStringLiteral("outside the drawing's folder"));
        return refuse(LeftOutReason::NotAFile, QStringLiteral("not there"));
    }

    const std::shared_ptr<State> state_;
};

DrawingFolder::DrawingFolder(const QString& drawing, const QString& readFrom)
    : state_(std::make_shared<State>(drawing, readFrom)), handler_(std::make_unique<Handler>(state_)) {}

DrawingFolder::~DrawingFolder() = default;

bool DrawingFolder::openDocument(QFile& document, bool compressed) {
    state_->compressed = compressed;
    state_->openingDocument.store(std::this_thread::get_id());
    const bool opened = document.open(QIODevice::ReadOnly);
    state_->openingDocument.store(std::thread::id());
    return opened;
}

void DrawingFolder::loading(const QXmlStreamReader* document) { state_->loading(document); }

std::vector<DrawingFolder::Refusal> DrawingFolder::refusals() const { return state_->refusals(); }

std::vector<DrawingFolder::OpenedDrawing> DrawingFolder::openedDrawings() const { return state_->openedDrawings(); }

QByteArray inflatedDrawing(const QByteArray& compressed) {
    Gunzip gunzip;
    qsizetype taken = 0;
    const auto pull = [&](char* to, qint64 most) {
        const qint64 length = std::min<qint64>(most, compressed.size() - taken);
        std::memcpy(to, compressed.constData() + taken, std::size_t(length));
        taken += length;
        return length;
    };
    QByteArray document;
    char chunk[1 << 16];
    for (;;) {
        const qint64 made = gunzip.read(chunk, sizeof chunk, pull);
        if (made < 0) return {};
        if (made == 0) return document;
        document.append(chunk, made);
    }
}

Document documentOf(const QString& drawing, bool compressed) {
    const QByteArray path = QFile::encodeName(drawing);
    return [path, compressed]() -> DocumentChunks {
        const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) return [] { return QByteArray(); };
        auto file = std::make_shared<Descriptor>(fd);
        struct stat status {};
        if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return [] { return QByteArray(); };
        return chunksOf(std::move(file), compressed);
    };
}

Document documentOf(const QByteArray& data) {
    return [data]() -> DocumentChunks {
        return [data, given = false]() mutable { return std::exchange(given, true) ? QByteArray() : data; };
    };
}

}  // namespace PictureReader
