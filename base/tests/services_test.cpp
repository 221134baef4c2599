// Small desktop services: running programs with an argument vector, graphics helpers, the settings
// diagnostics line, auto-start entries and stored resource paths.
#include "base/AutoStart.h"
#include "base/Graphics.h"
#include "base/Sandbox.h"
#include "base/SettingsDiagnostics.h"
#include "base/Shell.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QSettings>
#include <QSignalSpy>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace {

// A missing or unreadable file gives the same empty string as an empty file, so tests that need to
// know a file is absent ask QFile::exists() instead.
QString readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// With "-c", sh takes the argument after the script text as $0 and the rest as "$@", so the output
// path travels as $0.
TEST(Shell, ArgumentsReachTheProgramUnchanged) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString out = folder.filePath(QStringLiteral("arguments"));
    const QString marker = folder.filePath(QStringLiteral("marker"));
    // A shell would alter these values: it would split at the blanks, strip the quotes, run the
    // substitutions, which create the marker file, and expand the asterisk to file names.
    const QStringList awkward{QStringLiteral("with spaces"), QStringLiteral("\"double\" 'single'"),
                              QStringLiteral("$(touch %1)").arg(marker), QStringLiteral("`touch %1`; touch %1").arg(marker),
                              QStringLiteral("*")};
    // The test's own script prints each argument it gets on a line of its own.
    const QStringList arguments = QStringList{QStringLiteral("-c"), QStringLiteral("printf '%s\\n' \"$@\" > \"$0\""), out} + awkward;
    // The final true makes the call wait for the program's end; the output is read right after it
    // and could otherwise be missing or incomplete.
    ASSERT_TRUE(Base::Shell::runApplication(QStringLiteral("/bin/sh"), arguments, Base::Shell::Current, true));
    EXPECT_EQ(readFile(out), awkward.join(u'\n') + u'\n');
    EXPECT_FALSE(QFile::exists(marker));

    // A command text is split by quoting rules, never run by a shell.
    const QString script = folder.filePath(QStringLiteral("print.sh"));
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("out=$1; shift; printf '%s\\n' \"$@\" > \"$out\"\n");
    file.close();
    // The quoted "a b" must arrive as one argument without its quotes, and the $( text, passed on
    // literally, as another. The script takes the output path from $1 and shifts it away before
    // printing.
    ASSERT_TRUE(Base::Shell::runCommand(QStringLiteral("/bin/sh %1 %2 \"a b\" $(touch%3)").arg(script, out, marker),
                                        Base::Shell::Current, true));
    EXPECT_EQ(readFile(out), QStringLiteral("a b\n$(touch%1)\n").arg(marker));
    EXPECT_FALSE(QFile::exists(marker));
}

// When the call waits, the result follows the exit status: 0 gives true, non-zero gives false.
// Without waiting it tells just whether the program started, so /bin/false gives true then, while
// a missing program gives false both ways.
TEST(Shell, ResultFollowsTheProgram) {
    QTemporaryDir folder;
    const QString script = folder.filePath(QStringLiteral("script.sh"));
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("exit 3\n");
    file.close();
    EXPECT_TRUE(Base::Shell::runApplication(QStringLiteral("/bin/true"), QStringList(), Base::Shell::Current, true));
    EXPECT_FALSE(Base::Shell::runApplication(QStringLiteral("/bin/false"), QStringList(), Base::Shell::Current, true));
    EXPECT_FALSE(Base::Shell::runApplication(folder.filePath(QStringLiteral("missing")), QString(), Base::Shell::Current, true));
    EXPECT_FALSE(Base::Shell::runApplication(folder.filePath(QStringLiteral("missing")), QString(), Base::Shell::Current, false));
    EXPECT_TRUE(Base::Shell::runApplication(QStringLiteral("/bin/false"), QStringList(), Base::Shell::Current, false));
    EXPECT_FALSE(Base::Shell::runScript(script, Base::Shell::Current, true));
    EXPECT_FALSE(Base::Shell::runCommand(QString(), Base::Shell::Current, true));
    EXPECT_TRUE(Base::Shell::isAdmin());
}

// A process pkexec started runs as root with PKEXEC_UID naming the user who asked; what it runs
// for that user runs as that user, with that user's home, never as root.
TEST(Shell, UserPrivilegesRunAsTheInvokingUser) {
    ASSERT_EQ(::geteuid(), 0u) << "running as another user is tested as root";
    QTemporaryDir folder;
    // QTemporaryDir makes its folder for the owner alone. Opening it to others lets another uid
    // write the report too, so a missing report means that nothing ran, not that the write was
    // refused.
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                         QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                         QFileDevice::WriteOther | QFileDevice::ExeOther));
    const QString out = folder.filePath(QStringLiteral("who"));
    // The fourth line reads "unset" when the variable is absent, but is blank when it is set to
    // nothing. The checks below compare the uid and gid lines.
    const QStringList report{QStringLiteral("-c"), QStringLiteral("{ id -u; id -g; echo \"$HOME\"; echo \"${PKEXEC_UID-unset}\"; } > \"$0\""), out};
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    // A null array means the variable was unset, an empty one that it was set to nothing, so the
    // end can restore either state. The checks in between are EXPECTs, so a failed case still gets
    // there.
    const QByteArray saved = qgetenv("PKEXEC_UID");
    // A row that runs expects uid 0 and gid 0, hence "0\n0\n". 4000000000 fits an unsigned 32-bit
    // uid but not a signed one. "nobody" must be refused although an account of that name exists,
    // because the variable has to hold a number.
    const struct Case {
        const char* label;
        QByteArray pkexecUid;  // empty: unset
        bool runs;
        QString expected;
    } cases[] = {
        // Root starts nothing for the user who asked: that user's own process does.
        {"started by pkexec for nobody", QByteArray::number(nobody->pw_uid), false, {}},
        {"not started by pkexec", {}, true, QStringLiteral("0\n0\n")},
        {"pkexec for root", "0", true, QStringLiteral("0\n0\n")},
        {"an unknown user", "4000000000", false, {}},
        {"not a number", "nobody", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Cases share one output file; without this, the report of a case that ran would make the
        // next refused case look as if it had run too.
        QFile::remove(out);
        if (c.pkexecUid.isEmpty()) qunsetenv("PKEXEC_UID");
        else qputenv("PKEXEC_UID", c.pkexecUid);
        EXPECT_EQ(Base::Shell::runApplication(QStringLiteral("/bin/sh"), report, Base::Shell::User, true), c.runs);
        if (c.runs) EXPECT_TRUE(readFile(out).startsWith(c.expected)) << readFile(out).toStdString();
        else EXPECT_FALSE(QFile::exists(out));
    }
    if (saved.isNull()) qunsetenv("PKEXEC_UID");
    else qputenv("PKEXEC_UID", saved);
}

TEST(Graphics, RecognisesJpegAndPngHeaders) {
    using Bytes = std::vector<unsigned char>;
    // The rows fix the rule's edges: at least five bytes, starting FF D8 FF, then a fourth byte
    // that may be 01, DB, E0 or E1 but not 02, BF or FF. FF D8 FF E0 alone fails for its length of
    // four.
    const std::pair<Bytes, bool> jpegs[] = {
        {{0xFF, 0xD8, 0xFF, 0xE0, 0x00}, true},  {{0xFF, 0xD8, 0xFF, 0xE1, 0x00}, true},
        {{0xFF, 0xD8, 0xFF, 0xDB, 0x00}, true},  {{0xFF, 0xD8, 0xFF, 0xE0}, false},
        {{0xFF, 0xD8, 0xFF, 0x01, 0x00}, true},  {{0xFF, 0xD8, 0xFE, 0xE0, 0x00}, false},
        {{0xFF, 0xD8, 0xFF, 0x02, 0x00}, false}, {{0xFF, 0xD8, 0xFF, 0xBF, 0x00}, false},
        {{0xFF, 0xD8, 0xFF, 0xFF, 0x00}, false}, {{}, false},
    };
    for (const auto& [bytes, result] : jpegs) EXPECT_EQ(Base::Graphics::isJpeg(bytes), result) << int(bytes.size() > 3 ? bytes[3] : 0);
    const Bytes signature{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes longer = signature;
    longer.push_back(0);
    EXPECT_FALSE(Base::Graphics::isPng(signature));
    EXPECT_TRUE(Base::Graphics::isPng(longer));
    longer[1] = 0x51;
    EXPECT_FALSE(Base::Graphics::isPng(longer));
}

TEST(Graphics, ResourcesAndRecolouring) {
    EXPECT_EQ(Base::Graphics::deviceDependentResource(QStringLiteral("a/ICON.PNG"), 2.0), QStringLiteral("a/ICON@2x.png"));
    EXPECT_EQ(Base::Graphics::deviceDependentResource(QStringLiteral("a/icon.png"), 1.0), QStringLiteral("a/icon.png"));
    // A factor of 1.5 already selects the "@2x" name, and the suffix goes before each image
    // extension in the name, not just the last: ".png" and ".gif" both get it.
    EXPECT_EQ(Base::Graphics::deviceDependentResource(QStringLiteral("x.png.gif"), 1.5), QStringLiteral("x@2x.png@2x.gif"));

    QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setPixelColor(1, 1, QColor(10, 20, 30, 255));
    const QImage recoloured = Base::Graphics::colorOverlay(QPixmap::fromImage(image), Qt::red).toImage();
    EXPECT_EQ(recoloured.pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(recoloured.pixelColor(0, 0).alpha(), 0);

    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(image));
    const QIcon overlaid = Base::Graphics::colorOverlay(icon, Qt::green);
    ASSERT_EQ(overlaid.availableSizes(), icon.availableSizes());
    EXPECT_EQ(overlaid.pixmap(QSize(4, 4)).toImage().pixelColor(1, 1), QColor(Qt::green));
    EXPECT_TRUE(Base::Graphics::colorOverlay(QIcon(), Qt::green).availableSizes().isEmpty());
    EXPECT_TRUE(Base::Graphics::deviceDependentPixmap(QStringLiteral("/nonexistent.png")).isNull());
}

class WithSettings : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(config_.isValid());
        // The path must be set before a test makes its QSettings, since existing objects keep
        // their file. The variable covers code that finds the configuration folder through XDG, as
        // the auto-start test expects.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config_.path());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.path()));
    }
    QTemporaryDir config_;
};

TEST_F(WithSettings, DiagnosticsLineDescribesTheSettingsFile) {
    const QString missing = Base::SettingsDiagnostics::describe(QStringLiteral("start"));
    EXPECT_TRUE(missing.startsWith(QStringLiteral("start: keys=0, file exists=0, size=-1, modified=n/a, created=n/a, euid=")))
        << missing.toStdString();
    {
        // The block ends the object's life, and its destructor writes the keys to disk; without
        // that the file might not exist yet when it is described.
        QSettings settings;
        settings.setValue(QStringLiteral("a"), 1);
        settings.setValue(QStringLiteral("b/c"), 2);
    }
    const QString present = Base::SettingsDiagnostics::describe(QStringLiteral("quit"));
    // "b/c" counts as one key and its group "b" as none, so the two values give keys=2.
    EXPECT_TRUE(present.startsWith(QStringLiteral("quit: keys=2, file exists=1, size="))) << present.toStdString();
    EXPECT_FALSE(present.contains(QStringLiteral("size=-1")));
    EXPECT_FALSE(present.endsWith(QStringLiteral("system boot=n/a")));
}

TEST_F(WithSettings, AutoStartIsAnXdgAutostartEntry) {
    Base::AutoStart* service = Base::AutoStart::instance();
    QSignalSpy ready(service, &Base::AutoStart::readyChanged);
    QSignalSpy enabled(service, &Base::AutoStart::autoStartEnabledChanged);
    service->reload();
    // Both notifications may have come during reload(); if not, the event loop runs for up to 5
    // seconds. wait() returns after a further signal, so the exact count is checked separately.
    ASSERT_TRUE(ready.count() == 2 || ready.wait(5000));
    EXPECT_EQ(ready.count(), 2);
    EXPECT_TRUE(service->isReady());
    EXPECT_FALSE(service->isEnabled());
    EXPECT_EQ(enabled.count(), 0);

    service->setEnabled(true);
    EXPECT_TRUE(service->isEnabled());
    EXPECT_EQ(enabled.count(), 1);
    const QString entry = readFile(Base::AutoStart::entryPath());
    EXPECT_TRUE(Base::AutoStart::entryPath().startsWith(config_.path() + QStringLiteral("/autostart/")));
    EXPECT_TRUE(entry.startsWith(QStringLiteral("[Desktop Entry]\nType=Application\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=") + Base::AutoStart::execLine(QCoreApplication::applicationFilePath()) +
                               u'\n'));
    EXPECT_TRUE(Base::AutoStart::isQueryEnabled());

    service->setEnabled(false);
    EXPECT_FALSE(QFile::exists(Base::AutoStart::entryPath()));
    EXPECT_FALSE(service->isEnabled());
    EXPECT_EQ(enabled.count(), 2);
    EXPECT_FALSE(service->isAutoStarted());
}

// The entry's Exec line starts the program whatever its path holds: launched here by the desktop's
// own parser (GLib's desktop-entry launcher, through Debian's python3).
TEST(AutoStart, ExecLineStartsTheProgramWhateverItsPathHolds) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString marker = root.filePath(QStringLiteral("ran"));
    // Percent signs begin field codes in an Exec line, blanks split it, and quotes, dollars,
    // backslashes and backticks need escaping inside quotes. "doubled %%" checks that a pair
    // already in the path comes through as two signs, not one.
    const char* const folders[] = {"plain",        "with blank", "code%U",         "field code %U",
                                   "percent 100%", "doubled %%", "quote \" inside", "dollar $HOME",
                                   "back\\slash",  "tick `x`",   "semi;colon &"};
    for (const char* name : folders) {
        const QString folder = root.filePath(QString::fromUtf8(name));
        ASSERT_TRUE(QDir().mkpath(folder)) << name;
        const QString program = folder + QStringLiteral("/prog");
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly)) << name;
        // For a script, $0 is the path it was started by, so the marker records which program ran.
        // No newline is printed, which lets the content be compared with the path directly.
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$0\" > '%1'\n").arg(marker).toUtf8());
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        const QString entry = root.filePath(QStringLiteral("entry.desktop"));
        QFile file(entry);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // A single arg() call does not scan the inserted text again, so percent signs in the Exec
        // line survive.
        file.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=Test\nExec=%1\n")
                       .arg(Base::AutoStart::execLine(program))
                       .toUtf8());
        file.close();

        QFile::remove(marker);
        QProcess launcher;
        launcher.start(QStringLiteral("/usr/bin/python3"),
                       {QStringLiteral("-c"),
                        QStringLiteral("import sys, gi\n"
                                       "gi.require_version('Gio', '2.0')\n"
                                       "from gi.repository import Gio\n"
                                       "info = Gio.DesktopAppInfo.new_from_filename(sys.argv[1])\n"
                                       "sys.exit(0 if info.launch([], None) else 1)\n"),
                        entry});
        ASSERT_TRUE(launcher.waitForFinished(20000)) << name;
        EXPECT_EQ(launcher.exitCode(), 0) << name << ": " << launcher.readAllStandardError().toStdString()
                                          << Base::AutoStart::execLine(program).toStdString();
        // The launcher can end before the program has written. Waiting for a size above 0 and not
        // for existence matters because the shell's redirection creates the file empty before
        // printf fills it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo(marker).size() > 0; }, 10000))
            << name << ": nothing started by Exec=" << Base::AutoStart::execLine(program).toStdString();
        EXPECT_EQ(readFile(marker), program) << name;
    }
}

TEST_F(WithSettings, SandboxKeepsPathsAndCountsAccesses) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("ü file"));
    QFile(path).open(QIODevice::WriteOnly);
    EXPECT_TRUE(Base::Sandbox::startAccessingResource(path));
    EXPECT_TRUE(Base::Sandbox::startAccessingResource(path));
    EXPECT_EQ(Base::Sandbox::accessCount(path), 2);
    Base::Sandbox::stopAccessingResource(path);
    Base::Sandbox::stopAccessingResource(path);
    // One stop more than there were starts must leave the count at 0, not -1.
    Base::Sandbox::stopAccessingResource(path);
    EXPECT_EQ(Base::Sandbox::accessCount(path), 0);
    QSettings settings;
    settings.beginGroup(QStringLiteral("Sandbox/resources"));
    // The key is the Base64 of the path's UTF-8 bytes, plain ASCII whatever the path holds. The
    // stored path is still there after the count has dropped to 0.
    const QString key = QString::fromLatin1(path.toUtf8().toBase64());
    EXPECT_EQ(settings.value(key).toByteArray(), path.toUtf8());
    EXPECT_FALSE(Base::Sandbox::startAccessingResource(folder.filePath(QStringLiteral("gone"))));
    EXPECT_EQ(Base::Sandbox::accessCount(folder.filePath(QStringLiteral("gone"))), 0);
}

}  // namespace
