// The application installed with "cmake --install" into temporary prefixes and run for real: the
// installed tree (program, data folder, desktop entry, icon, marker), installs side by side whose
// folders' names differ by characters a file pattern reads (or a CMake list, or a line), a folder
// the install refuses, the data found from the installed tree
// and from the build tree, and the install mode of the new tree's real program
// replacing an old tree (and relaunching it), leaving it whole when the copy fails half-way, and,
// killed at any moment of an update in place, leaving a tree that runs and that the next install
// finishes.
#include "installed_application.h"

#include "child_process.h"
#include "throwaway_accounts.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using app_test::ApplicationHome;
using testing::HasSubstr;
using testing::Not;

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

struct InstalledTree : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        ASSERT_TRUE(home.isValid());
    }
    void TearDown() override { home.endReportedProcesses(); }

    QString prefix(const QString& name) const { return temp.filePath(name); }

    QTemporaryDir temp;
    ApplicationHome home;
};

TEST_F(InstalledTree, InstallGivesTheTreeTheUpdaterReplaces) {
    const QString root = prefix(QStringLiteral("Zelto \"apps\" $(touch pwned)"));
    ASSERT_EQ(app_test::installApplication(root), "");
    const QString id = app_test::applicationId();
    const QString program = QDir(root).filePath(QStringLiteral("bin/") + app_test::programName());

    EXPECT_TRUE(QFileInfo(program).isExecutable());
    EXPECT_EQ(readFile(QDir(root).filePath(QStringLiteral(".application-id"))), id.toUtf8() + "\n");
    // The data the program reads, in one folder named after the application id.
    EXPECT_EQ(readFile(QDir(root).filePath(QStringLiteral("share/%1/eula.txt").arg(id))),
              readFile(QStringLiteral(SOURCE_DIR "/agreement/eula.txt")));
    EXPECT_EQ(readFile(QDir(root).filePath(QStringLiteral("share/%1/audio/alert.mp3").arg(id))),
              readFile(QStringLiteral(SOURCE_DIR "/multimedia/resources/alert.mp3")));
    // The icon and the desktop entry under the XDG folders, naming each other by installed paths.
    const QString icon = QDir(root).filePath(QStringLiteral("share/icons/hicolor/256x256/apps/%1.png").arg(id));
    EXPECT_TRUE(readFile(icon).startsWith("\x89PNG"));
    QString quoted = program;
    quoted.replace(u'"', QStringLiteral("\\\\\"")).replace(u'$', QStringLiteral("\\\\$"));
    const std::string entry = readFile(QDir(root).filePath(QStringLiteral("share/applications/%1.desktop").arg(id))).toStdString();
    EXPECT_THAT(entry, HasSubstr("Name=Zelto Image Compressor\n"));
    EXPECT_THAT(entry, HasSubstr(("Exec=\"" + quoted + "\" %u\n").toStdString()));
    EXPECT_THAT(entry, HasSubstr(("Icon=" + icon + "\n").toStdString()));
    EXPECT_THAT(entry, HasSubstr("MimeType=x-scheme-handler/quimbo;\n"));
    // Nothing but the application: no test program, no other application's data.
    EXPECT_EQ(app_test::entries(root), (QStringList{".application-files", ".application-id", "bin", "share"}));
    // Beside the marker, the list of every file the install wrote: what an update may replace.
    const QStringList listed = QString::fromUtf8(readFile(QDir(root).filePath(QStringLiteral(".application-files"))))
                                   .split(u'\n', Qt::SkipEmptyParts);
    for (const QString& name : {QStringLiteral(".application-id"), QStringLiteral("bin/") + app_test::programName(),
                                QStringLiteral("bin/") + app_test::readerName(),
                                QStringLiteral("share/%1/eula.txt").arg(id), QStringLiteral("share/%1/audio/alert.mp3").arg(id),
                                QStringLiteral("share/applications/%1.desktop").arg(id),
                                QStringLiteral("share/icons/hicolor/256x256/apps/%1.png").arg(id)})
        EXPECT_TRUE(listed.contains(name)) << name.toStdString() << "\n" << listed.join(u'\n').toStdString();
    // The program and the picture reader it starts.
    EXPECT_EQ(app_test::entries(QDir(root).filePath(QStringLiteral("bin"))),
              (QStringList{app_test::programName(), app_test::readerName()}));
    EXPECT_EQ(app_test::entries(QDir(root).filePath(QStringLiteral("share"))),
              (QStringList{"applications", "icons", id}));
    EXPECT_FALSE(QFileInfo::exists(temp.filePath(QStringLiteral("pwned"))));
}

// An install touches only its own tree, whatever its folder's name holds: beside an install whose
// folder's name differs only by characters a file pattern reads ("[", "]", "?", "*", "{", "}", ","
// and a blank), by the ";" that separates a CMake list or by a line break, each keeps its program,
// its picture reader, its marker and its list, and each, started by a desktop launcher from its
// desktop entry, compresses a pasted PNG, read by its own picture reader. So does a tree whose
// prefix was typed relative to the folder the install ran in, or not clean ("a//b", "x/../y", "z/."):
// the install's list of files keeps such a prefix as typed, the tree's own paths are clean. A ".."
// after a link leaves the folder the link leads to, as the system takes it when files are written
// there: the whole tree goes there, and the install whose folder the prefix names by its text alone
// keeps its tree as it was, even the reader of another version lying in it.
TEST_F(InstalledTree, EachInstallKeepsToItsOwnFolder) {
    struct Row {
        const char* folder;
        const char* beside;         // installed first; none for a prefix typed
        const char* typed = nullptr;  // the prefix as typed, in the folder "work"
        const char* link = nullptr;   // made first in "work" as "link", leading there (relative)
    };
    const Row rows[] = {
        {"tree[1]", "tree1"},          {"Zelto [a]", "Zelto a"},     {"tree?", "treeX"},
        {"tree*", "tree and more"},    {"open [bracket", "open bracket"}, {"close] bracket", "close bracket"},
        {"braces {a,b}", "braces a"}, {"comma,", "comma"},   {"semi;colon", "semi"},
        {"line\nbreak", "line"},
        {"work/zelto", nullptr, "./zelto"}, {"outside", nullptr, "../outside"}, {"work/a/b", nullptr, "a//b"},
        {"work/y", nullptr, "x/../y"},      {"work/z", nullptr, "z/."},
        // The clean path a start of the typed one, which goes on with "/": ".." and "." after it.
        {"work/v", nullptr, "v/../v//."},
        // By its text "work/tree", where another install lies.
        {"far/tree", "work/tree", "link/../tree", "../far/deep"},
    };
    const QString id = app_test::applicationId();
    const QStringList programs{app_test::programName(), app_test::readerName()};
    const QString work = prefix(QStringLiteral("work"));
    ASSERT_TRUE(QDir().mkpath(work));
    QStringList trees;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed ? row.typed : row.folder);
        const QString folder = prefix(QString::fromUtf8(row.folder));
        QStringList installed;
        if (row.beside) {
            installed << prefix(QString::fromUtf8(row.beside));
            ASSERT_EQ(app_test::installApplication(installed.back()), "");
        }
        std::map<QString, QByteArray> besideBefore;
        const QString otherReader = QStringLiteral("bin/zeltoimagecompressor-picture-reader-2");
        if (row.link) {
            ASSERT_TRUE(QDir().mkpath(QDir(work).filePath(QString::fromUtf8(row.link))));
            ASSERT_TRUE(QFile::link(QString::fromUtf8(row.link), QDir(work).filePath(QStringLiteral("link"))));
            writeFile(QDir(installed.back()).filePath(otherReader), "the reader of another version");
            besideBefore = app_test::snapshot(installed.back());
        }
        if (row.typed) {
            ASSERT_EQ(app_test::installApplicationAt(row.typed, QFile::encodeName(work)), "");
        } else {
            ASSERT_EQ(app_test::installApplication(folder), "");
        }
        if (row.link) {
            // What changed in the install beside, by name.
            const auto besideAfter = app_test::snapshot(installed.back());
            QStringList changed;
            for (const auto& [name, entry] : besideBefore)
                if (!besideAfter.count(name) || besideAfter.at(name) != entry) changed << name;
            for (const auto& [name, entry] : besideAfter)
                if (!besideBefore.count(name)) changed << name;
            EXPECT_TRUE(changed.isEmpty()) << changed.join(u'\n').toStdString();
            QFile::remove(QDir(installed.back()).filePath(otherReader));
            const QString entry = QString::fromUtf8(
                readFile(QDir(folder).filePath(QStringLiteral("share/applications/%1.desktop").arg(id))));
            EXPECT_TRUE(entry.contains(QStringLiteral("Exec=\"%1/bin/%2\" %u\n").arg(QDir(folder).canonicalPath(), programs.at(0))))
                << entry.toStdString();
        }
        installed << folder;
        for (const QString& root : installed) {
            SCOPED_TRACE(root.toStdString());
            EXPECT_EQ(app_test::entries(QDir(root).filePath(QStringLiteral("bin"))), programs);
            EXPECT_EQ(readFile(QDir(root).filePath(QStringLiteral(".application-id"))), id.toUtf8() + "\n");
            const QStringList listed = QString::fromUtf8(readFile(QDir(root).filePath(QStringLiteral(".application-files"))))
                                           .split(u'\n', Qt::SkipEmptyParts);
            EXPECT_TRUE(listed.contains(QStringLiteral("bin/") + app_test::readerName())) << listed.join(u'\n').toStdString();
            EXPECT_TRUE(listed.contains(QStringLiteral("bin/") + app_test::programName())) << listed.join(u'\n').toStdString();
        }
        trees << installed;
    }

    // Each tree's program compresses a picture, a few at once.
    const QString pasted = temp.filePath(QStringLiteral("a pasted picture.png"));
    QImage picture(320, 240, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x * 255 / 319, y * 255 / 239, 96));
    ASSERT_TRUE(picture.save(pasted, "PNG", 100));
    struct Run {
        QString tree;
        std::unique_ptr<ApplicationHome> home;
        std::unique_ptr<QProcess> launcher;
    };
    constexpr qsizetype atOnce = 4;
    for (qsizetype first = 0; first < trees.size(); first += atOnce) {
        std::vector<Run> runs;
        for (const QString& tree : trees.mid(first, atOnce)) {
            Run run{tree, std::make_unique<ApplicationHome>(), {}};
            QDir(run.home->path()).mkpath(QStringLiteral("Pictures/Zelto Image Compressor"));
            QProcessEnvironment environment = run.home->environment();
            environment.insert(QStringLiteral("UPDATE_PROBE_PASTE"), pasted);
            // The program inherits the launcher's output, which outlives the launcher in a file.
            run.launcher = std::make_unique<QProcess>();
            run.launcher->setProcessEnvironment(environment);
            run.launcher->setProcessChannelMode(QProcess::MergedChannels);
            run.launcher->setStandardOutputFile(run.home->path() + QStringLiteral("/launched.out"));
            run.launcher->start(QStringLiteral("/usr/bin/gio"),
                                {QStringLiteral("launch"),
                                 QDir(tree).filePath(QStringLiteral("share/applications/%1.desktop").arg(id))});
            runs.push_back(std::move(run));
        }
        for (Run& run : runs) {
            SCOPED_TRACE(run.tree.toStdString());
            [&] {
                // The launcher ends once it has started the program.
                const auto output = [&] {
                    return readFile(run.home->path() + QStringLiteral("/launched.out")).right(3000).toStdString();
                };
                ASSERT_TRUE(run.launcher->waitForFinished(60000)) << "gio launch did not finish";
                ASSERT_EQ(run.launcher->exitStatus(), QProcess::NormalExit);
                ASSERT_EQ(run.launcher->exitCode(), 0) << output();
                QDeadlineTimer deadline(180000);
                qint64 pid = 0;
                while (!pid && !deadline.hasExpired()) {
                    for (const auto& [writer, line] : run.home->reportLines())
                        if (line.startsWith(QLatin1String("settled "))) pid = writer;
                    if (!pid) QThread::msleep(100);
                }
                ASSERT_NE(pid, 0) << "no pasted picture settled; the report:\n"
                                  << run.home->report().join(u'\n').toStdString() << "\nthe output:\n" << output();
                EXPECT_TRUE(app_test::waitForProcessEnd(pid, 60000));
                EXPECT_EQ(run.home->reportedBy(pid, QStringLiteral("settled")), QStringList{"DoneState"})
                    << run.home->reportedBy(pid, QStringLiteral("row")).join(u'\n').toStdString() << "\n"
                    << run.home->logs().right(3000).toStdString();
                const QImage written(run.home->path() + QStringLiteral("/Pictures/Zelto Image Compressor/a pasted picture.png"));
                EXPECT_EQ(written.size(), picture.size());
            }();
            run.home->endReportedProcesses();
        }
    }
}

// A folder the install cannot carry is refused with the reason before anything is made or copied,
// here or elsewhere: one whose name holds a backslash, which the install's copying reads as a
// folder separator (it would make folders elsewhere and stop half-way), and one whose name is not
// UTF-8, which the desktop entry and the program cannot name (launchers refuse the entry, and the
// program's picture reader is not found at its path decoded), the prefix's own name, the name of
// a folder above a relative prefix, or that of the folder a link in the prefix leads to (the
// program finds itself there, by the path the system resolves); and one that leads through links
// without end.
TEST_F(InstalledTree, AFolderItCannotNameIsRefusedBeforeAnythingIsCopied) {
    struct Link {
        QByteArray name;    // made first in the temporary folder
        QByteArray target;  // what it leads to, relative; made first as a folder unless empty
        QByteArray folder = QByteArray();
    };
    struct Row {
        const char* label;
        QByteArray prefix;
        QByteArray workingDirectory;  // made first, relative to the temporary folder; none: absolute
        const char* reason;
        std::vector<Link> links = {};
    };
    const char* const notUtf8 = "has a name that is not valid UTF-8, which the desktop entry and the program could not name";
    const Row rows[] = {
        {"a backslash", "back\\slash", "", "holds a backslash, which the install would read as a folder separator"},
        {"a name not UTF-8", "not UTF-8 \xff", "", notUtf8},
        {"a name cut in a character", "cut \xc3", "", notUtf8},
        {"relative, in a folder whose name is not UTF-8", "./zelto", "above \xff", notUtf8},
        {"a link to a folder whose name is not UTF-8", "zelto", "", notUtf8, {{"zelto", "not UTF-8 \xff", "not UTF-8 \xff"}}},
        {"through a link and .. into a folder whose name is not UTF-8", "link/../tree", "", notUtf8,
         {{"link", "not UTF-8 \xff/deep", "not UTF-8 \xff/deep"}}},
        {"links that lead to each other", "one/tree", "", "leads through more than 40 links",
         {{"one", "two"}, {"two", "one"}}},
    };
    // Every path below a folder, by the bytes of its name, links not followed.
    const auto below = [](const QByteArray& folder) {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.toStdString()))
            found.push_back(entry.path().string());
        std::sort(found.begin(), found.end());
        return found;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QByteArray base = QFile::encodeName(folder.path()) + '/';
        for (const Link& link : row.links) {
            if (!link.folder.isEmpty()) std::filesystem::create_directories((base + link.folder).toStdString());
            ASSERT_EQ(::symlink(link.target.constData(), (base + link.name).constData()), 0);
        }
        if (!row.workingDirectory.isEmpty()) {
            ASSERT_EQ(::mkdir((base + row.workingDirectory).constData(), 0755), 0);
        }
        const std::vector<std::string> before = below(base);
        const QString failed = row.workingDirectory.isEmpty()
                                   ? app_test::installApplicationAt(base + row.prefix)
                                   : app_test::installApplicationAt(row.prefix, base + row.workingDirectory);
        EXPECT_THAT(failed.simplified().toStdString(), HasSubstr(row.reason));
        EXPECT_EQ(below(base), before);
        // What a failed row left, by the bytes of its names (not text, which QDir cannot remove).
        for (const auto& left : std::filesystem::directory_iterator(base.toStdString())) std::filesystem::remove_all(left.path());
    }
}

// A folder other programs share (the home folder here) is installed into but never marked as the
// application's: an update would write over the whole tree. So also when the home folder lies
// behind a link, as the install takes the folder it writes into resolved.
TEST_F(InstalledTree, AHomeFolderIsNeverMarkedAsTheApplications) {
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "the home folder behind a link" : "the home folder");
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString real = QDir(folder.path()).filePath(QStringLiteral("home"));
        ASSERT_TRUE(QDir().mkpath(real));
        QString home = real;
        if (linked) {
            home = QDir(folder.path()).filePath(QStringLiteral("home link"));
            ASSERT_TRUE(QFile::link(real, home));
        }
        const QByteArray before = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home));
        const QString failed = app_test::installApplication(home);
        qputenv("HOME", before);
        ASSERT_EQ(failed, "");
        EXPECT_TRUE(QFileInfo(QDir(real).filePath(QStringLiteral("bin/") + app_test::programName())).isExecutable());
        EXPECT_FALSE(QFileInfo::exists(QDir(real).filePath(QStringLiteral(".application-id"))));
        EXPECT_FALSE(QFileInfo::exists(QDir(real).filePath(QStringLiteral(".application-files"))));
    }
}

// Installed over a tree of another version, whose picture reader speaks another version of the
// records (older or newer), the install leaves only its own version's reader in bin/: the others,
// which the program installed beside them never starts, would lie there off the list, out of reach
// of an update or a removal. Files that only look like readers stay, and so does what a link of a
// reader's name points to.
TEST_F(InstalledTree, AnInstallOverAnotherVersionLeavesOnlyItsOwnPictureReader) {
    const QString root = prefix(QStringLiteral("installed"));
    ASSERT_EQ(app_test::installApplication(root), "");
    const QString bin = QDir(root).filePath(QStringLiteral("bin"));
    const QString base = QStringLiteral("zeltoimagecompressor-picture-reader");
    const QString reader = app_test::readerName();
    ASSERT_TRUE(reader.startsWith(base + u'-'));
    // The versions the readers below are given are none of this build's.
    const int version = reader.mid(base.size() + 1).toInt();
    ASSERT_TRUE(version > 2 && version != 9 && version < 40) << version;
    // The earlier install's readers: one of an older version, listed as the install wrote it, one
    // of a newer version (the install is a downgrade), and the one from before the name carried a
    // version, both left off the list by an install that did not remove them, and a link.
    QString list = QString::fromUtf8(readFile(QDir(root).filePath(QStringLiteral(".application-files"))));
    ASSERT_TRUE(QFile::rename(QDir(bin).filePath(reader), QDir(bin).filePath(base + QStringLiteral("-2"))));
    list.replace(QStringLiteral("bin/") + reader + u'\n', QStringLiteral("bin/") + base + QStringLiteral("-2\n"));
    writeFile(QDir(root).filePath(QStringLiteral(".application-files")), list.toUtf8());
    const std::map<QString, QByteArray> gone = {{base + QStringLiteral("-2"), "an older reader"},
                                                {base + QStringLiteral("-40"), "a newer reader"},
                                                {base, "the reader before its name carried a version"}};
    for (const auto& [name, content] : gone) writeFile(QDir(bin).filePath(name), content);
    writeFile(temp.filePath(QStringLiteral("elsewhere")), "what a link of a reader's name points to");
    ASSERT_TRUE(QFile::link(temp.filePath(QStringLiteral("elsewhere")), QDir(bin).filePath(base + QStringLiteral("-9"))));
    const std::map<QString, QByteArray> stay = {
        {QStringLiteral("bin/") + base + QStringLiteral("-2.old"), "the user's copy"},
        {QStringLiteral("bin/") + base + QStringLiteral("-x"), "no version"},
        {QStringLiteral("bin/") + base + QStringLiteral("-"), "no version"},
        {QStringLiteral("bin/") + base + QStringLiteral("s-2"), "another name"},
        {QStringLiteral("bin/other-") + base + QStringLiteral("-2"), "another name"},
        {QStringLiteral("bin/") + base + QStringLiteral("-41/inside"), "in a folder of a reader's name"},
        {QStringLiteral("share/") + base + QStringLiteral("-2"), "not in bin"}};
    for (const auto& [name, content] : stay) writeFile(QDir(root).filePath(name), content);

    ASSERT_EQ(app_test::installApplication(root), "");
    QStringList expected{app_test::programName(), reader};
    for (const auto& [name, content] : stay) {
        EXPECT_EQ(readFile(QDir(root).filePath(name)), content) << name.toStdString();
        if (name.startsWith(QLatin1String("bin/"))) expected << name.mid(4).section(u'/', 0, 0);
    }
    expected.sort();
    EXPECT_EQ(app_test::entries(bin), expected);
    EXPECT_EQ(readFile(temp.filePath(QStringLiteral("elsewhere"))), "what a link of a reader's name points to");
    const QStringList listed = QString::fromUtf8(readFile(QDir(root).filePath(QStringLiteral(".application-files"))))
                                   .split(u'\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(listed.contains(QStringLiteral("bin/") + reader)) << listed.join(u'\n').toStdString();
    for (const QString& name : listed)
        EXPECT_FALSE(name.startsWith(QStringLiteral("bin/") + base) && name != QStringLiteral("bin/") + reader)
            << name.toStdString();
    // The tree stays the application's.
    EXPECT_EQ(readFile(QDir(root).filePath(QStringLiteral(".application-id"))), app_test::applicationId().toUtf8() + "\n");
}

// The agreement is shown with the text of the tree the program runs from, and the notification
// sound is found there: installed, and in the build tree.
TEST_F(InstalledTree, TheProgramFindsItsDataInstalledAndInTheBuildTree) {
    const QString root = prefix(QStringLiteral("installed"));
    ASSERT_EQ(app_test::installApplication(root), "");
    const QString id = app_test::applicationId();
    // The installed tree's own agreement text, so that the one shown is known to come from it.
    writeFile(QDir(root).filePath(QStringLiteral("share/%1/eula.txt").arg(id)), "The installed tree's terms.\n");

    struct Run {
        const char* name;
        QString program;
        QString dataFolder;
        QString agreement;
    };
    const Run runs[] = {
        {"installed", QDir(root).filePath(QStringLiteral("bin/") + app_test::programName()),
         QDir(root).filePath(QStringLiteral("share/") + id), QStringLiteral("The installed tree's terms.")},
        {"build tree", app_test::buildProgram(), QStringLiteral(BUILD_TREE "/share/") + id,
         QString::fromUtf8(readFile(QStringLiteral(SOURCE_DIR "/agreement/eula.txt"))).section(u'\n', 0, 0)},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        ApplicationHome runHome;
        base_test::ChildProcess app(run.program, {}, runHome.environment());
        // The agreement is not accepted yet: it is shown, the probe cancels it and the run ends.
        ASSERT_TRUE(app.waitForFinished(90000));
        EXPECT_EQ(runHome.reported(QStringLiteral("agreement")), QStringList{run.agreement})
            << runHome.report().join(u'\n').toStdString();
        const QString logs = runHome.logs();
        EXPECT_THAT(logs.toStdString(), HasSubstr(("sound file: " + run.dataFolder + "/audio/alert.mp3").toStdString()));
        EXPECT_THAT(logs.toStdString(), Not(HasSubstr("Agreement not found")));
        EXPECT_THAT(logs.toStdString(), HasSubstr("Agreement rejected"));
        runHome.endReportedProcesses();
    }
}

struct InstallMode : InstalledTree {
    void SetUp() override {
        InstalledTree::SetUp();
        oldTree = prefix(QStringLiteral("old tree"));
        // The new version is built for the same prefix (a package may be built for any).
        ASSERT_EQ(app_test::installApplication(oldTree), "");
        ASSERT_EQ(app_test::installApplication(oldTree, prefix(QStringLiteral("update"))), "");
        newTree = prefix(QStringLiteral("update")) + oldTree;
        const QString data = QStringLiteral("share/") + app_test::applicationId();
        // A file the old version installed (on its list) and the new one no longer has.
        writeFile(QDir(oldTree).filePath(data + QStringLiteral("/only-in-old")), "gone after the update");
        QFile list(QDir(oldTree).filePath(QStringLiteral(".application-files")));
        ASSERT_TRUE(list.open(QIODevice::Append));
        list.write((data + QStringLiteral("/only-in-old\n")).toUtf8());
        list.close();
        writeFile(QDir(newTree).filePath(data + QStringLiteral("/only-in-new")), "the new version's own file");
    }

    // The snapshot without the list of files, which an update writes anew.
    static std::map<QString, QByteArray> withoutList(std::map<QString, QByteArray> tree) {
        tree.erase(QStringLiteral(".application-files"));
        return tree;
    }

    // The new tree's program in install mode, as the old version's hand-off starts it for an
    // automatic update; its exit code.
    int runInstallMode() {
        base_test::ChildProcess install(QDir(newTree).filePath(QStringLiteral("bin/") + app_test::programName()),
                                        {QStringLiteral("--suinstall=") + oldTree, QStringLiteral("--sunolaunch=true")},
                                        home.environment());
        EXPECT_TRUE(install.waitForFinished(90000)) << home.report().join(u'\n').toStdString();
        EXPECT_EQ(install.process().exitStatus(), QProcess::NormalExit);
        return install.process().exitCode();
    }

    QString oldTree;
    QString newTree;
};

// The prefix is shared with other programs and the user: only the application's own files change.
TEST_F(InstallMode, TheNewTreesProgramReplacesOnlyTheApplicationsFiles) {
    const std::map<QString, QByteArray> others = {{"bin/other-tool", "another program"},
                                                  {"lib/libother.so.1", "another library"},
                                                  {"share/other-app/data", "another program's data"},
                                                  {"share/" + app_test::applicationId() + "/user-file", "the user's own"}};
    for (const auto& [name, content] : others) writeFile(QDir(oldTree).filePath(name), content);
    const auto fresh = app_test::snapshot(newTree);
    auto expected = withoutList(fresh);
    for (const auto& [name, content] : app_test::snapshot(oldTree))
        if (others.count(name) || name == QLatin1String("lib") || name == QLatin1String("share/other-app"))
            expected[name] = content;
    const QStringList around = app_test::entries(temp.path());

    EXPECT_EQ(runInstallMode(), 0);
    EXPECT_EQ(withoutList(app_test::snapshot(oldTree)), expected);
    EXPECT_EQ(app_test::snapshot(newTree), fresh);
    // Nothing left beside the trees (no staging folder, no old tree aside) and no failure box.
    EXPECT_EQ(app_test::entries(temp.path()), around);
    EXPECT_EQ(app_test::entries(QFileInfo(newTree).absolutePath()), QStringList{"old tree"});
    EXPECT_EQ(home.reported(QStringLiteral("box")), QStringList());
    // No relaunch was asked for: only the install run itself started.
    EXPECT_EQ(home.reported(QStringLiteral("start")).size(), 1);
}

// The tree an update replaces may hold picture readers of other versions off its list (an earlier
// "cmake --install" left them there): the new version's program in install mode removes them with
// the old version's files, and nothing that only looks like one.
TEST_F(InstallMode, TheUpdateRemovesPictureReadersOfOtherVersions) {
    const QString base = QStringLiteral("bin/zeltoimagecompressor-picture-reader");
    const std::map<QString, QByteArray> stay = {{base + QStringLiteral("-2.old"), "the user's copy"},
                                                {base + QStringLiteral("-x"), "no version"}};
    for (const auto& [name, content] : stay) writeFile(QDir(oldTree).filePath(name), content);
    for (const QString& name : {base + QStringLiteral("-2"), base})
        writeFile(QDir(oldTree).filePath(name), "a reader of another version, off the list");
    auto expected = withoutList(app_test::snapshot(newTree));
    for (const auto& [name, content] : app_test::snapshot(oldTree))
        if (stay.count(name)) expected[name] = content;

    EXPECT_EQ(runInstallMode(), 0);
    EXPECT_EQ(withoutList(app_test::snapshot(oldTree)), expected);
    EXPECT_EQ(home.reported(QStringLiteral("box")), QStringList());
}

// Asked to relaunch (no "sunolaunch"), the install starts the program at the old location only
// once it has given up its single instance: the relaunched start, looking first thing, finds the
// instance free, so it cannot hand its command line to the install that is still ending.
TEST_F(InstallMode, TheRelaunchFindsTheSingleInstanceAlreadyFree) {
    home.setSetting(QStringLiteral("Agreement/eula_v1"), true);
    base_test::ChildProcess install(QDir(newTree).filePath(QStringLiteral("bin/") + app_test::programName()),
                                    {QStringLiteral("--suinstall=") + oldTree}, home.environment());
    const qint64 installer = install.process().processId();
    ASSERT_TRUE(install.waitForFinished(90000)) << home.report().join(u'\n').toStdString();
    EXPECT_EQ(install.process().exitCode(), 0);
    EXPECT_EQ(home.reportedBy(installer, QStringLiteral("instance")), QStringList{"free"});

    // The relaunched program quits once its window shows (the probe asks it to).
    const qint64 relaunched = home.waitForReport(QStringLiteral("start --suupdated=true"), 60000);
    ASSERT_NE(relaunched, 0) << home.report().join(u'\n').toStdString();
    EXPECT_TRUE(app_test::waitForProcessEnd(relaunched, 60000));
    EXPECT_EQ(home.reportedBy(relaunched, QStringLiteral("instance")), QStringList{"free"})
        << home.report().join(u'\n').toStdString();
    EXPECT_EQ(home.reportedBy(relaunched, QStringLiteral("window")), QStringList{""});
    const std::string logs = home.logs().toStdString();
    EXPECT_THAT(logs, HasSubstr("run shell commands: " + QDir(oldTree).filePath(QStringLiteral("bin/") + app_test::programName()).toStdString() +
                                " --suupdated=true"));
    EXPECT_THAT(logs, Not(HasSubstr("run application failed")));
    EXPECT_THAT(logs, HasSubstr("updated successfully"));
}

TEST_F(InstallMode, AFailureHalfWayLeavesTheOldTreeWholeAndSaysSoInTheUsersLanguage) {
    // A named pipe cannot be copied: the copy of the new tree stops part-way.
    const QString pipe = QDir(newTree).filePath(QStringLiteral("share/%1/zz-pipe").arg(app_test::applicationId()));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    home.setSetting(QStringLiteral("locale"), QStringLiteral("de"));
    const auto before = app_test::snapshot(oldTree);
    const QStringList around = app_test::entries(temp.path());

    EXPECT_EQ(runInstallMode(), 0);
    EXPECT_EQ(app_test::snapshot(oldTree), before);
    EXPECT_EQ(app_test::entries(temp.path()), around);
    // The failure box, answered by the probe, in German; the logs keep the English words.
    const QStringList boxes = home.reported(QStringLiteral("box"));
    ASSERT_EQ(boxes.size(), 1) << home.report().join(u'\n').toStdString();
    EXPECT_THAT(boxes.at(0).toStdString(), HasSubstr("Fehler 2"));
    EXPECT_THAT(boxes.at(0).toStdString(), Not(HasSubstr("Error 2")));
    EXPECT_THAT(boxes.at(0).toStdString(), Not(HasSubstr("Can't automatically update application!")));
    EXPECT_THAT(home.logs().toStdString(), HasSubstr("failed, code: 2"));
}

// A link of the new tree that leaves it (though not the folder it came in) is refused: nothing of
// the old tree changes.
TEST_F(InstallMode, ALinkLeavingTheNewTreeIsRefused) {
    ASSERT_TRUE(QFile::link(QStringLiteral("../../../outside-of-tree"),
                            QDir(newTree).filePath(QStringLiteral("share/%1/out").arg(app_test::applicationId()))));
    const auto before = app_test::snapshot(oldTree);
    EXPECT_EQ(runInstallMode(), 0);
    EXPECT_EQ(app_test::snapshot(oldTree), before);
    EXPECT_EQ(home.reported(QStringLiteral("box")).size(), 1) << home.report().join(u'\n').toStdString();
    EXPECT_THAT(home.logs().toStdString(), HasSubstr("leads out of the tree"));
}

// The update of a tree in place (a tree of the user's own in a folder the install cannot write),
// killed at each of its renames into the tree in turn, as a logout or a power cut would end it
// (rename_kill_injector.cpp): after each kill every path of the tree holds a whole file of the old
// version or of the new one, the desktop entry among them naming the tree (the package was built
// for another prefix), the list names every file of either that is there, the program starts,
// shows its agreement and compresses a PNG pasted into it (its picture reader speaks its records:
// the package's reader speaks the next version of them), and the next install leaves the new
// version whole with nothing else behind. The same for an update that swaps the new tree in:
// killed right before or after the exchange, the tree is one version whole, its desktop entry
// naming it.
struct InterruptedUpdate : InstalledTree {
    struct Row {
        QString label;
        const char* kill = nullptr;  // "RENAME_KILL_BEFORE" or "RENAME_KILL_AFTER"; nullptr: no kill
        int at = 0;
        bool swap = false;  // the folder holding the tree can be written: the new tree is swapped in
        QString apps;  // the folder holding the tree, which an update in place cannot write
        QString tree;
        QString newTree;
        std::map<QString, QByteArray> old;
        std::map<QString, QByteArray> fresh;
        std::unique_ptr<ApplicationHome> home;
        std::unique_ptr<base_test::ChildProcess> run;
    };

    void TearDown() override {
        for (Row& row : rows) {
            row.run.reset();
            ::chmod(QFile::encodeName(row.apps).constData(), 0755);
            if (row.home) row.home->endReportedProcesses();
        }
        InstalledTree::TearDown();
    }

    QString id() const { return app_test::applicationId(); }
    QString eula() const { return QStringLiteral("share/%1/eula.txt").arg(id()); }
    static QString treeName() { return QStringLiteral("Zelto Image Compressor"); }

    QString entry() const { return QStringLiteral("share/applications/%1.desktop").arg(id()); }

    // A tree of the old version and the new version's tree, built for another prefix as a package
    // is, as the last row. The new version's program and picture reader are of the next version of
    // the reader's records, the reader under that version's name: this build's reader is not in
    // the package.
    Row& addRow(const QString& label, const char* kill = nullptr, int at = 0, bool swap = false) {
        Row& row = rows.emplace_back();
        row.label = label;
        row.kill = kill;
        row.at = at;
        row.swap = swap;
        const QString folder = temp.filePath(QStringLiteral("row%1").arg(rows.size()));
        row.apps = folder + QStringLiteral("/apps");
        row.tree = row.apps + u'/' + treeName();
        EXPECT_EQ(app_test::installApplication(row.tree), "");
        const QString built = QStringLiteral("/opt/") + id();
        EXPECT_EQ(app_test::installApplication(built, folder + QStringLiteral("/package")), "");
        row.newTree = folder + QStringLiteral("/package") + built;
        const QString program = QStringLiteral("bin/") + app_test::programName();
        // A fresh build may link this version's program and the next one's within the same second:
        // the package's program is given the next one's time, so that it is so on every run.
        struct stat nextProgram {};
        EXPECT_EQ(::stat(NEXT_PROGRAM, &nextProgram), 0);
        const timespec times[2] = {nextProgram.st_atim, nextProgram.st_mtim};
        EXPECT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(QDir(row.newTree).filePath(program)).constData(), times, 0), 0);
        EXPECT_EQ(app_test::installApplication(built, folder + QStringLiteral("/package"),
                                               QStringLiteral("app_test_next_reader_version")),
                  "");
        EXPECT_TRUE(QFile::remove(QDir(row.newTree).filePath(QStringLiteral("bin/") + app_test::readerName())));
        const QString data = QStringLiteral("share/") + id();
        writeFile(QDir(row.tree).filePath(eula()), "The old version's terms.\n");
        writeFile(QDir(row.tree).filePath(data + QStringLiteral("/only-in-old")), "gone after the update");
        QFile list(QDir(row.tree).filePath(QStringLiteral(".application-files")));
        EXPECT_TRUE(list.open(QIODevice::Append));
        list.write((data + QStringLiteral("/only-in-old\n")).toUtf8());
        list.close();
        writeFile(QDir(row.tree).filePath(data + QStringLiteral("/user-file")), "the user's own");
        writeFile(QDir(row.newTree).filePath(eula()), "The new version's terms.\n");
        writeFile(QDir(row.newTree).filePath(data + QStringLiteral("/only-in-new")), "the new version's own file");
        row.old = app_test::snapshot(row.tree);
        row.fresh = app_test::snapshot(row.newTree);
        EXPECT_TRUE(row.fresh[program] != row.old[program]) << "the package holds this version's program";
        // The new version's entry as the install writes it: the one the install script wrote for
        // the tree, never the package's own.
        EXPECT_NE(row.fresh[entry()], row.old[entry()]);
        row.fresh[entry()] = row.old[entry()];
        if (!swap) {
            EXPECT_EQ(::chmod(QFile::encodeName(row.apps).constData(), 0555), 0);
        }
        row.home = std::make_unique<ApplicationHome>();
        return row;
    }

    // The install mode of the row's new tree, run by the owner of the tree and of the folder
    // holding it (which it cannot write unless the row swaps): this user, or root without its
    // capabilities (with them root writes any folder, and the tree would be swapped in).
    void startInstall(Row& row, bool injected) {
        QProcessEnvironment environment = row.home->environment();
        if (injected) {
            environment.insert(QStringLiteral("LD_PRELOAD"),
                               environment.value(QStringLiteral("LD_PRELOAD")) + QStringLiteral(" " RENAME_KILL_INJECTOR));
            environment.insert(QStringLiteral("RENAME_KILL_TREE"), row.swap ? row.apps : row.tree);
            environment.insert(QStringLiteral("RENAME_KILL_LOG"), row.home->path() + QStringLiteral("/renames"));
            if (row.kill) environment.insert(QString::fromLatin1(row.kill), QString::number(row.at));
        }
        QString program = QDir(row.newTree).filePath(QStringLiteral("bin/") + app_test::programName());
        QStringList arguments{QStringLiteral("--suinstall=") + row.tree, QStringLiteral("--sunolaunch=true")};
        if (::geteuid() == 0) {
            arguments = QStringList{QStringLiteral("--bounding-set=-all"), QStringLiteral("--inh-caps=-all"), QStringLiteral("--"),
                                    program} + arguments;
            program = QStringLiteral("/usr/bin/setpriv");
        }
        row.run = std::make_unique<base_test::ChildProcess>(program, arguments, environment);
    }

    // What the install leaves when it completes: the new version's files and the user's own.
    std::map<QString, QByteArray> completed(const Row& row) const {
        auto expected = withoutList(row.fresh);
        const QString userFile = QStringLiteral("share/%1/user-file").arg(id());
        expected[userFile] = row.old.at(userFile);
        return expected;
    }

    static std::map<QString, QByteArray> withoutList(std::map<QString, QByteArray> tree) {
        tree.erase(QStringLiteral(".application-files"));
        return tree;
    }

    // The Exec line of the tree's desktop entry, which names the tree's own program.
    std::string execLine(const Row& row) const {
        for (const QByteArray& line : readFile(QDir(row.tree).filePath(entry())).split('\n'))
            if (line.startsWith("Exec=")) return line.toStdString();
        return {};
    }
    std::string execOfTheTree(const Row& row) const {
        return ("Exec=\"" + QDir(row.tree).filePath(QStringLiteral("bin/") + app_test::programName()) + "\" %u").toStdString();
    }

    // Whether the name is one the install makes for itself inside the tree.
    static bool leftover(const QString& name) {
        const QString own = u'.' + treeName();
        for (const QString& part : name.split(u'/'))
            if (part.startsWith(own + QStringLiteral(".new-")) || part.startsWith(own + QStringLiteral(".old-"))) return true;
        return false;
    }

    // The paths of the tree that hold neither the old nor the new version's entry (an entry only
    // one version has may be missing), and the files of either version there that its list does
    // not name; the list itself and the install's own leftovers aside.
    static QStringList faults(const Row& row) {
        QStringList found;
        const auto now = app_test::snapshot(row.tree);
        const auto holds = [](const std::map<QString, QByteArray>& tree, const QString& name, const QByteArray& entry) {
            const auto at = tree.find(name);
            return at != tree.end() && at->second == entry;
        };
        for (const auto& [name, entry] : now) {
            if (leftover(name) || name == QLatin1String(".application-files")) continue;
            if (!holds(row.old, name, entry) && !holds(row.fresh, name, entry)) found << name + QStringLiteral(": ") + entry.left(60);
        }
        for (const auto& [name, entry] : row.old)
            if (row.fresh.count(name) && !now.count(name)) found << name + QStringLiteral(" is missing");
        const QStringList listed = QString::fromUtf8(now.count(QStringLiteral(".application-files"))
                                                         ? now.at(QStringLiteral(".application-files"))
                                                         : QByteArray())
                                       .section(u' ', 1)
                                       .split(u'\n', Qt::SkipEmptyParts);
        const QStringList oldListed = QString::fromUtf8(row.old.at(QStringLiteral(".application-files")))
                                          .section(u' ', 1)
                                          .split(u'\n', Qt::SkipEmptyParts);
        for (const auto& [name, entry] : now) {
            const bool file = !entry.endsWith("<dir>");
            const bool ofAVersion = (row.fresh.count(name) && file) || oldListed.contains(name);
            if (ofAVersion && !leftover(name) && !listed.contains(name)) found << name + QStringLiteral(" is not on the list");
        }
        return found;
    }

    // For each row, `start` and, once a few later rows have started, `finish` (which waits for the
    // row's process): a few rows run at once.
    static void inTurn(const std::vector<Row*>& turn, const std::function<void(Row&)>& start,
                       const std::function<void(Row&)>& finish) {
        constexpr std::size_t atOnce = 4;
        for (std::size_t i = 0; i < turn.size() + atOnce; ++i) {
            if (i >= atOnce && i - atOnce < turn.size()) {
                SCOPED_TRACE(turn[i - atOnce]->label.toStdString());
                finish(*turn[i - atOnce]);
            }
            if (i < turn.size()) start(*turn[i]);
        }
    }

    std::deque<Row> rows;  // a row stays where it is while others are added
};

TEST_F(InterruptedUpdate, KilledAtAnyRenameTheTreeRunsAndTheNextInstallFinishes) {
    const QString program = QStringLiteral("bin/") + app_test::programName();
    // A whole install, its renames into the tree written down: the kill points.
    Row& whole = addRow(QStringLiteral("not killed"));
    startInstall(whole, true);
    ASSERT_TRUE(whole.run->waitForFinished(90000)) << whole.home->report().join(u'\n').toStdString();
    ASSERT_EQ(whole.run->process().exitCode(), 0) << whole.home->logs().right(3000).toStdString();
    EXPECT_THAT(whole.home->logs().toStdString(), HasSubstr("(in place)"));
    EXPECT_EQ(withoutList(app_test::snapshot(whole.tree)), completed(whole));
    EXPECT_EQ(app_test::entries(whole.apps), QStringList{treeName()});
    const QByteArray finalList = readFile(QDir(whole.tree).filePath(QStringLiteral(".application-files")));
    QStringList renames = QString::fromUtf8(readFile(whole.home->path() + QStringLiteral("/renames"))).split(u'\n', Qt::SkipEmptyParts);
    for (QString& path : renames) path = QDir(whole.tree).relativeFilePath(path);
    // Every file the new version brings is renamed into place, the program last; after it only the
    // old version's files it no longer has go (into the backup) and the list is written.
    for (const auto& [name, entry] : whole.fresh) {
        if (!entry.endsWith("<dir>")) {
            EXPECT_TRUE(renames.contains(name)) << name.toStdString();
        }
    }
    const qsizetype programAt = renames.indexOf(program);
    ASSERT_GE(programAt, 0) << renames.join(u'\n').toStdString();
    for (const QString& after : renames.mid(programAt + 1))
        EXPECT_TRUE(after == QLatin1String(".application-files") || leftover(after)) << renames.join(u'\n').toStdString();
    const int renameCount = int(renames.size());

    // Killed right before each rename and right after it.
    for (int k = 1; k <= renameCount; ++k) {
        addRow(QStringLiteral("killed before rename %1 (%2)").arg(k).arg(renames.at(k - 1)), "RENAME_KILL_BEFORE", k);
        addRow(QStringLiteral("killed after rename %1 (%2)").arg(k).arg(renames.at(k - 1)), "RENAME_KILL_AFTER", k);
    }
    std::vector<Row*> killed;
    for (Row& row : rows)
        if (row.kill) killed.push_back(&row);
    inTurn(killed, [this](Row& row) { startInstall(row, true); }, [this](Row& row) {
        ASSERT_TRUE(row.run->waitForFinished(120000));
        EXPECT_EQ(row.run->process().exitStatus(), QProcess::CrashExit) << row.home->logs().right(3000).toStdString();
        const QStringList found = faults(row);
        EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
        EXPECT_EQ(execLine(row), execOfTheTree(row));
    });

    // The program starts: the agreement it shows is the one in the tree, old or new; accepted, a
    // PNG pasted into the window is compressed, read by the program's own picture reader.
    const QString pasted = temp.filePath(QStringLiteral("a pasted picture.png"));
    QImage picture(320, 240, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x * 255 / 319, y * 255 / 239, 96));
    ASSERT_TRUE(picture.save(pasted, "PNG", 100));  // stored without compression: the program makes it smaller
    const QString nextReader = QStringLiteral("bin/" NEXT_READER_NAME);
    int oldProgramBesideTheNextReader = 0;
    int nextPrograms = 0;
    inTurn(killed, [&program, &pasted](Row& row) {
        QDir(row.home->path()).mkpath(QStringLiteral("Pictures/Zelto Image Compressor"));
        QProcessEnvironment environment = row.home->environment();
        environment.insert(QStringLiteral("UPDATE_PROBE_PASTE"), pasted);
        row.run = std::make_unique<base_test::ChildProcess>(QDir(row.tree).filePath(program), QStringList(), environment);
    }, [&](Row& row) {
        const auto now = app_test::snapshot(row.tree);
        ASSERT_TRUE(now.count(program));
        const bool oldProgram = now.at(program) == row.old.at(program);
        EXPECT_TRUE(oldProgram || now.at(program) == row.fresh.at(program));
        if (oldProgram && now.count(nextReader)) ++oldProgramBesideTheNextReader;
        if (!oldProgram) ++nextPrograms;
        const qint64 pid = row.run->process().processId();
        ASSERT_TRUE(row.run->waitForFinished(120000)) << row.home->report().join(u'\n').toStdString();
        EXPECT_EQ(row.run->process().exitStatus(), QProcess::NormalExit);
        const QString terms = QString::fromUtf8(readFile(QDir(row.tree).filePath(eula()))).section(u'\n', 0, 0);
        EXPECT_TRUE(terms == QLatin1String("The old version's terms.") || terms == QLatin1String("The new version's terms."))
            << terms.toStdString();
        EXPECT_EQ(row.home->reportedBy(pid, QStringLiteral("agreement")), QStringList{terms})
            << row.home->report().join(u'\n').toStdString();
        EXPECT_EQ(row.home->reportedBy(pid, QStringLiteral("pasted")), QStringList{pasted});
        EXPECT_EQ(row.home->reportedBy(pid, QStringLiteral("settled")), QStringList{"DoneState"})
            << (oldProgram ? "the old program" : "the new program") << "\n"
            << row.home->reportedBy(pid, QStringLiteral("row")).join(u'\n').toStdString() << "\n"
            << row.home->logs().right(3000).toStdString();
        const QImage written(row.home->path() + QStringLiteral("/Pictures/Zelto Image Compressor/a pasted picture.png"));
        EXPECT_EQ(written.size(), picture.size());
    });
    // The kills left the old program beside the new version's reader, and the new program.
    EXPECT_GT(oldProgramBesideTheNextReader, 0);
    EXPECT_GT(nextPrograms, 0);

    // The update, offered again, finishes and leaves nothing behind.
    inTurn(killed, [this](Row& row) { startInstall(row, false); }, [this, &finalList](Row& row) {
        ASSERT_TRUE(row.run->waitForFinished(120000));
        EXPECT_EQ(row.run->process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(row.run->process().exitCode(), 0) << row.home->logs().right(3000).toStdString();
        EXPECT_EQ(row.home->reported(QStringLiteral("box")), QStringList());
        EXPECT_EQ(withoutList(app_test::snapshot(row.tree)), completed(row));
        EXPECT_EQ(readFile(QDir(row.tree).filePath(QStringLiteral(".application-files"))), finalList);
        EXPECT_EQ(app_test::entries(row.apps), QStringList{treeName()});
    });
}

TEST_F(InterruptedUpdate, KilledAtTheSwapTheTreeIsOneVersionWhole) {
    // A whole swap, its renames beside the tree written down: the kill points are those into the
    // tree's own name or below it (the exchange, and whatever would follow it); before them only the
    // staging copy beside the tree changes.
    Row& whole = addRow(QStringLiteral("not killed"), nullptr, 0, true);
    startInstall(whole, true);
    ASSERT_TRUE(whole.run->waitForFinished(90000)) << whole.home->report().join(u'\n').toStdString();
    ASSERT_EQ(whole.run->process().exitCode(), 0) << whole.home->logs().right(3000).toStdString();
    EXPECT_THAT(whole.home->logs().toStdString(), HasSubstr("(swap)"));
    EXPECT_EQ(withoutList(app_test::snapshot(whole.tree)), completed(whole));
    const QStringList renames =
        QString::fromUtf8(readFile(whole.home->path() + QStringLiteral("/renames"))).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_TRUE(renames.contains(whole.tree)) << renames.join(u'\n').toStdString();

    for (int k = 1; k <= int(renames.size()); ++k) {
        const QString& to = renames.at(k - 1);
        if (to != whole.tree && !to.startsWith(whole.tree + u'/')) continue;
        const QString into = QDir(whole.tree).relativeFilePath(to);
        addRow(QStringLiteral("killed before rename %1 (%2)").arg(k).arg(into), "RENAME_KILL_BEFORE", k, true);
        addRow(QStringLiteral("killed after rename %1 (%2)").arg(k).arg(into), "RENAME_KILL_AFTER", k, true);
    }
    std::vector<Row*> killed;
    for (Row& row : rows)
        if (row.kill) killed.push_back(&row);
    inTurn(killed, [this](Row& row) { startInstall(row, true); }, [this](Row& row) {
        ASSERT_TRUE(row.run->waitForFinished(120000));
        EXPECT_EQ(row.run->process().exitStatus(), QProcess::CrashExit) << row.home->logs().right(3000).toStdString();
        const auto now = withoutList(app_test::snapshot(row.tree));
        EXPECT_TRUE(now == withoutList(row.old) || now == completed(row));
        EXPECT_EQ(execLine(row), execOfTheTree(row));
    });
    // The update, offered again, finishes and leaves nothing behind.
    inTurn(killed, [this](Row& row) { startInstall(row, false); }, [this](Row& row) {
        ASSERT_TRUE(row.run->waitForFinished(120000));
        EXPECT_EQ(row.run->process().exitCode(), 0) << row.home->logs().right(3000).toStdString();
        EXPECT_EQ(withoutList(app_test::snapshot(row.tree)), completed(row));
        EXPECT_EQ(app_test::entries(row.apps), QStringList{treeName()});
    });
}

// A user's own tree in a folder only root can write, updated by the user with umask 002 (the
// user's folders are then writable by the user's own group): the new tree is copied over the old
// one in place, as that user.
TEST_F(InstallMode, TheUsersTreeInAFolderOnlyRootCanWriteIsUpdatedInPlaceWithUmask002) {
    if (::geteuid() != 0) GTEST_SKIP() << "this row runs the install as a second user: run as root";
    velmora::test::ThrowawayAccounts accounts;
    const auto account = accounts.add();
    const uid_t user = account.uid;
    const gid_t group = account.group;
    ::chmod(QFile::encodeName(temp.path()).constData(), 0755);
    const auto chownTree = [](const QString& root, uid_t owner, gid_t ownerGroup, bool groupWritable) {
        std::vector<QString> paths{root};
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) paths.push_back(it.next());
        for (const QString& path : paths) {
            ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), owner, ownerGroup), 0);
            const QFileInfo info(path);
            if (groupWritable && !info.isSymLink()) ::chmod(QFile::encodeName(path).constData(), info.isDir() ? 0775 : (info.isExecutable() ? 0775 : 0664));
        }
    };
    // The old tree is the user's; the folder holding it is root's.
    chownTree(oldTree, user, group, false);
    // The new tree lies in the user's folders, made with umask 002.
    chownTree(prefix(QStringLiteral("update")), user, group, true);
    const QString probe = temp.filePath(QStringLiteral("probe.so"));
    ASSERT_TRUE(QFile::copy(home.environment().value(QStringLiteral("LD_PRELOAD")), probe));
    ApplicationHome userHome;
    chownTree(userHome.path(), user, group, false);
    QProcessEnvironment environment = userHome.environment();
    environment.insert(QStringLiteral("LD_PRELOAD"), probe);
    auto expected = withoutList(app_test::snapshot(newTree));
    const QStringList around = app_test::entries(temp.path());

    base_test::ChildProcess install(
        QStringLiteral("/usr/bin/setpriv"),
        {QStringLiteral("--reuid=%1").arg(user), QStringLiteral("--regid=%1").arg(group), QStringLiteral("--init-groups"),
         QStringLiteral("--"), QStringLiteral("/bin/sh"), QStringLiteral("-c"), QStringLiteral("umask 002 && exec \"$0\" \"$@\""),
         QDir(newTree).filePath(QStringLiteral("bin/") + app_test::programName()), QStringLiteral("--suinstall=") + oldTree,
         QStringLiteral("--sunolaunch=true")},
        environment);
    ASSERT_TRUE(install.waitForFinished(90000)) << userHome.report().join(u'\n').toStdString();
    EXPECT_EQ(install.process().exitCode(), 0);
    EXPECT_EQ(userHome.reported(QStringLiteral("box")), QStringList()) << userHome.logs().right(3000).toStdString();
    // The new version's files, with the user's modes where the old tree had its folders.
    auto after = withoutList(app_test::snapshot(oldTree));
    for (auto* tree : {&after, &expected})
        for (auto& [name, entry] : *tree) entry = entry.mid(entry.indexOf(' ') + 1);
    EXPECT_EQ(after, expected);
    EXPECT_EQ(QFileInfo(oldTree).ownerId(), user);
    EXPECT_EQ(app_test::entries(temp.path()), around);
    EXPECT_FALSE(app_test::entries(oldTree).join(u' ').contains(QStringLiteral(".old-")));
    userHome.endReportedProcesses();
}

}  // namespace
