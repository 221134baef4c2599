// A user's file opened as a file, by the rule the program and its reader share (FileKind.h).
#include "app/viewmodel/UserFile.h"
#include "app/reader/FileKind.h"

#include <unistd.h>

namespace ViewModel {

UserFile::UserFile(const QString& path) {
    const PictureReader::OpenedUserFile opened = PictureReader::openUserFile(QFile::encodeName(path));
    why_ = opened.why;
    if (opened.descriptor < 0) {
        problem_ = opened.notAFile ? Problem::NotAFile : Problem::CannotOpen;
        return;
    }
    if (!file_.open(opened.descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(opened.descriptor);
        problem_ = Problem::CannotOpen;
        why_ = file_.errorString();
        return;
    }
    problem_ = Problem::None;
}

std::unique_ptr<std::FILE, int (*)(std::FILE*)> UserFile::stream() {
    // Opened anew through the descriptor, with a position of its own: a copy of the descriptor
    // would move this file's position as it reads.
    std::FILE* opened = isOpen() ? std::fopen(QFile::encodeName(descriptorPath()).constData(), "rbe") : nullptr;
    return {opened, &std::fclose};
}

QString UserFile::descriptorPath() const {
    return isOpen() ? QStringLiteral("/proc/self/fd/%1").arg(file_.handle()) : QString();
}

}  // namespace ViewModel
