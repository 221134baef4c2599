// File-system services: reserved unique paths, name rules, locations, copying and removing trees
// with links, small text files, and showing or opening paths through the desktop (a file manager
// mocked on a private session bus, the desktop's URL opening caught by a handler).
#include "base/FileSystem.h"

#include "dbus_peers.h"
#include "log_capture.h"

#include <QDBusConnection>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <unistd.h>

using Base::FileSystem;

namespace {

// Runs Base::FileSystem against real files in a temporary folder that each test gets anew, so
// expected paths are built with the fixture's path() and content is checked with write() and
// read(). Name reservations live inside FileSystem rather than on disk, so the fixture records the
// ones made through unique() and gives them back in TearDown. Refused operations are checked
// twice: by the return value and by counting captured log lines with a known beginning. ShowTest
// adds a session bus shared by its whole suite and a "file" URL handler per test, through which
// this class records what the desktop would have opened.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // ShowTest::SetUp registers this slot by its name as a string, so renaming it compiles but
    // breaks the delivery. The URL is stored before the signal goes out, so a test woken by
    // caught() already finds it in the list.
    void open(const QUrl& url) {
        opened.append(url);
        emit caught();
    }
signals:
    // Gives QSignalSpy something to wait on when the URL arrives later from the event loop.
    void caught();
};

class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    // Reservations are held by FileSystem for the process, not by this fixture. The list can name
    // a path twice, as when a test releases a path and reserves it again, so releasing one that is
    // already free has to be harmless.
    void TearDown() override {
        for (const QString& path : reserved_) FileSystem::releaseUniqueFilePath(path);
    }
    QString path(const QString& name) const { return dir_.filePath(name); }
    // Creates missing parent folders, so tests can name nested files directly, and truncates a
    // file that exists. The ASSERT leaves only this helper: the calling test runs on after a
    // failure here, though it is marked as failed.
    void write(const QString& name, const QByteArray& bytes = "x") {
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The marker tells a file that can't be opened from an empty one, and it shows up in the
    // failure text. ASSERT macros are no option here, since they need a function returning void.
    QByteArray read(const QString& name) {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Tests reserve through this wrapper instead of calling generateUniqueFilePath directly, so
    // that TearDown can release the path. An empty result holds no reservation and is not
    // recorded.
    QString unique(const QString& name, const QString& ext) {
        const QString result = FileSystem::generateUniqueFilePath(dir_.path(), name, ext);
        if (!result.isEmpty()) reserved_.append(result);
        return result;
    }

    QTemporaryDir dir_;
    QStringList reserved_;
};

}  // namespace

TEST_F(FileSystemTest, TwoReservationsOfOneNameGetDistinctPaths) {
    const QString first = unique(QStringLiteral("photo"), QStringLiteral(".jpg"));
    // The extension comes without its dot this time. Both spellings must lead to the same file
    // name, or the two calls would not compete for it.
    const QString second = unique(QStringLiteral("photo"), QStringLiteral("jpg"));
    EXPECT_EQ(first, path(QStringLiteral("photo.jpg")));
    EXPECT_EQ(second, path(QStringLiteral("photo (1).jpg")));
    EXPECT_FALSE(QFile::exists(first));  // reserved, not created

    // An existing file is skipped as a reserved path is; a released path is free again.
    write(QStringLiteral("photo (2).jpg"));
    // "photo.jpg" and "photo (1).jpg" are reserved and "photo (2).jpg" is on disk, so the first
    // free index is 3.
    EXPECT_EQ(unique(QStringLiteral("photo"), QStringLiteral("jpg")), path(QStringLiteral("photo (3).jpg")));
    FileSystem::releaseUniqueFilePath(first);
    // The search starts again from the plain name and does not continue after the highest index
    // given out, so the freed "photo.jpg" comes back although (1), (2) and (3) are taken.
    EXPECT_EQ(unique(QStringLiteral("photo"), QStringLiteral("jpg")), first);
}

TEST_F(FileSystemTest, ANameHeldByADanglingLinkIsTaken) {
    // "gone.jpg" is never created. QFile::exists follows links and reports false for "photo.jpg",
    // so a check built on it alone would hand out a name that the link already occupies.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("gone.jpg")), path(QStringLiteral("photo.jpg"))));
    EXPECT_EQ(unique(QStringLiteral("photo"), QStringLiteral("jpg")), path(QStringLiteral("photo (1).jpg")));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("photo.jpg"))).isSymLink());
}

TEST_F(FileSystemTest, NameRules) {
    // The colon is dropped, while the two slashes together turn into one space: "a:b//c" becomes
    // "ab c".
    EXPECT_EQ(unique(QStringLiteral("a:b//c"), QStringLiteral("png")), path(QStringLiteral("ab c.png")));
    EXPECT_EQ(FileSystem::generateFilePath(dir_.path(), QStringLiteral("n?ame"), QStringLiteral("txt")),
              path(QStringLiteral("name.txt")));
    // With no name given, a random one is made from four groups of four hex digits joined by
    // dashes, 19 characters before the extension.
    const QString random = unique(QString(), QStringLiteral("jpg"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{4}(-[0-9a-f]{4}){3}\\.jpg$"))
                    .match(QFileInfo(random).fileName()).hasMatch()) << random.toStdString();

    // Colon and question mark vanish without a trace; asterisks, slashes, bars, tabs and line
    // breaks count as separators. A run of separators yields one space and the ends are trimmed,
    // so " x/\|y " gives "x y".
    struct { const char* in; const char* out; } filters[] = {
        {"a:b?c", "abc"}, {"a**b", "a b"}, {" x/\\|y ", "x y"}, {"t\tu\nv", "t u v"}};
    for (const auto& f : filters) EXPECT_EQ(FileSystem::filterInvalidSymbols(QString::fromUtf8(f.in)), f.out) << f.in;
    // Every trailing index goes, not just the last, so numbering a copy of a copy starts from the
    // bare name.
    EXPECT_EQ(FileSystem::trimFileNameIndex(QStringLiteral("name (1) (2)")), "name");
    // The second argument is how many characters the name must lose, with the "~" mark counted in
    // the result: 6 - 2 = 4, so three letters and the mark remain. With 0 to lose, the next line
    // expects no mark.
    EXPECT_EQ(FileSystem::cropBaseName(QStringLiteral("abcdef"), 2), "abc~");
    EXPECT_EQ(FileSystem::cropBaseName(QStringLiteral("abcdef"), 0), "abcdef");
    EXPECT_EQ(FileSystem::validateDirBaseName(QString(300, u'd')).size(), 255);
    EXPECT_EQ(FileSystem::countExtraSymbols(dir_.path(), {}), 0);
    const QString longName(1100, u'n');
    // The result is the excess of the longest path, not a sum over the names: "/" plus 1100
    // characters is 1101, which is 77 over the limit of 1024, while "/a" adds nothing.
    EXPECT_EQ(FileSystem::countExtraSymbols(QStringLiteral("/"), {QStringLiteral("a"), longName}), 1101 - 1024);
    // Only the file name is cropped, to 255 characters; the folder part and its slash stay whole.
    EXPECT_EQ(FileSystem::cropFileNameToOsLimits(path(QString(300, u'z')), QStringLiteral(".txt")).size(),
              dir_.path().size() + 1 + 255);
    EXPECT_TRUE(FileSystem::generatePartFilePath(path(QStringLiteral("big.iso"))).endsWith(QStringLiteral(".part")));
    EXPECT_EQ(FileSystem::maxPathLength(), 1024);
    EXPECT_EQ(FileSystem::maxNameLength(), 255);
    // The single ligature character U+FB01 is expanded into the two plain letters "f" and "i".
    EXPECT_EQ(FileSystem::filterUnicode(QStringLiteral("\uFB01")), "fi");
    // Besides resolving "..", the result is lower-cased, so on a case-sensitive file system it may
    // no longer name the same file.
    EXPECT_EQ(FileSystem::normaliseFilePath(QStringLiteral("/A/b/../C")), "/a/c");
}

TEST_F(FileSystemTest, Locations) {
    // QStandardPaths reads this variable on each query, so the change takes effect at once without
    // restarting the application object.
    qputenv("XDG_DATA_HOME", QFile::encodeName(path(QStringLiteral("data"))));
    const QString writable = FileSystem::location(QStandardPaths::AppLocalDataLocation, true, true);
    // Qt itself appends the organisation and application names to the data folder; location() then
    // adds the application name once more, hence "base-tests" twice.
    EXPECT_EQ(writable, path(QStringLiteral("data/VelmoraTests/base-tests/base-tests")));
    // Nothing in the test makes this folder, so location() must have created it along with its
    // parents.
    EXPECT_TRUE(QFileInfo(writable).isDir());

    // A folder under a regular file cannot be made.
    write(QStringLiteral("blocker"));
    // A regular file in the path makes creation fail whoever runs the tests, whereas a folder made
    // read-only would not stop root. The failure is reported as an empty string.
    qputenv("XDG_DATA_HOME", QFile::encodeName(path(QStringLiteral("blocker/data"))));
    EXPECT_EQ(FileSystem::location(QStandardPaths::AppLocalDataLocation, true, true), "");
    // The environment belongs to the whole process; left set, it would point later tests into a
    // temporary folder that has been deleted.
    qunsetenv("XDG_DATA_HOME");

    // A value for which customLocation has no folder gives an empty string.
    EXPECT_EQ(FileSystem::customLocation(FileSystem::Location(1)), "");
}

// The data folder lies beside the program's folder, named after the desktop entry (the
// application id) or, without one, after the application name.
TEST_F(FileSystemTest, ResourcesLocationIsTheShareFolderBesideTheProgramsFolder) {
    // cleanPath resolves the ".." and strips the trailing slash, which is why the expected values
    // below add their own separator.
    const QString share = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/"));
    const QString name = QCoreApplication::applicationName();
    struct Case {
        const char* desktopFileName;
        const char* subFolder;
        QString expected;
    };
    const Case cases[] = {
        {"", "", share + u'/' + name},
        {"", "audio", share + u'/' + name + QStringLiteral("/audio")},
        {"org.example.app", "", share + QStringLiteral("/org.example.app")},
        {"org.example.app", "audio", share + QStringLiteral("/org.example.app/audio")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.desktopFileName) + " / " + c.subFolder);
        QGuiApplication::setDesktopFileName(QString::fromLatin1(c.desktopFileName));
        EXPECT_EQ(FileSystem::customLocation(FileSystem::ResourcesLocation, QString::fromLatin1(c.subFolder)),
                  c.expected);
    }
    // The desktop file name is application-wide state, so it is emptied again for the tests that
    // follow.
    QGuiApplication::setDesktopFileName(QString());
}

TEST_F(FileSystemTest, CopyOverwritesAReadOnlyTargetOnlyWhenAsked) {
    write(QStringLiteral("source"), "new");
    write(QStringLiteral("target"), "old");
    // Without write permission the target can't simply be opened and rewritten by an ordinary
    // user, so overwriting has to get past the permission. The first copy, made without the
    // overwrite flag, must leave the old content alone.
    QFile::setPermissions(path(QStringLiteral("target")), QFileDevice::ReadOwner);
    EXPECT_FALSE(FileSystem::copy(path(QStringLiteral("source")), path(QStringLiteral("target"))));
    EXPECT_EQ(read(QStringLiteral("target")), "old");
    EXPECT_TRUE(FileSystem::copy(path(QStringLiteral("source")), path(QStringLiteral("target")), true));
    EXPECT_EQ(read(QStringLiteral("target")), "new");

    velmora::test::LogCapture capture;
    // A missing source is refused even though the target name is free, and the log names the
    // source path once.
    EXPECT_FALSE(FileSystem::copy(path(QStringLiteral("missing")), path(QStringLiteral("t2"))));
    EXPECT_EQ(capture.count("Failed to copy '" + path(QStringLiteral("missing")).toStdString() + "'. File doesn't exist"), 1u);
}

TEST_F(FileSystemTest, CopyTreeRecreatesLinksWithoutFollowingThem) {
    write(QStringLiteral("tree/top.txt"), "top");
    write(QStringLiteral("tree/.hidden"), "h");
    write(QStringLiteral("tree/sub/deep.txt"), "deep");
    write(QStringLiteral("outside/secret.txt"), "secret");
    // Both links are created with absolute targets. Copied word for word, "near" would still lead
    // into the source tree; it has to end up at the copy's own "top.txt". symLinkTarget returns an
    // absolute path, so a relative link is compared by where it leads.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("tree/top.txt")), path(QStringLiteral("tree/near"))));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("outside")), path(QStringLiteral("tree/far"))));

    ASSERT_TRUE(FileSystem::copy(path(QStringLiteral("tree")), path(QStringLiteral("copy"))));
    EXPECT_EQ(read(QStringLiteral("copy/top.txt")), "top");
    EXPECT_EQ(read(QStringLiteral("copy/.hidden")), "h");
    EXPECT_EQ(read(QStringLiteral("copy/sub/deep.txt")), "deep");
    // A link inside its own folder becomes relative; one leading out stays absolute and is a link.
    EXPECT_EQ(QFile::symLinkTarget(path(QStringLiteral("copy/near"))), path(QStringLiteral("copy/top.txt")));
    // Had the link been followed, "far" would be a real folder holding a copy of "secret.txt".
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("copy/far"))).isSymLink());
    EXPECT_EQ(QFile::symLinkTarget(path(QStringLiteral("copy/far"))), path(QStringLiteral("outside")));

    // The last two arguments switch off overwriting and recursion. Sub-folders are then left out
    // and the call still succeeds, unlike a non-recursive remove(), which reports failure when a
    // sub-folder stays behind.
    ASSERT_TRUE(FileSystem::copy(path(QStringLiteral("tree")), path(QStringLiteral("flat")), false, false));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("flat/top.txt"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("flat/sub"))));
}

// However the target is spelled, a file copied onto itself is refused and stays as it was.
TEST_F(FileSystemTest, CopyOntoItselfIsRefusedAndTouchesNothing) {
    write(QStringLiteral("x"), "data");
    write(QStringLiteral("sub/other"), "o");
    ASSERT_TRUE(QFile::link(path(QStringLiteral("x")), path(QStringLiteral("linkToX"))));
    // "elsewhere/subLink/.." is this folder on disk, though the text says "elsewhere".
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("elsewhere"))));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("sub")), path(QStringLiteral("elsewhere/subLink"))));
    // A hard link is the same file under a second name with no link to resolve, so comparing
    // resolved paths can't reveal it; the identity of the file on disk has to be compared. Qt has
    // no call to make one, hence the POSIX function.
    ASSERT_EQ(::link(QFile::encodeName(path(QStringLiteral("x"))).constData(),
                     QFile::encodeName(path(QStringLiteral("hardLink"))).constData()), 0);

    // Each pair names one file twice. In the third, cleaning the text alone would give
    // "elsewhere/x", which doesn't exist, while the system resolves it to "x".
    const struct {
        const char* what;
        const char* source;
        const char* target;
    } cases[] = {
        {"the same path", "x", "x"},
        {"through a folder and back", "x", "sub/../x"},
        {"through a link to a folder and back", "x", "elsewhere/subLink/../x"},
        {"a link onto the file it points to", "linkToX", "x"},
        {"a file onto a link to itself", "x", "linkToX"},
        {"a file onto its hard link", "x", "hardLink"},
        {"a link onto itself", "linkToX", "./linkToX"},
    };
    for (const auto& c : cases) {
        // Made anew in each round, so the count of 1 belongs to this case alone.
        velmora::test::LogCapture capture;
        // Overwriting is allowed on purpose. Without it the copy would be refused just because the
        // target exists, and the check for the same file would go untested; with it, clearing the
        // target first would destroy the only data.
        EXPECT_FALSE(FileSystem::copy(path(QString::fromUtf8(c.source)), path(QString::fromUtf8(c.target)), true)) << c.what;
        EXPECT_EQ(capture.count("Failed to copy '"), 1u) << c.what;
        EXPECT_EQ(read(QStringLiteral("x")), "data") << c.what;
        // Copying "linkToX" onto "x" by recreating the link would replace the data with a link
        // that points to itself.
        EXPECT_FALSE(QFileInfo(path(QStringLiteral("x"))).isSymLink()) << c.what;
        EXPECT_EQ(QFile::symLinkTarget(path(QStringLiteral("linkToX"))), path(QStringLiteral("x"))) << c.what;
        EXPECT_EQ(read(QStringLiteral("hardLink")), "data") << c.what;
    }
    // A different file is still replaced, however it is spelled.
    write(QStringLiteral("copy"), "old");
    EXPECT_TRUE(FileSystem::copy(path(QStringLiteral("x")), path(QStringLiteral("sub/../copy")), true));
    EXPECT_EQ(read(QStringLiteral("copy")), "data");
}

TEST_F(FileSystemTest, FolderCopiedIntoItselfIsRefusedUpFront) {
    write(QStringLiteral("tree/a.txt"), "a");
    write(QStringLiteral("tree/sub/b.txt"), "b");
    // Through these two links a target can lie inside "tree" although its path doesn't begin with
    // it.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("tree")), path(QStringLiteral("treeLink"))));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("tree/sub")), path(QStringLiteral("subLink"))));

    // "tree/sub/deeper/copy" has a parent that doesn't exist yet, so the check can't rely on
    // resolving the whole target path; the ".." and link spellings rule out a plain comparison of
    // text.
    const char* targets[] = {"tree", "tree/", "tree/copy", "tree/sub", "tree/sub/deeper/copy",
                             "tree/sub/../copy", "treeLink/copy", "subLink/copy"};
    for (const char* target : targets) {
        velmora::test::LogCapture capture;
        EXPECT_FALSE(FileSystem::copy(path(QStringLiteral("tree")), path(QString::fromUtf8(target)), true)) << target;
        EXPECT_EQ(capture.count("Failed to copy '"), 1u) << target;
        QStringList entries;
        // Lists the source after each refusal, hidden entries included, so that even an empty
        // folder left by a copy that had begun, such as "sub/deeper", is noticed.
        QDirIterator it(path(QStringLiteral("tree")), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) entries.append(QDir(path(QStringLiteral("tree"))).relativeFilePath(it.next()));
        // QDirIterator promises no order, so the list is sorted before it is compared.
        entries.sort();
        EXPECT_EQ(entries, (QStringList{"a.txt", "sub", "sub/b.txt"})) << target;
        EXPECT_EQ(read(QStringLiteral("tree/a.txt")), "a") << target;
    }
    // Beside the source, not inside it, the copy is made; a name that only starts alike is no sub-folder.
    EXPECT_TRUE(FileSystem::copy(path(QStringLiteral("tree")), path(QStringLiteral("tree2"))));
    EXPECT_EQ(read(QStringLiteral("tree2/sub/b.txt")), "b");
}

// A link is removed as a link however its path is spelled; the folder it points to keeps its content.
TEST_F(FileSystemTest, LinkToAFolderIsRemovedAsALinkHoweverSpelled) {
    write(QStringLiteral("outside/keep.txt"), "keep");
    write(QStringLiteral("outside/inner/deep.txt"), "deep");
    // A trailing slash or "/." makes the system resolve the link to the folder behind it, which is
    // how a removal could reach the wrong content. The flags make no difference for a link: it
    // goes even with contentOnly set, where a real folder would stay, and without recursion, as
    // there is nothing to descend into.
    const struct {
        const char* spelling;
        bool contentOnly;
        bool recursive;
    } cases[] = {
        {"folderlink/", false, true}, {"folderlink//", false, true}, {"folderlink/.", false, true},
        {"folderlink/", true, true},  {"folderlink/", false, false}, {"./folderlink/", true, false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(QFile::link(path(QStringLiteral("outside")), path(QStringLiteral("folderlink"))));
        EXPECT_TRUE(FileSystem::remove(path(QString::fromUtf8(c.spelling)), c.contentOnly, c.recursive)) << c.spelling;
        EXPECT_FALSE(QFileInfo(path(QStringLiteral("folderlink"))).isSymLink()) << c.spelling;
        EXPECT_EQ(read(QStringLiteral("outside/keep.txt")), "keep") << c.spelling;
        EXPECT_EQ(read(QStringLiteral("outside/inner/deep.txt")), "deep") << c.spelling;
        // Clears a link that a failed case left behind, so that creating it in the next round
        // still works. If the link is gone, as expected, this does nothing.
        QFile::remove(path(QStringLiteral("folderlink")));
    }
    // A real folder spelled with a trailing slash is still removed with its content.
    write(QStringLiteral("real/file.txt"));
    EXPECT_TRUE(FileSystem::remove(path(QStringLiteral("real/"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("real"))));
}

TEST_F(FileSystemTest, RemoveTreesAndLinks) {
    write(QStringLiteral("tree/a.txt"));
    write(QStringLiteral("tree/sub/b.txt"));
    write(QStringLiteral("outside/keep.txt"), "keep");
    // One link sits inside the tree to be emptied, the other is removed directly; both lead to the
    // same outside folder, whose file must survive both.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("outside")), path(QStringLiteral("tree/link"))));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("outside")), path(QStringLiteral("folderlink"))));

    // With contentOnly set, the folder itself stays and everything in it goes, the link included.
    EXPECT_TRUE(FileSystem::remove(path(QStringLiteral("tree")), true));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("tree"))).isDir());
    // The filter is widened because the default one skips hidden entries, and on Unix dangling
    // links are listed only with System.
    EXPECT_TRUE(QDir(path(QStringLiteral("tree"))).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));

    // A link to a folder goes alone; what it points to stays.
    EXPECT_TRUE(FileSystem::remove(path(QStringLiteral("folderlink"))));
    EXPECT_FALSE(QFileInfo(path(QStringLiteral("folderlink"))).isSymLink());
    EXPECT_EQ(read(QStringLiteral("outside/keep.txt")), "keep");

    write(QStringLiteral("flat/f.txt"));
    write(QStringLiteral("flat/sub/g.txt"));
    // Without recursion the folder's own files are deleted first, then "sub" keeps the folder from
    // being removed. The call returns false although "f.txt" is already gone, so a failure does
    // not mean that nothing changed.
    EXPECT_FALSE(FileSystem::remove(path(QStringLiteral("flat")), false, false));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("flat/f.txt"))));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("flat/sub/g.txt"))));
    EXPECT_TRUE(FileSystem::remove(path(QStringLiteral("flat"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("flat"))));

    velmora::test::LogCapture capture;
    // Removing what no longer exists counts as a failure and is logged, not passed over as already
    // done.
    EXPECT_FALSE(FileSystem::remove(path(QStringLiteral("flat"))));
    EXPECT_EQ(capture.count("Failed to remove '"), 1u);
}

TEST_F(FileSystemTest, SmallTextFiles) {
    write(QStringLiteral("two.txt"), "a\nb\n");
    // readText joins the lines without their breaks. readLines returns two entries, the final line
    // break adding no empty third one.
    EXPECT_EQ(FileSystem::readText(path(QStringLiteral("two.txt"))), "ab");
    EXPECT_EQ(FileSystem::readLines(path(QStringLiteral("two.txt"))), (QStringList{"a", "b"}));

    EXPECT_TRUE(FileSystem::writeToFile(path(QStringLiteral("out.txt")), QStringLiteral("\u00e9t\u00e9")));
    // Text is written as UTF-8, each accented letter taking two bytes. The next write replaces
    // this content and does not append to it.
    EXPECT_EQ(read(QStringLiteral("out.txt")), "\xc3\xa9t\xc3\xa9");
    EXPECT_TRUE(FileSystem::writeToFile(path(QStringLiteral("out.txt")), QStringLiteral("short")));
    EXPECT_EQ(read(QStringLiteral("out.txt")), "short");

    velmora::test::LogCapture capture;
    // A missing file gives the same empty list as an empty file; only the log line tells them
    // apart.
    EXPECT_TRUE(FileSystem::readLines(path(QStringLiteral("missing.txt"))).isEmpty());
    // writeToFile does not create parent folders, unlike the fixture's write().
    EXPECT_FALSE(FileSystem::writeToFile(path(QStringLiteral("no/such/folder/x.txt")), QStringLiteral("x")));
    EXPECT_EQ(capture.count("Failed to read from '"), 1u);
    EXPECT_EQ(capture.count("Failed to open '"), 1u);
}

// Show and open talk to a private session bus started for this test.
class ShowTest : public FileSystemTest {
protected:
    // QDBusConnection::sessionBus() connects on first use and the process then keeps that
    // connection. The private bus must therefore be running before anything asks for it, and one
    // bus serves the whole suite. start() returns an error text, empty on success.
    static void SetUpTestSuite() {
        bus_ = new base_test::SessionBus;
        const QString error = bus_->start();
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
    }
    static void TearDownTestSuite() {
        delete bus_;
        bus_ = nullptr;
    }
    void SetUp() override {
        FileSystemTest::SetUp();
        // From here on, openUrl() for "file" URLs calls the slot and launches no program.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher_, "open");
    }
    void TearDown() override {
        // The registration is process-wide while catcher_ dies with this fixture, so it is
        // withdrawn before the member goes away.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        FileSystemTest::TearDown();
    }

    static base_test::SessionBus* bus_;
    UrlCatcher catcher_;
};
base_test::SessionBus* ShowTest::bus_ = nullptr;

TEST_F(ShowTest, WithoutAFileManagerTheFolderIsOpened) {
    write(QStringLiteral("photo.jpg"));
    // The spy's wait() accepts only a signal emitted after it starts waiting. The test thus
    // expects show() to return first and the folder to be opened later from the event loop, once
    // the bus has no file manager to offer.
    QSignalSpy caught(&catcher_, &UrlCatcher::caught);
    FileSystem::show(path(QStringLiteral("photo.jpg")));
    ASSERT_TRUE(caught.wait(10000));
    // The fallback opens the folder that holds the file, not the file itself, which would start a
    // viewer.
    EXPECT_EQ(catcher_.opened, QList<QUrl>{QUrl::fromLocalFile(dir_.path())});
}

TEST_F(ShowTest, FileManagerRevealsTheFile) {
    base_test::DBusMock manager(QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
                                QStringLiteral("org.freedesktop.FileManager1"));
    QString error = manager.start();
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // The D-Bus signature "ass" stands for an array of strings followed by one string: the URIs to
    // show and a startup id.
    error = manager.addMethod(QStringLiteral("ShowItems"), QStringLiteral("ass"));
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();

    // The space matters: the URI sent must be percent-encoded, as "my%20photo.jpg".
    write(QStringLiteral("my photo.jpg"));
    FileSystem::show(path(QStringLiteral("my photo.jpg")));
    QList<QVariantList> calls;
    // qWaitFor keeps the event loop running between polls, and the assignment inside the condition
    // leaves the last reply in "calls" for the checks below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(calls = manager.calls(QStringLiteral("ShowItems"))).isEmpty(); }, 10000));
    ASSERT_EQ(calls.size(), 1);
    ASSERT_EQ(calls.first().size(), 2);
    EXPECT_EQ(calls.first().at(0).toStringList(),
              QStringList{QUrl::fromLocalFile(path(QStringLiteral("my photo.jpg"))).toString(QUrl::FullyEncoded)});
    QTest::qWait(200);  // a fallback would have arrived by now
    EXPECT_TRUE(catcher_.opened.isEmpty());
}

TEST_F(ShowTest, FoldersAreOpenedAndMissingPathsRefused) {
    QSignalSpy caught(&catcher_, &UrlCatcher::caught);
    // A folder is opened directly and the URL is there as soon as the call returns, so nothing is
    // waited for here. show() and open() act alike on folders, hence the same URL twice.
    FileSystem::show(dir_.path());
    FileSystem::open(dir_.path());
    EXPECT_EQ(catcher_.opened, (QList<QUrl>{QUrl::fromLocalFile(dir_.path()), QUrl::fromLocalFile(dir_.path())}));

    velmora::test::LogCapture capture;
    catcher_.opened.clear();
    FileSystem::show(path(QStringLiteral("missing")));
    // Each function logs a failure under its own verb, which lets the two counts be checked
    // separately.
    FileSystem::open(path(QStringLiteral("missing")));
    EXPECT_TRUE(catcher_.opened.isEmpty());
    EXPECT_EQ(capture.count("Failed to show '"), 1u);
    EXPECT_EQ(capture.count("Failed to open '"), 1u);
}

#include "filesystem_test.moc"
