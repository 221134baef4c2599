// A stand-in for the picture reader program, for the tests of the application's side of it
// (PictureReaders): started as the real one is, it takes the application's first request and
// answers with a record that is not what its kind carries, chosen by the name it was started by
// (the test starts it through links of these names):
//   memory-file      a start with a memory file in place of the process descriptor
//   no-descriptor    a start with no descriptor
//   two-descriptors  a start with the process descriptor of its picture's process and a memory file
//   another-process  a start with a process descriptor of the starter itself
//   short-record     a start cut to the 24 bytes of the records' first layout
//   other-version    a whole start of the next version of the records
// Then it answers nothing more until the application closes its end. Its "picture's process" is a
// child that waits to be killed.
#include "app/reader/ReaderRequests.h"

#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>
#include <vector>

using namespace PictureReader;

int main(int, char** argv) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::close(programDescriptor);
    const std::string started = argv[0];
    const std::string mode = started.substr(started.rfind('/') + 1);

    std::vector<char> buffer(sizeof(Request) + maxPathLength + 1);
    std::vector<int> passed;
    if (receiveRecord(starterDescriptor, buffer.data(), buffer.size(), passed, false) < ssize_t(sizeof(Request))) return 2;
    Request request{};
    std::memcpy(&request, buffer.data(), sizeof request);

    const pid_t starter = ::getpid();
    const pid_t picture = ::fork();
    if (picture == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != starter) ::_exit(0);
        ::close(starterDescriptor);
        for (;;) ::pause();
    }
    const int pictureProcess = int(::syscall(SYS_pidfd_open, picture, 0));
    const int itself = int(::syscall(SYS_pidfd_open, ::getpid(), 0));
    const int memory = ::memfd_create("stand-in", MFD_CLOEXEC);

    Reply reply{};
    reply.version = recordVersion;
    reply.kind = ReplyKind::Started;
    reply.id = request.id;
    reply.pid = picture;
    std::size_t size = sizeof reply;
    std::vector<int> descriptors;
    if (mode == "memory-file") {
        descriptors = {memory};
    } else if (mode == "two-descriptors") {
        descriptors = {pictureProcess, memory};
    } else if (mode == "another-process") {
        descriptors = {itself};
    } else if (mode == "short-record") {
        descriptors = {pictureProcess};
        size = 24;
    } else if (mode == "other-version") {
        descriptors = {pictureProcess};
        reply.version = recordVersion + 1;
    } else if (mode != "no-descriptor") {
        return 2;
    }
    const iovec part{&reply, size};
    if (!sendRecord(starterDescriptor, &part, 1, descriptors.data(), descriptors.size())) return 3;

    // Every further request goes unanswered, until the application closes its end.
    for (;;) {
        std::vector<int> more;
        if (receiveRecord(starterDescriptor, buffer.data(), buffer.size(), more, false) <= 0) break;
        for (const int fd : more) ::close(fd);
    }
    ::kill(picture, SIGKILL);
    return 0;
}
