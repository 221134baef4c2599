// The memory there is room for now: the machine's (/proc/meminfo), and the session's where the
// program runs in memory cgroups with limits of their own (desktop sessions, sandboxes and
// containers put programs in them), found through the program's own cgroup file and the mounts of
// the cgroup hierarchies.
//
// A cgroup's room is its limit less what it uses, with its inactive file pages counted as room (the
// kernel takes page cache back before it ends a process). Swap is not counted in a cgroup's room:
// a session's limit bounds the memory itself, and a picture read out of swap is no picture read.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace ViewModel {

struct MemoryRoom {
    // One memory cgroup of the program, or one of its ancestors, that sets a limit.
    struct Group {
        QString folder;
        std::uint64_t limit = 0;
        std::uint64_t usage = 0;
        std::uint64_t inactiveFile = 0;
        // limit - usage + inactive file pages, never below 0.
        std::uint64_t room() const;
    };

    // Available memory and free swap, as /proc/meminfo tells them.
    std::uint64_t machine = 0;
    // The program's own cgroup first, then its ancestors up to the root its hierarchy is mounted
    // at; those without a limit are left out.
    std::vector<Group> groups;
};

// Where the room is read: the tests lay the files out in a folder of their own.
struct MemorySources {
    QString meminfo = QStringLiteral("/proc/meminfo");
    // Holds `cgroup` and `mountinfo`; the mount points named there are where the hierarchies are read.
    QString process = QStringLiteral("/proc/self");
};

// Reads the room now. A file that is missing or cannot be read sets no limit.
MemoryRoom readMemoryRoom(const MemorySources& sources = {});

}  // namespace ViewModel
