// A program the Base tests start as a real child process.
//   single-instance <key> [words...]: claims the single instance of the key; a first instance
//     prints "first" (after "no segment: <reason>" when its segment can be neither made nor had)
//     and then "message:<text>" for every hand-over until it is killed (or told "quit"; told
//     "release", it gives up its claim, prints "released" and keeps running); a second start
//     sends its words joined by blanks, prints "sent" and ends with 0; one that finds a live first
//     instance but no segment of it prints "unreachable" and ends with 4.
//   plant <segment key>: makes a single-instance segment under the key, as this user, prints
//     "planted", then for each line "send <text>" leaves the text in it as a waiting message and
//     prints "sent", until "quit".
//   activation -: prints "clicks:<n>" for three activations of the application.
//   crash <report folder> [attachment]: installs the crash handler over the folder (naming the
//     attachment), then dereferences null.
//   plugin-crash <report folder> <library>: installs the crash handler, then loads the library
//     and calls its "crashInPlugin", which dereferences null inside the library.
#include "base/Application.h"
#include "base/CrashDump.h"

#include <QSharedMemory>
#include <QSocketNotifier>

#include <dlfcn.h>
#include <QtGui/qevent.h>

#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace {

void say(const QString& line) {
    std::fputs((line + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// Kept out of line so that the frames of the crash are this program's own.
__attribute__((noinline)) void writeThroughNull(volatile int* target) { *target = 1; }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const QString mode = QString::fromLocal8Bit(argv[1]);
    Base::Application application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("VelmoraTests"));
    QCoreApplication::setApplicationName(QStringLiteral("base-test-child"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.2.3"));
    const QStringList arguments = Base::Application::argumentList(argc, argv);
    if (mode == QStringLiteral("single-instance")) {
        application.initialize(arguments.at(2), false);
        if (application.isRunning()) {
            if (!application.sendMessage(arguments.mid(3).join(u' '))) return 1;
            say(QStringLiteral("sent"));
            return 0;
        }
        if (application.isUnreachable()) {
            say(QStringLiteral("unreachable"));
            return 4;
        }
        QObject::connect(&application, &Base::Application::messageAvailable,
                         [](const QString& message) { say(QStringLiteral("message:") + message); });
        // A line "quit" on standard input ends the instance cleanly (its segment goes with it).
        QSocketNotifier input(0, QSocketNotifier::Read);
        QObject::connect(&input, &QSocketNotifier::activated, [&input, &application] {
            char line[64] = {};
            const bool read = std::fgets(line, sizeof line, stdin) != nullptr;
            if (read && std::strncmp(line, "release", 7) == 0) {
                application.releaseInstance();
                say(QStringLiteral("released"));
            } else if (!read || std::strncmp(line, "quit", 4) == 0) {
                input.setEnabled(false);
                QCoreApplication::quit();
            }
        });
        QSharedMemory segment(Base::Application::instanceKeyOfUser(arguments.at(2), uint(::geteuid())));
        if (!segment.attach(QSharedMemory::ReadOnly)) say(QStringLiteral("no segment: ") + segment.errorString());
        segment.detach();
        say(QStringLiteral("first"));
        return application.exec();
    }
    if (mode == QStringLiteral("plant") && arguments.size() > 2) {
        QSharedMemory segment(arguments.at(2));
        if (!segment.create(1024, QSharedMemory::ReadWrite)) {
            say(QStringLiteral("not planted: ") + segment.errorString());
            return 3;
        }
        say(QStringLiteral("planted"));
        // "send <text>" leaves the text as a waiting message; "quit" ends.
        char line[256] = {};
        while (std::fgets(line, sizeof line, stdin) && std::strncmp(line, "quit", 4) != 0) {
            if (std::strncmp(line, "send ", 5) != 0) continue;
            QByteArray message = '1' + QByteArray(line + 5).trimmed() + '\0';
            segment.lock();
            std::memcpy(segment.data(), message.constData(), std::size_t(message.size()));
            segment.unlock();
            say(QStringLiteral("sent"));
        }
        return 0;
    }
    if (mode == QStringLiteral("activation")) {
        // Three activations, as the desktop reports them: the first is the start itself.
        int clicks = 0;
        QObject::connect(&application, &Base::Application::dockIconClicked, [&clicks] { ++clicks; });
        for (int i = 0; i < 3; ++i) {
            QApplicationStateChangeEvent active(Qt::ApplicationActive);
            QCoreApplication::sendEvent(&application, &active);
            QApplicationStateChangeEvent inactive(Qt::ApplicationInactive);
            QCoreApplication::sendEvent(&application, &inactive);
        }
        say(QStringLiteral("clicks:%1").arg(clicks));
        return 0;
    }
    if (mode == QStringLiteral("crash")) {
        std::vector<QString> attachments;
        if (arguments.size() > 3) attachments.push_back(arguments.at(3));
        Base::CrashDump::init(arguments.at(2), QString(), attachments);
        writeThroughNull(nullptr);
        return 0;
    }
    if (mode == QStringLiteral("plugin-crash") && arguments.size() > 3) {
        Base::CrashDump::init(arguments.at(2), QString(), {});
        void* library = ::dlopen(argv[3], RTLD_NOW | RTLD_LOCAL);
        if (!library) return 3;
        auto crash = reinterpret_cast<void (*)()>(::dlsym(library, "crashInPlugin"));
        if (!crash) return 4;
        crash();
        return 0;
    }
    return 2;
}
