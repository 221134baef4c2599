// Writing an unpacked archive inside its destination folder and nowhere else, shared by the zip
// and 7z unpackers. Entry names are checked as text (no absolute name, no ".." part), then every
// folder is entered relative to the one before it without following links, so neither a link in the
// archive nor one already on disk can lead a write out of the destination. A link entry is made only
// when its target is relative and stays inside the destination, judged through the links the
// archive made before it (and judging those again with it), so no chain of links leads out. Modes
// are masked with 0755: nobody but the owner may write, and no setuid, setgid or sticky bit.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace velmora::archive {

class SafeTree {
public:
    // Creates the destination (with its parents) when missing. Throws std::runtime_error when it
    // cannot be created or opened.
    explicit SafeTree(const std::string& destination);
    ~SafeTree();
    SafeTree(const SafeTree&) = delete;
    SafeTree& operator=(const SafeTree&) = delete;

    const std::string& destination() const { return destination_; }

    // The name's parts with "." and empty parts dropped; '/' and '\\' both separate. Empty when
    // the name is refused: absolute, a ".." part, or nothing left.
    static std::vector<std::string> split(const std::string& name);
    // Whether a link at `linkParts` (the link's own name) to `target` stays inside the tree, read
    // as text.
    static bool isSafeLinkTarget(const std::vector<std::string>& linkParts, const std::string& target);
    // The same, with the target resolved through the links this tree has made; also false when the
    // new link would lead one of those out (or into a loop).
    bool isSafeLink(const std::vector<std::string>& linkParts, const std::string& target) const;
    // The mode an entry gets from the mode stored in the archive.
    static mode_t storedMode(mode_t stored) { return stored & 0755; }
    // destination + "/" + parts joined, for messages.
    std::string pathOf(const std::vector<std::string>& parts) const;

    // Every step returns 0 on success, else an errno value (ELOOP or ENOTDIR when a link or a file
    // stands where a folder is needed, EEXIST for an entry that is already there).
    int makeDirectories(const std::vector<std::string>& parts);
    // Creates (or empties) the file, never through a link; `file` is closed by fclose.
    int createFile(const std::vector<std::string>& parts, std::shared_ptr<FILE>& file);
    // EPERM when the link is not safe (isSafeLink).
    int createSymlink(const std::vector<std::string>& parts, const std::string& target);
    // Sets storedMode(mode).
    int setMode(const std::vector<std::string>& parts, mode_t mode);
    // Removes a file written in part (after a failed check of its data).
    void removeFile(const std::vector<std::string>& parts);

private:
    // An open descriptor of the folder holding the last part; its parents created when `create`.
    int openParent(const std::vector<std::string>& parts, bool create, int& error);

    std::string destination_;
    int root_ = -1;
    // The links made so far: the link's parts joined with '/', and its target.
    std::map<std::string, std::string> links_;
};

}  // namespace velmora::archive

namespace velmora::archive {

// Entry-name text helpers: invalid or incomplete UTF-8 sequences (and overlong forms, surrogates
// and code points above U+10FFFF) are dropped; a legacy name is taken byte for byte as Latin-1.
std::string dropInvalidUtf8(const std::string& text);
std::string latin1ToUtf8(const std::string& text);

}  // namespace velmora::archive
