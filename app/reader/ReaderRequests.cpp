// The records between the application and the reader program's starter, with descriptors.
#include "app/reader/ReaderRequests.h"

#include <sys/socket.h>

#include <cerrno>
#include <cstring>

namespace PictureReader {

namespace {

// Room for more descriptors than any record carries, so that extra ones are taken and closed.
constexpr std::size_t maxDescriptors = 4;

}  // namespace

// More than four descriptors are refused before anything is sent, as the control buffer has room
// for no more. The caller still owns its descriptors afterwards and closes them itself: the kernel
// passes duplicates.
bool sendRecord(int socket, const iovec* parts, std::size_t partCount, const int* descriptors, std::size_t descriptorCount) {
    if (descriptorCount > maxDescriptors) return false;
    msghdr header{};
    header.msg_iov = const_cast<iovec*>(parts);
    header.msg_iovlen = partCount;
    alignas(cmsghdr) char control[CMSG_SPACE(maxDescriptors * sizeof(int))] = {};
    if (descriptorCount > 0) {
        header.msg_control = control;
        // The space counts the padding after the data, the record's own length below does not: for
        // one descriptor on 64-bit Linux, 24 bytes against 20.
        header.msg_controllen = CMSG_SPACE(descriptorCount * sizeof(int));
        cmsghdr* rights = CMSG_FIRSTHDR(&header);
        rights->cmsg_level = SOL_SOCKET;
        rights->cmsg_type = SCM_RIGHTS;
        rights->cmsg_len = CMSG_LEN(descriptorCount * sizeof(int));
        std::memcpy(CMSG_DATA(rights), descriptors, descriptorCount * sizeof(int));
    }
    std::size_t length = 0;
    for (std::size_t i = 0; i < partCount; ++i) length += parts[i].iov_len;
    for (;;) {
        // Without MSG_NOSIGNAL, a peer that has closed its end would raise SIGPIPE here instead of
        // an EPIPE error.
        const ssize_t sent = ::sendmsg(socket, &header, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        return sent == ssize_t(length);
    }
}

// Descriptors taken belong to the caller, which must close them even when it refuses the record,
// as Starter::take does.
ssize_t receiveRecord(int socket, void* buffer, std::size_t size, std::vector<int>& descriptors, bool dontWait, bool* cut) {
    iovec data{buffer, size};
    msghdr header{};
    header.msg_iov = &data;
    header.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(maxDescriptors * sizeof(int))] = {};
    header.msg_control = control;
    header.msg_controllen = sizeof control;
    ssize_t received = 0;
    // Close-on-exec is set as the descriptors arrive, so no program started meanwhile by another
    // thread inherits them.
    do received = ::recvmsg(socket, &header, MSG_CMSG_CLOEXEC | (dontWait ? MSG_DONTWAIT : 0));
    while (received < 0 && errno == EINTR);
    if (received < 0) return received;
    for (cmsghdr* part = CMSG_FIRSTHDR(&header); part; part = CMSG_NXTHDR(&header, part)) {
        if (part->cmsg_level != SOL_SOCKET || part->cmsg_type != SCM_RIGHTS) continue;
        // With 64-bit Linux's 16-byte header, a length of 24 gives (24 - 16) / 4 = 2 descriptors.
        const std::size_t count = (part->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (std::size_t i = 0; i < count; ++i) {
            int fd = -1;
            std::memcpy(&fd, CMSG_DATA(part) + i * sizeof(int), sizeof(int));
            descriptors.push_back(fd);
        }
    }
    // The size returned counts only what fitted the buffer, so these flags alone tell a cut record
    // from a whole one.
    if (cut) *cut = (header.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) != 0;
    return received;
}

}  // namespace PictureReader
