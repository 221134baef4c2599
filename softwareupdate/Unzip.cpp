// Zip extraction over minizip with stdio file callbacks of our own.
#include "softwareupdate/Unzip.h"

#include "softwareupdate/SafeTree.h"

#include <minizip/unzip.h>

#include <boost/format.hpp>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <memory>
#include <system_error>
#include <vector>

namespace velmora::minizipcxx {

namespace {

using archive::SafeTree;

// The read test must come first: minizip opens an archive with READ | EXISTING (1 | 4 = 5), and 5
// masked with the filter 3 is READ, so the mode is "rb". Were EXISTING tested first, the archive
// would be opened "r+b" and would need write permission.
voidpf vel_fopen(voidpf, const void* filename, int mode) {
    if (!filename) return nullptr;
    const char* openMode = nullptr;
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) == ZLIB_FILEFUNC_MODE_READ) openMode = "rb";
    else if (mode & ZLIB_FILEFUNC_MODE_EXISTING) openMode = "r+b";
    else if (mode & ZLIB_FILEFUNC_MODE_CREATE) openMode = "wb";
    if (!openMode) return nullptr;
    return std::fopen(static_cast<const char*>(filename), openMode);
}
// With an item size of 1 the result is a byte count, so a short read reports how much arrived;
// vel_ferror tells an error from the end of the file.
uLong vel_fread(voidpf, voidpf stream, void* buf, uLong size) {
    return static_cast<uLong>(std::fread(buf, 1, size, static_cast<FILE*>(stream)));
}
uLong vel_fwrite(voidpf, voidpf stream, const void* buf, uLong size) {
    return static_cast<uLong>(std::fwrite(buf, 1, size, static_cast<FILE*>(stream)));
}
ZPOS64_T vel_tell64(voidpf, voidpf stream) { return static_cast<ZPOS64_T>(::ftello(static_cast<FILE*>(stream))); }
// Any failure becomes -1, as minizip tests only for zero or not.
long vel_fseek64(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    if (origin > 2) return -1;  // minizip's set, current and end are stdio's 0, 1 and 2
    return ::fseeko(static_cast<FILE*>(stream), static_cast<off_t>(offset), origin) == 0 ? 0 : -1;
}
int vel_fclose(voidpf, voidpf stream) { return std::fclose(static_cast<FILE*>(stream)); }
int vel_ferror(voidpf, voidpf stream) { return std::ferror(static_cast<FILE*>(stream)); }

// Category and number, such as "system:13" for EACCES, so the text doesn't depend on the locale.
std::string errorText(int error) {
    const std::error_code code(error, std::system_category());
    return std::string(code.category().name()) + ":" + std::to_string(code.value());
}

constexpr std::size_t nameBufferSize = 1024;
constexpr std::size_t bufferSize = 8192;
constexpr std::size_t maxLinkTarget = 4096;

// Closes the entry opened in the archive when the entry's work ends, unless it was closed (and its
// CRC checked) on the way.
struct CurrentFile {
    std::shared_ptr<void> archive;
    bool open = false;
    ~CurrentFile() {
        if (open) unzCloseCurrentFile(archive.get());
    }
    // The flag is cleared first, so the destructor doesn't close again even when this close fails.
    // minizip compares the CRC only if the entry's data has been read to its end.
    int close() {
        open = false;
        return unzCloseCurrentFile(archive.get());
    }
};

// Extracts the entry the archive is positioned on and leaves moving to the next one to start. The
// name is checked before anything is created; then a folder, a link or a regular file is made.
// Each failure sends one message and returns an Unzip code.
int extractCurrentFile(UnzipDelegate& delegate, const std::shared_ptr<void>& archive, SafeTree& tree) {
    unz_file_info64 info{};
    std::array<char, nameBufferSize> nameBuffer{};
    std::array<char, nameBufferSize> extra{};
    int result = unzGetCurrentFileInfo64(archive.get(), &info, nameBuffer.data(), nameBuffer.size(), extra.data(),
                                         extra.size(), nullptr, 0);
    if (result != UNZ_OK) {
        delegate.unzipErrorMessage((boost::format("error %1% with zipfile in unzGetCurrentFileInfo") % result).str());
        return Unzip::ZipError;
    }
    // minizip copies only what fits but reports the full length: 1023 bytes pass, 1024 are
    // refused. Without this test the string below would be built from bytes past the buffer.
    if (info.size_filename >= nameBuffer.size()) {
        delegate.unzipErrorMessage("entry name is too long");
        return Unzip::CreateError;
    }
    const std::string rawName(nameBuffer.data(), info.size_filename);
    // Bit 11: the name is UTF-8; otherwise every byte is one character.
    const std::string name = (info.flag & 0x0800) ? archive::dropInvalidUtf8(rawName) : archive::latin1ToUtf8(rawName);
    const std::vector<std::string> parts = SafeTree::split(name);
    if (parts.empty()) {
        delegate.unzipErrorMessage((boost::format("refused entry name '%1%'") % name).str());
        return Unzip::CreateError;
    }
    const std::string path = tree.pathOf(parts);

    // A trailing slash of either kind marks a folder; it has no data to read, so the entry is
    // never opened.
    if (name.back() == '/' || name.back() == '\\') {
        const int error = tree.makeDirectories(parts);
        if (error != 0) {
            delegate.unzipErrorMessage(
                (boost::format("can't create directory '%1%', error: %2%") % path % errorText(error)).str());
            return Unzip::CreateError;
        }
        return Unzip::Ok;
    }

    CurrentFile current{archive};
    result = unzOpenCurrentFilePassword(archive.get(), nullptr);
    if (result != UNZ_OK) {
        delegate.unzipErrorMessage((boost::format("error %1% with zipfile in unzOpenCurrentFilePassword") % result).str());
        return Unzip::ZipError;
    }
    current.open = true;

    // The upper half of the external attributes holds the Unix mode: 0xA1FF0000 gives 0xA1FF,
    // octal 0120777, a symbolic link. A mode of 0 has no link type and is handled as a regular
    // file.
    const unsigned long unixMode = (info.external_fa >> 16) & 0xFFFF;
    std::vector<char> buffer(bufferSize, 0);
    if ((unixMode & S_IFMT) == S_IFLNK) {
        // A link: its data is the target, made a link only when it stays inside the destination.
        std::string target;
        for (;;) {
            const int n = unzReadCurrentFile(archive.get(), buffer.data(), static_cast<unsigned>(buffer.size()));
            if (n < 0) {
                delegate.unzipErrorMessage((boost::format("error %1% with zipfile in unzReadCurrentFile") % n).str());
                return Unzip::ZipError;
            }
            if (n == 0) break;
            target.append(buffer.data(), static_cast<std::size_t>(n));
            // Stops a huge "target" from filling memory: the string exceeds the limit by at most
            // one buffer. The size is tested again after the close to refuse it.
            if (target.size() > maxLinkTarget) break;
        }
        // Closed before the link is made, so a target that fails its CRC check never becomes a
        // link.
        result = current.close();
        if (result != UNZ_OK) {
            delegate.unzipErrorMessage((boost::format("error %1% with zipfile in unzCloseCurrentFile") % result).str());
            return Unzip::ZipError;
        }
        if (target.size() > maxLinkTarget || !tree.isSafeLink(parts, target)) {
            delegate.unzipErrorMessage((boost::format("refused link '%1%' to '%2%'") % path % target).str());
            return Unzip::CreateError;
        }
        const int error = tree.createSymlink(parts, target);
        if (error != 0) {
            delegate.unzipErrorMessage((boost::format("can't create file '%1%'") % path).str());
            return Unzip::CreateError;
        }
        return Unzip::Ok;
    }

    std::shared_ptr<FILE> file;
    if (tree.createFile(parts, file) != 0) {
        delegate.unzipErrorMessage((boost::format("can't create file '%1%'") % path).str());
        return Unzip::CreateError;
    }
    for (;;) {
        const int n = unzReadCurrentFile(archive.get(), buffer.data(), static_cast<unsigned>(buffer.size()));
        if (n < 0) {
            // The stream is released before the partial file is removed.
            file.reset();
            tree.removeFile(parts);
            delegate.unzipErrorMessage((boost::format("error %1% with zipfile in unzReadCurrentFile") % n).str());
            return Unzip::ZipError;
        }
        if (n == 0) break;
        // The chunk is written as one item of n bytes, so 1 means all of it was taken; n is above
        // zero here.
        if (std::fwrite(buffer.data(), static_cast<std::size_t>(n), 1, file.get()) != 1) {
            delegate.unzipErrorMessage("error in writing extracted file");
            return Unzip::WriteError;
        }
    }
    // stdio may still hold the last bytes, so a full disk can show up only now. Releasing the
    // pointer returns no result, hence the explicit flush before it.
    const bool flushed = std::fflush(file.get()) == 0;
    file.reset();
    if (!flushed) {
        delegate.unzipErrorMessage("error in writing extracted file");
        return Unzip::WriteError;
    }
    // The CRC is checked when the entry is closed: damaged data fails and is not left behind.
    result = current.close();
    if (result != UNZ_OK) {
        tree.removeFile(parts);
        delegate.unzipErrorMessage((boost::format("error %1% with zipfile in unzCloseCurrentFile") % result).str());
        return Unzip::ZipError;
    }
    // Only the permission bits are kept: 0100755 gives 0755, while set-user-ID and similar bits
    // are dropped. With no permission bits stored, 0644 is used.
    const mode_t mode = (unixMode & 0777) ? static_cast<mode_t>(unixMode & 0777) : 0644;
    // A failure here is reported but the entry still counts as extracted, so a message alone
    // doesn't mean that start failed.
    const int error = tree.setMode(parts, mode);
    if (error != 0) {
        delegate.unzipErrorMessage(
            (boost::format("permissions error: %1%") % std::error_code(error, std::system_category()).message()).str());
    }
    return Unzip::Ok;
}

// minizip refuses an archive that is nothing but its end record (no entries), which is still a
// valid, empty archive.
bool isEmptyZip(const std::string& path) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return false;
    // One byte more than the 22-byte end record, so that a longer file reads as 23 and is
    // rejected.
    std::array<unsigned char, 23> bytes{};
    const std::size_t size = std::fread(bytes.data(), 1, bytes.size(), file.get());
    static constexpr unsigned char endRecord[] = {'P', 'K', 5, 6};
    if (size != 22 || !std::equal(std::begin(endRecord), std::end(endRecord), bytes.begin())) return false;
    // The 18 bytes after the signature hold the counts, sizes, offset and comment length, all zero
    // when there are no entries.
    return std::all_of(bytes.begin() + 4, bytes.begin() + 22, [](unsigned char b) { return b == 0; });
}

}  // namespace

// Opens the archive through the callbacks above and extracts its entries in order, stopping at the
// first failure or interrupt. Entries already extracted are not removed here.
int Unzip::start(UnzipDelegate& delegate, const std::string& archivePath, const std::string& destination) {
    zlib_filefunc64_def functions{};
    functions.zopen64_file = &vel_fopen;
    functions.zread_file = &vel_fread;
    functions.zwrite_file = &vel_fwrite;
    functions.ztell64_file = &vel_tell64;
    functions.zseek64_file = &vel_fseek64;
    functions.zclose_file = &vel_fclose;
    functions.zerror_file = &vel_ferror;
    functions.opaque = nullptr;

    unzFile handle = unzOpen2_64(archivePath.c_str(), &functions);
    if (!handle) return isEmptyZip(archivePath) ? Ok : OpenError;
    // Closes the archive on every return path; CurrentFile shares the ownership, so the handle
    // outlives an open entry.
    const std::shared_ptr<void> archive(handle, [](void* h) { unzClose(h); });

    unz_global_info64 global{};
    int result = unzGetGlobalInfo64(archive.get(), &global);
    if (result != UNZ_OK) {
        delegate.unzipErrorMessage((boost::format("error %1% with zipfile in unzGetGlobalInfo") % result).str());
        return ZipError;
    }
    const ZPOS64_T count = global.number_entry;
    if (count == 0) return Ok;

    std::unique_ptr<SafeTree> tree;
    for (ZPOS64_T i = 0; i < count; ++i) {
        int code = Ok;
        try {
            // Built inside the try so that an exception from its constructor is reported too, and
            // once only, to serve all entries.
            if (!tree) tree = std::make_unique<SafeTree>(destination);
            code = extractCurrentFile(delegate, archive, *tree);
        } catch (const std::exception& e) {
            delegate.unzipErrorMessage(e.what());
            return Exception;
        }
        if (code != Ok) return code;
        // Counts the entries before this one: four entries report 0, 25, 50 and 75, and 100
        // follows after the loop.
        delegate.unzipProgress(static_cast<double>(i) * 100.0 / static_cast<double>(count));
        // Asked between entries only, so a large entry is finished first; a stop after the last
        // entry still returns Interrupted.
        if (delegate.unzipCheckInterrupt()) return Interrupted;
        // Past the last entry minizip returns an end-of-list code, which would be taken for an
        // error.
        if (i + 1 < count) {
            result = unzGoToNextFile(archive.get());
            if (result != UNZ_OK) {
                delegate.unzipErrorMessage((boost::format("error %1% with zipfile in unzGoToNextFile") % result).str());
                return ZipError;
            }
        }
    }
    delegate.unzipProgress(100.0);
    return Ok;
}

}  // namespace velmora::minizipcxx
