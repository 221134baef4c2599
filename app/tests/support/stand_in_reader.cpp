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
// child that waits to be killed. Or it answers as the real one does, with a picture the real one
// never hands back:
//   short-colour-table  a start, then the end of a picture's process that wrote an 8-bit picture of
//                       64 x 64, every pixel 200, with a colour table of two colours
//   notes-read-whole    the same, of a picture of 64 x 64 read whole that came with notes
//   left-out-unnamed    the same, of a drawing drawn without pictures whose hand-over names none
//   left-out-named      the same, of a drawing drawn without three pictures, two not files, that
//                       names those two, one with a carriage return and an escape in it
//   left-out-uncounted  the same, whose notes name two pictures without counting them
#include "app/reader/PictureHandover.h"
#include "app/reader/ReaderRequests.h"

#include <QImage>

#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>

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
    const bool handsBack =
        mode == "notes-read-whole" || mode == "left-out-unnamed" || mode == "left-out-named" || mode == "left-out-uncounted";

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
        if (mode == "short-colour-table") {
            // The header (magic, version, width, height, format, colour count), the table, and the
            // rows from the next 64-byte boundary.
            const std::int32_t header[8] = {0x4349505a, 2, 64, 64, 3 /* Indexed8 */, 2, 0, 0};
            const std::uint32_t colors[2] = {0xff305a80, 0xffc89664};
            const std::vector<char> rows(64 * 64, char(200));
            const bool written = passed.empty() ? false
                                 : ::pwrite(passed[0], header, sizeof header, 0) == ssize_t(sizeof header) &&
                                       ::pwrite(passed[0], colors, sizeof colors, sizeof header) == ssize_t(sizeof colors) &&
                                       ::pwrite(passed[0], rows.data(), rows.size(), 64) == ssize_t(rows.size());
            ::_exit(written ? Read : HandoverFailed);
        }
        QImage picture(64, 64, QImage::Format_RGB32);
        picture.fill(0xff305a80);
        if (mode == "notes-read-whole")
            ::_exit(!passed.empty() && writeHandover(passed[0], picture, "a note") ? Read : HandoverFailed);
        if (mode == "left-out-unnamed")
            ::_exit(!passed.empty() && writeHandover(passed[0], picture) ? DrawnWithoutPictures : HandoverFailed);
        if (mode == "left-out-named")
            ::_exit(!passed.empty() && writeHandover(passed[0], picture, "1 2 0\n1\tfirst.png\r\x1b[2J\n1\tsecond.png")
                        ? DrawnWithoutPictures
                        : HandoverFailed);
        if (mode == "left-out-uncounted")
            ::_exit(!passed.empty() && writeHandover(passed[0], picture, "first.png\nsecond.png") ? DrawnWithoutPictures
                                                                                                   : HandoverFailed);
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
    } else if (mode == "short-colour-table" || handsBack) {
        descriptors = {pictureProcess};
    } else if (mode != "no-descriptor") {
        return 2;
    }
    const iovec part{&reply, size};
    if (!sendRecord(starterDescriptor, &part, 1, descriptors.data(), descriptors.size())) return 3;
    if (mode == "short-colour-table" || handsBack) {
        siginfo_t info{};
        if (::waitid(P_PIDFD, id_t(pictureProcess), &info, WEXITED) != 0) return 3;
        reply.kind = ReplyKind::Ended;
        reply.code = info.si_code;
        reply.status = info.si_status;
        const iovec end{&reply, sizeof reply};
        if (!sendRecord(starterDescriptor, &end, 1, nullptr, 0)) return 3;
    }

    // Every further request goes unanswered, until the application closes its end.
    for (;;) {
        std::vector<int> more;
        if (receiveRecord(starterDescriptor, buffer.data(), buffer.size(), more, false) <= 0) break;
        for (const int fd : more) ::close(fd);
    }
    ::kill(picture, SIGKILL);
    return 0;
}
