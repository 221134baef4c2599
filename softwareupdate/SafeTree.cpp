// Descriptor-relative writing below one folder; see SafeTree.h.
#include "softwareupdate/SafeTree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace velmora::archive {

namespace {

// Owns one file descriptor and closes it on every way out of a scope; -1 means it holds none.
// Copying is deleted because two owners would close the same number twice.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int value) : fd(value) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
};

// Gives the key form used for the link maps: the parts "a" and "b" become "a/b", and no parts give
// an empty string.
std::string joined(const std::vector<std::string>& parts) {
    std::string path;
    for (const std::string& part : parts) {
        if (!path.empty()) path.push_back('/');
        path += part;
    }
    return path;
}

// More hops than this through links counts as a loop.
constexpr int maxLinkHops = 40;

// Walks `target` from the folder `at` (parts below the destination), entering the links in `links`
// as the system would; `at` ends as the folder or entry reached. False when the walk leaves the
// destination or loops.
bool resolve(const std::map<std::string, std::string>& links, std::vector<std::string>& at, const std::string& target,
             int& hops) {
    if (target.empty() || target.front() == '/') return false;
    std::size_t begin = 0;
    // The bound includes the size so that an empty part after a trailing slash ends the walk
    // normally; begin then moves to size + 1.
    while (begin <= target.size()) {
        std::size_t end = target.find('/', begin);
        if (end == std::string::npos) end = target.size();
        const std::string part = target.substr(begin, end - begin);
        begin = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // Already at the destination itself, so another step up would leave it.
            if (at.empty()) return false;
            at.pop_back();
            continue;
        }
        at.push_back(part);
        const auto link = links.find(joined(at));
        if (link == links.end()) continue;
        if (++hops > maxLinkHops) return false;
        // A link's target counts from the folder holding the link, so the link's own name goes
        // first. With "a/l" pointing to "../b", walking "l/c" from "a" drops "l", steps up to the
        // destination, enters "b" and ends at "b/c". The hop count is shared with the nested walk,
        // so links that lead back to each other end at the limit.
        at.pop_back();
        if (!resolve(links, at, link->second, hops)) return false;
    }
    return true;
}

// Needs at least one part in linkParts, as the walk starts from the folder left when the last one
// is taken off.
bool staysInside(const std::map<std::string, std::string>& links, const std::vector<std::string>& linkParts,
                 const std::string& target) {
    std::vector<std::string> at(linkParts.begin(), linkParts.end() - 1);
    int hops = 0;
    return resolve(links, at, target, hops);
}

}  // namespace

SafeTree::SafeTree(const std::string& destination) : destination_(destination) {
    std::error_code error;
    // The error is not looked at here: if the folder could not be made, the open below fails and
    // throws.
    std::filesystem::create_directories(std::filesystem::u8path(destination), error);
    // Later entries are reached from this descriptor and not from the path text, so they stay in
    // the same folder even if the path is renamed meanwhile.
    root_ = ::open(destination.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (root_ < 0) {
        throw std::runtime_error("can't open destination '" + destination + "': " + std::strerror(errno));
    }
}

SafeTree::~SafeTree() {
    if (root_ >= 0) ::close(root_);
}

// Splits an archive name at both kinds of slash. "a//b/./c" gives a, b, c, while "a/../b", a
// leading slash or a zero byte gives an empty list. A name such as "." also gives an empty list,
// which the methods below refuse or ignore.
std::vector<std::string> SafeTree::split(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\') return {};
    std::vector<std::string> parts;
    std::string part;
    auto finish = [&]() {
        if (part.empty() || part == ".") {
            part.clear();
            return true;
        }
        if (part == "..") return false;
        parts.push_back(std::move(part));
        // A moved-from string has no guaranteed content, so it is cleared before the next part is
        // collected.
        part.clear();
        return true;
    };
    for (char c : name) {
        if (c == '/' || c == '\\') {
            if (!finish()) return {};
        } else if (c == '\0') {
            return {};
        } else {
            part.push_back(c);
        }
    }
    // The last part has no slash after it and is still pending here.
    if (!finish()) return {};
    return parts;
}

// Judges the target by its text alone, counting folders below the destination after each part. For
// a link at a/b/l the depth starts at 2: "../../x" goes 1, 0, 1 and passes, "../../../x" reaches
// -1 and is refused. Links met on the way are not considered here; isSafeLink does that.
bool SafeTree::isSafeLinkTarget(const std::vector<std::string>& linkParts, const std::string& target) {
    if (target.empty() || target.front() == '/' || linkParts.empty()) return false;
    long depth = static_cast<long>(linkParts.size()) - 1;  // the folder holding the link
    std::string part;
    auto step = [&]() {
        if (part == "..") {
            --depth;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        part.clear();
        return depth >= 0;
    };
    for (char c : target) {
        if (c == '\0') return false;
        if (c == '/') {
            if (!step()) return false;
        } else {
            part.push_back(c);
        }
    }
    return step();
}

bool SafeTree::isSafeLink(const std::vector<std::string>& linkParts, const std::string& target) const {
    if (!isSafeLinkTarget(linkParts, target)) return false;
    // Works on a copy, so a refused link leaves the recorded ones unchanged. All links are walked
    // again because a new one can redirect an older one: "a/l" to "b/../../x" stays inside while
    // "a/b" is a plain folder, but once "a/b" is a link to "..", the same walk steps above the
    // destination.
    std::map<std::string, std::string> links = links_;
    links[joined(linkParts)] = target;
    for (const auto& [name, linkTarget] : links) {
        std::vector<std::string> parts;
        std::size_t begin = 0;
        while (begin <= name.size()) {
            // The minimum turns "not found" into the end of the name.
            const std::size_t end = std::min(name.find('/', begin), name.size());
            parts.push_back(name.substr(begin, end - begin));
            begin = end + 1;
        }
        if (!staysInside(links, parts, linkTarget)) return false;
    }
    return true;
}

std::string SafeTree::pathOf(const std::vector<std::string>& parts) const {
    std::string path = destination_;
    for (const std::string& part : parts) {
        if (path.empty() || path.back() != '/') path.push_back('/');
        path += part;
    }
    return path;
}

// Opens the folder that holds the last part, one level at a time, and returns a descriptor the
// caller must close, or -1 with the reason in error. The last part itself is neither made nor
// opened.
int SafeTree::openParent(const std::vector<std::string>& parts, bool create, int& error) {
    // A duplicate, so that closing each level on the way down never closes root_.
    int current = ::dup(root_);
    if (current < 0) {
        error = errno;
        return -1;
    }
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        // EEXIST is let through whatever kind of entry stands there; the open below then refuses
        // anything but a real folder.
        if (create && ::mkdirat(current, parts[i].c_str(), 0755) != 0 && errno != EEXIST) {
            error = errno;
            ::close(current);
            return -1;
        }
        // O_NOFOLLOW: a link standing where a folder is expected is never entered.
        const int next = ::openat(current, parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // Saved before the close, which may change errno.
        error = errno;
        ::close(current);
        if (next < 0) return -1;
        current = next;
    }
    error = 0;
    return current;
}

int SafeTree::makeDirectories(const std::vector<std::string>& parts) {
    if (parts.empty()) return EINVAL;
    int error = 0;
    Descriptor parent(openParent(parts, true, error));
    if (parent.fd < 0) return error;
    if (::mkdirat(parent.fd, parts.back().c_str(), 0755) == 0) return 0;
    if (errno != EEXIST) return errno;
    // Something already has this name: a folder counts as success, while a file or a link, even
    // one to a folder, gives ENOTDIR.
    struct stat status {};
    if (::fstatat(parent.fd, parts.back().c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return errno;
    return S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
}

int SafeTree::createFile(const std::vector<std::string>& parts, std::shared_ptr<FILE>& file) {
    file.reset();
    if (parts.empty()) return EINVAL;
    int error = 0;
    Descriptor parent(openParent(parts, true, error));
    if (parent.fd < 0) return error;
    // An existing regular file is emptied and written anew; a link in its place makes the open
    // fail instead of being written through.
    const int fd = ::openat(parent.fd, parts.back().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                            0644);
    if (fd < 0) return errno;
    FILE* stream = ::fdopen(fd, "wb");
    if (!stream) {
        error = errno;
        ::close(fd);
        return error;
    }
    // From here the stream owns the descriptor, and releasing the last reference flushes and
    // closes both.
    file.reset(stream, &std::fclose);
    return 0;
}

int SafeTree::createSymlink(const std::vector<std::string>& parts, const std::string& target) {
    if (parts.empty() || !isSafeLink(parts, target)) return EPERM;
    int error = 0;
    Descriptor parent(openParent(parts, true, error));
    if (parent.fd < 0) return error;
    if (::symlinkat(target.c_str(), parent.fd, parts.back().c_str()) != 0) return errno;
    // Recorded once the link exists, so that later checks walk through it. An entry already under
    // that name makes symlinkat fail and is not replaced.
    links_[joined(parts)] = target;
    return 0;
}

int SafeTree::setMode(const std::vector<std::string>& parts, mode_t mode) {
    if (parts.empty()) return EINVAL;
    int error = 0;
    Descriptor parent(openParent(parts, false, error));
    if (parent.fd < 0) return error;
    struct stat status {};
    // Looks at the entry itself, because the fchmodat below follows links and would change the
    // target's mode.
    if (::fstatat(parent.fd, parts.back().c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return errno;
    if (S_ISLNK(status.st_mode)) return 0;  // a link has no mode of its own
    if (::fchmodat(parent.fd, parts.back().c_str(), storedMode(mode), 0) != 0) return errno;
    return 0;
}

void SafeTree::removeFile(const std::vector<std::string>& parts) {
    if (parts.empty()) return;
    int error = 0;
    Descriptor parent(openParent(parts, false, error));
    // Without flags unlinkat removes a file or the link itself, not its target, and does not
    // remove folders. Failures are ignored.
    if (parent.fd >= 0) ::unlinkat(parent.fd, parts.back().c_str(), 0);
}

}  // namespace velmora::archive

namespace velmora::archive {

// Copies well-formed UTF-8 sequences and drops the other bytes. After a bad sequence it moves on
// by one byte, not by the announced length, so a good character behind it survives: E2 41 loses E2
// and keeps 41.
std::string dropInvalidUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        std::size_t length = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07;
        } else {
            ++i;
            continue;
        }
        // A sequence cut off by the end of the text is invalid, and the loop below then reads
        // nothing past it.
        bool valid = i + length <= size;
        for (std::size_t k = 1; valid && k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80) valid = false;
            else code = (code << 6) | (bytes[i + k] & 0x3F);
        }
        // Indexed by sequence length: the smallest code that needs that many bytes. C0 AF decodes
        // to 2F, below 80, so the overlong form is dropped. Surrogates and codes above 10FFFF go
        // the same way.
        static constexpr char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (valid && (code < minimum[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))) valid = false;
        if (!valid) {
            ++i;
            continue;
        }
        out.append(text, i, length);
        i += length;
    }
    return out;
}

// Latin-1 bytes equal their code points, so each becomes one or two bytes, hence the doubled
// reserve: E9 turns into C3 A9.
std::string latin1ToUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (unsigned char c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace velmora::archive
