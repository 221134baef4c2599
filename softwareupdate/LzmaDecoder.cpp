// 7z extraction over libarchive's reader; the writing goes through SafeTree.
#include "softwareupdate/LzmaDecoder.h"

#include "softwareupdate/SafeTree.h"

#include <archive.h>
#include <archive_entry.h>

#include <boost/format.hpp>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <exception>
#include <memory>
#include <system_error>
#include <vector>

namespace velmora::lzmacxx {

namespace {

using archive::SafeTree;
using Reader = std::unique_ptr<struct archive, int (*)(struct archive*)>;

// Serves both as the block size libarchive reads the archive file with and as the size of the
// buffer that item data passes through.
constexpr std::size_t blockSize = 64 * 1024;

// libarchive turns a 7z item's UTF-16 name into the character type of the calling thread's locale;
// under the C locale (no locale set, or one the system has not generated) a name that is not ASCII
// cannot be turned into it and the whole archive fails to open. The unpacking thread reads with a
// UTF-8 character type, which glibc has built in, and gets its own locale back on every return.
class Utf8CharacterType {
public:
    Utf8CharacterType() {
        // The thread keeps the rest of the program's locale (messages, numbers).
        const locale_t base = ::duplocale(LC_GLOBAL_LOCALE);
        if (!base) return;
        // On success newlocale takes over base, so base is freed by hand only when the call fails;
        // freeing it in both cases would release the same object twice.
        utf8_ = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", base);
        if (!utf8_) {
            ::freelocale(base);
            return;
        }
        previous_ = ::uselocale(utf8_);
    }
    ~Utf8CharacterType() {
        // A null utf8_ means the constructor switched nothing, so there is nothing to undo.
        // Otherwise the earlier locale goes back first, because a locale still in use by the
        // thread must not be freed.
        if (!utf8_) return;
        ::uselocale(previous_);
        ::freelocale(utf8_);
    }
    // A copy would restore the locale and free utf8_ a second time.
    Utf8CharacterType(const Utf8CharacterType&) = delete;
    Utf8CharacterType& operator=(const Utf8CharacterType&) = delete;

private:
    locale_t utf8_ = nullptr;
    locale_t previous_ = nullptr;
};

// The reader comes back even when opening failed, so its deleter frees it in either case; callers
// must look at result before reading headers. With just the 7zip format enabled, a file of another
// format fails to open.
Reader openReader(const std::string& path, int& result) {
    Reader reader(archive_read_new(), &archive_read_free);
    archive_read_support_format_7zip(reader.get());
    result = archive_read_open_filename(reader.get(), path.c_str(), blockSize);
    return reader;
}

// Gives category and number rather than a localized text: error 17 becomes "system:17".
std::string errorText(int error) {
    const std::error_code code(error, std::system_category());
    return std::string(code.category().name()) + ":" + std::to_string(code.value());
}

std::string entryName(archive_entry* entry) {
    const char* utf8 = archive_entry_pathname_utf8(entry);
    if (utf8) return archive::dropInvalidUtf8(utf8);
    const char* raw = archive_entry_pathname(entry);
    return raw ? archive::dropInvalidUtf8(raw) : std::string();
}

// Writes the entry the reader currently stands on and returns a Decoder result code. A message
// goes to the delegate before every return other than Ok, so start passes the code on without
// adding one.
int extractItem(DecodeDelegate& delegate, struct archive* reader, archive_entry* entry, SafeTree& tree) {
    const std::string name = entryName(entry);
    const std::vector<std::string> parts = SafeTree::split(name);
    if (parts.empty()) {
        delegate.decodeErrorMessage((boost::format("refused entry name '%1%'") % name).str());
        return Decoder::CreateError;
    }
    const std::string path = tree.pathOf(parts);
    const mode_t type = archive_entry_filetype(entry);

    if (type == AE_IFDIR) {
        const int error = tree.makeDirectories(parts);
        if (error != 0) {
            delegate.decodeErrorMessage(std::error_code(error, std::system_category()).message());
            return Decoder::CreateError;
        }
        return Decoder::Ok;
    }
    if (type == AE_IFLNK) {
        const char* utf8 = archive_entry_symlink_utf8(entry);
        // Both lookups may yield null, and a std::string must not be built from a null pointer,
        // hence the empty fallback below. Whether a target is acceptable is left to createSymlink.
        const char* raw = utf8 ? utf8 : archive_entry_symlink(entry);
        const std::string target = raw ? raw : "";
        const int error = tree.createSymlink(parts, target);
        if (error != 0) {
            delegate.decodeErrorMessage(
                (boost::format("Can't create symlink to { %1% }, ec = %2%") % target % errorText(error)).str());
            return Decoder::LinkError;
        }
        return Decoder::Ok;
    }
    // A hard link can carry the regular file type, so it is tested separately; devices, sockets
    // and the like fail the type test.
    if (type != AE_IFREG || archive_entry_hardlink(entry)) {
        delegate.decodeErrorMessage((boost::format("refused entry type of '%1%'") % path).str());
        return Decoder::CreateError;
    }

    std::shared_ptr<FILE> file;
    if (tree.createFile(parts, file) != 0) {
        delegate.decodeErrorMessage((boost::format("Open file error, path: %1%") % path).str());
        return Decoder::CreateError;
    }
    std::vector<char> buffer(blockSize);
    for (;;) {
        // A positive n is the number of bytes read, zero ends the item and a negative value is a
        // libarchive status, so even a mere warning status ends the item as damaged.
        const la_ssize_t n = archive_read_data(reader, buffer.data(), buffer.size());
        if (n < 0) {
            // Damaged data (a CRC mismatch among others): the item is not left behind.
            file.reset();
            tree.removeFile(parts);
            delegate.decodeErrorMessage(
                (boost::format("Error %1% while extracting in SzArEx_Extract") % archive_errno(reader)).str());
            return Decoder::ArchiveError;
        }
        if (n == 0) break;
        if (std::fwrite(buffer.data(), 1, static_cast<std::size_t>(n), file.get()) != static_cast<std::size_t>(n)) {
            delegate.decodeErrorMessage((boost::format("Write file error, line %1%") % 202).str());
            return Decoder::CreateError;
        }
    }
    // fwrite may leave bytes in the stdio buffer, so a full disk can first show up here. The
    // result is taken before the handle is dropped, while it can still be reported.
    const bool flushed = std::fflush(file.get()) == 0;
    file.reset();
    if (!flushed) {
        delegate.decodeErrorMessage((boost::format("Write file error, line %1%") % 202).str());
        return Decoder::CreateError;
    }
    // The mask drops the setuid, setgid and sticky bits: 04755 becomes 0755. A stored mode of 0
    // would leave an unreadable file, so 0644 is passed instead.
    const mode_t perm = archive_entry_perm(entry) & 0777;
    tree.setMode(parts, perm ? perm : 0644);
    return Decoder::Ok;
}

}  // namespace

int Decoder::start(DecodeDelegate& delegate, const std::string& archivePath, const std::string& destination) {
    const Utf8CharacterType utf8;
    // Opening the file once by hand yields a plain errno for the message, such as 2 for a missing
    // file.
    if (FILE* probe = std::fopen(archivePath.c_str(), "rb")) {
        std::fclose(probe);
    } else {
        delegate.decodeErrorMessage((boost::format("Error %1% with 7z file in InFile_Open") % errno).str());
        return ArchiveError;
    }

    // The item count first, for the progress: a pass over the headers.
    std::size_t count = 0;
    {
        int result = ARCHIVE_OK;
        Reader reader = openReader(archivePath, result);
        archive_entry* entry = nullptr;
        // If opening failed, the first test skips the loop and result keeps that error. A complete
        // pass ends with ARCHIVE_EOF, so any other value means the headers could not be read to
        // the end.
        while (result == ARCHIVE_OK && (result = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK) {
            ++count;
        }
        if (result != ARCHIVE_EOF) {
            delegate.decodeErrorMessage(
                (boost::format("Error %1% while openning archive and reading headers in SzArEx_Open") % result).str());
            return ArchiveError;
        }
    }
    if (count == 0) return Ok;

    int result = ARCHIVE_OK;
    // The counting pass has used up the first reader, which moves forward only, so extraction
    // starts again with a new one.
    Reader reader = openReader(archivePath, result);
    if (result != ARCHIVE_OK) {
        delegate.decodeErrorMessage(
            (boost::format("Error %1% while openning archive and reading headers in SzArEx_Open") % result).str());
        return ArchiveError;
    }
    try {
        SafeTree tree(destination);
        for (std::size_t i = 0; i < count; ++i) {
            archive_entry* entry = nullptr;
            result = archive_read_next_header(reader.get(), &entry);
            if (result != ARCHIVE_OK) {
                delegate.decodeErrorMessage(
                    (boost::format("Error %1% while extracting in SzArEx_Extract") % result).str());
                return ArchiveError;
            }
            const int code = extractItem(delegate, reader.get(), entry, tree);
            // The first failing item ends the work; items written before it stay in the
            // destination for the caller to clear.
            if (code != Ok) return code;
            // With four items the delegate receives 25, 50, 75 and 100. The interrupt test follows
            // each item, so a large item is finished before a stop takes effect.
            delegate.decodeProgress(static_cast<double>(i + 1) * 100.0 / static_cast<double>(count));
            if (delegate.decodeCheckInterrupt()) return Interrupted;
        }
    } catch (const std::exception& e) {
        delegate.decodeErrorMessage(e.what());
        return LinkError;
    }
    return Ok;
}

}  // namespace velmora::lzmacxx
