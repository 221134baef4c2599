// The zip and 7z unpackers on archives made by the real tools: good trees unpack exactly (folders,
// UTF-8 names, relative links, modes), hostile archives are refused without writing anything
// outside the destination, damaged and cut archives fail, progress and interruption follow the
// delegate contract.
#include "archive_fixtures.h"

#include "softwareupdate/LzmaDecoder.h"
#include "softwareupdate/Unzip.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

using SoftwareUpdate::test::Entry;
using testing::ElementsAre;
using testing::DoubleNear;

// Test parameter: each TEST_P below runs once per value, and the value picks the archive's file
// name, the tool that builds it, the unpacker and the expected codes.
enum class Format { Zip, SevenZip };

std::string formatName(Format format) { return format == Format::Zip ? "zip" : "7z"; }

// Implements both delegate interfaces on the same vectors and counter, so one object can be handed
// to either unpacker and a test can compare the results without caring which one filled them.
struct Recorder : velmora::minizipcxx::UnzipDelegate, velmora::lzmacxx::DecodeDelegate {
    std::vector<double> progress;
    std::vector<std::string> messages;
    int interruptChecks = 0;
    // The default of -1 can't match a counter that starts at 0 and counts up, so an unpack runs to
    // its end unless a test sets this.
    int interruptAfter = -1;  // answer true at this check (0-based)

    void unzipProgress(double percent) override { progress.push_back(percent); }
    bool unzipCheckInterrupt() override { return interruptCheck(); }
    void unzipErrorMessage(const std::string& message) override { messages.push_back(message); }
    void decodeProgress(double percent) override { progress.push_back(percent); }
    bool decodeCheckInterrupt() override { return interruptCheck(); }
    void decodeErrorMessage(const std::string& message) override { messages.push_back(message); }

    // Compares the count before raising it, so the answer is true for a single check: with
    // interruptAfter 0 the first call gives 0 == 0, the second 1 == 0. An unpacker that carried on
    // after the true answer would not be told again, and the tests would see its extra files and
    // progress.
    bool interruptCheck() { return interruptChecks++ == interruptAfter; }
};

// Each test gets its own temporary root holding box, and box holds the archive and the
// destination. The two levels above the destination catch escapes: "../x" would land in box and a
// link to "../.." leads to the root, both of which outsidePaths() scans.
class ArchiveTest : public testing::TestWithParam<Format> {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        box = root.filePath(QStringLiteral("box"));
        destination = box + QStringLiteral("/dest");
        // Makes box but not the destination, which is left for the unpacker to create.
        QDir().mkpath(box);
        archive = box + (GetParam() == Format::Zip ? QStringLiteral("/package.zip") : QStringLiteral("/package.7z"));
    }

    void make(const std::vector<Entry>& entries) {
        if (GetParam() == Format::Zip) SoftwareUpdate::test::makeZip(archive, entries);
        else SoftwareUpdate::test::make7z(archive, entries);
    }

    // Returns the unpacker's own code. 0 is success for both, but the other numbers don't mean the
    // same across formats: 5 is an interruption for zip and a refused link for 7z.
    int extract(Recorder& recorder) {
        const std::string from = QFile::encodeName(archive).toStdString();
        const std::string to = QFile::encodeName(destination).toStdString();
        if (GetParam() == Format::Zip) return velmora::minizipcxx::Unzip::start(recorder, from, to);
        return velmora::lzmacxx::Decoder::start(recorder, from, to);
    }

    int interruptedCode() const { return GetParam() == Format::Zip ? 5 : 1; }

    // Every path under the temporary root outside the destination, the archive excluded.
    QSet<QString> outsidePaths() const {
        // Tests compare this set before and after an unpack, or expect it to be empty. The walk
        // doesn't follow links, and the Hidden and System filters make it list dot files and
        // dangling links as well, so a stray one of those is noticed too.
        QSet<QString> paths;
        QDirIterator it(root.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The slash after the destination matters: with a bare prefix, a sibling such as
            // box/dest2 would pass as inside and an escape into it would be missed.
            if (path == box || path == archive || path == destination || path.startsWith(destination + u'/')) continue;
            paths.insert(path);
        }
        return paths;
    }

    QString at(const QString& name) const { return destination + u'/' + name; }

    // Uses lstat so that a link reports itself and not its target, which S_ISLNK depends on. If
    // the path is missing, the expectation fails and the zeroed status gives mode 0, so the test
    // goes on to its other checks.
    static mode_t modeOf(const QString& path) {
        struct stat status {};
        EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
        return status.st_mode;
    }

    // Follows links, so reading a link's path also proves that it resolves. The marker text keeps
    // a file that can't be opened apart from an empty one.
    static QByteArray read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir root;
    QString box;
    QString destination;
    QString archive;
};

TEST_P(ArchiveTest, GoodTreeUnpacksExactly) {
    make({{"App/", {}, 0755},
          {"App/bin/run", "#!/bin/sh\necho run\n", 0755},
          {"App/lib/libcore.so.1", "core library", 0644},
          {"App/lib/libcore.so", "libcore.so.1", 0777, true},
          {"App/share/Grüße/ünïcødé.txt", "utf-8 name", 0640},
          {"App/deep/a/b/c/leaf", "leaf", 0600},
          // A chain of links that stays inside is kept.
          {"App/lib/up", "..", 0777, true},
          {"App/tool", "lib/up/bin/run", 0777, true}});
    Recorder recorder;
    ASSERT_EQ(extract(recorder), 0) << testing::PrintToString(recorder.messages);
    EXPECT_TRUE(recorder.messages.empty());

    EXPECT_EQ(read(at("App/bin/run")), "#!/bin/sh\necho run\n");
    EXPECT_EQ(modeOf(at("App/bin/run")) & 07777, 0755u);
    EXPECT_EQ(read(at("App/lib/libcore.so.1")), "core library");
    EXPECT_TRUE(S_ISLNK(modeOf(at("App/lib/libcore.so"))));
    // symLinkTarget() gives an absolute path worked out from the link's own folder, so the stored
    // relative "libcore.so.1" is expected as a path under App/lib.
    EXPECT_EQ(QFileInfo(at("App/lib/libcore.so")).symLinkTarget(), at("App/lib/libcore.so.1"));
    EXPECT_EQ(read(at("App/lib/libcore.so")), "core library");
    EXPECT_EQ(read(at(QStringLiteral("App/share/Grüße/ünïcødé.txt"))), "utf-8 name");
    EXPECT_EQ(modeOf(at(QStringLiteral("App/share/Grüße/ünïcødé.txt"))) & 07777, 0640u);
    EXPECT_EQ(read(at("App/deep/a/b/c/leaf")), "leaf");
    // Goes through two links: App/tool names lib/up/bin/run, lib/up is "..", which is App, so the
    // read ends at App/bin/run.
    EXPECT_EQ(read(at("App/tool")), "#!/bin/sh\necho run\n");
    EXPECT_TRUE(outsidePaths().isEmpty());
}

// An item's name in any script unpacks whatever locale the program runs under: no locale at all,
// the classic one, one the system has not generated and C.UTF-8. Each archive of the table is
// unpacked by a child run of this very test, which starts as the program does (its application
// object sets the locale the variables name) and is told what to unpack through the environment.
TEST_P(ArchiveTest, NamesInAnyScriptUnpackUnderAnyLocale) {
    // Set in the child run alone. The child takes the parent's archive and destination in place of
    // its own fixture's, unpacks once and returns before the loop below, which would otherwise
    // start children without end.
    const QString childArchive = qEnvironmentVariable("ARCHIVE_TEST_CHILD_ARCHIVE");
    if (!childArchive.isEmpty()) {
        archive = childArchive;
        destination = qEnvironmentVariable("ARCHIVE_TEST_CHILD_DESTINATION");
        const QString name = qEnvironmentVariable("ARCHIVE_TEST_CHILD_NAME");
        Recorder recorder;
        ASSERT_EQ(extract(recorder), 0) << testing::PrintToString(recorder.messages);
        EXPECT_EQ(read(at(name)), "named") << name.toStdString();
        return;
    }

    const QStringList names = {QStringLiteral("ünï.txt"), QStringLiteral("报告/数据.txt"),
                               QStringLiteral("📦 Pakete/🎉.txt")};
    struct Locale {
        const char* name;
        const char* lang;  // nullptr: unset
    };
    const Locale locales[] = {{"no locale", nullptr}, {"C", "C"}, {"not generated", "xx_YY.UTF-8"}, {"C.UTF-8", "C.UTF-8"}};
    const testing::TestInfo* self = testing::UnitTest::GetInstance()->current_test_info();
    // The running test's full name includes the format suffix, so the child runs this one test,
    // for the same format.
    const QString filter = QStringLiteral("--gtest_filter=%1.%2").arg(QString::fromUtf8(self->test_suite_name()),
                                                                      QString::fromUtf8(self->name()));
    // Numbers archives and destinations from one counter, so no two runs share a folder: with
    // three names and four locales the archives get 0, 5 and 10 and the destinations the numbers
    // between and after, up to 14.
    int row = 0;
    for (const QString& name : names) {
        const QString named = box + QStringLiteral("/named%1").arg(row++) + QFileInfo(archive).fileName();
        archive = named;
        if (GetParam() == Format::Zip) SoftwareUpdate::test::makeZip(archive, {{name, "named"}});
        else SoftwareUpdate::test::make7z(archive, {{name, "named"}});
        for (const Locale& locale : locales) {
            SCOPED_TRACE(name.toStdString() + " under " + locale.name);
            const QString into = box + QStringLiteral("/into%1").arg(row++);
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            // LC_ALL and LC_CTYPE outrank LANG, so values inherited from the parent would hide the
            // locale this row is meant to set.
            for (const char* variable : {"LANG", "LANGUAGE", "LC_ALL", "LC_CTYPE", "LC_MESSAGES"})
                environment.remove(QString::fromLatin1(variable));
            if (locale.lang) environment.insert(QStringLiteral("LANG"), QString::fromLatin1(locale.lang));
            environment.insert(QStringLiteral("ARCHIVE_TEST_CHILD_ARCHIVE"), archive);
            environment.insert(QStringLiteral("ARCHIVE_TEST_CHILD_DESTINATION"), into);
            environment.insert(QStringLiteral("ARCHIVE_TEST_CHILD_NAME"), name);
            QProcess child;
            child.setProcessEnvironment(environment);
            child.setProcessChannelMode(QProcess::MergedChannels);
            child.start(QCoreApplication::applicationFilePath(), {filter});
            ASSERT_TRUE(child.waitForFinished(120000));
            EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
            // Read again by the parent, because an exit code of 0 alone would not show that the
            // child's filter matched a test and something was unpacked.
            EXPECT_EQ(read(into + u'/' + name), "named");
        }
    }
}

TEST_P(ArchiveTest, ProgressAndInterruption) {
    const std::vector<Entry> entries = {{"one", "1"}, {"two", "2"}, {"three", "3"}};
    make(entries);
    Recorder full;
    ASSERT_EQ(extract(full), 0);
    if (GetParam() == Format::Zip) {
        // Per finished entry from 0, then 100.
        EXPECT_THAT(full.progress, ElementsAre(0.0, DoubleNear(100.0 / 3, 1e-9), DoubleNear(200.0 / 3, 1e-9), 100.0));
    } else {
        EXPECT_THAT(full.progress, ElementsAre(DoubleNear(100.0 / 3, 1e-9), DoubleNear(200.0 / 3, 1e-9), 100.0));
    }
    // One check per entry, in both formats.
    EXPECT_EQ(full.interruptChecks, 3);

    // Clears the first run's three files, so that the count at the end covers the interrupted run
    // alone.
    QDir(destination).removeRecursively();
    Recorder stopping;
    stopping.interruptAfter = 0;
    EXPECT_EQ(extract(stopping), interruptedCode());
    EXPECT_TRUE(stopping.messages.empty());
    EXPECT_EQ(stopping.progress.size(), 1u);
    // One file is present although the first check said stop: the check comes after an entry is
    // written, and that entry is kept.
    EXPECT_EQ(QDir(destination).entryList(QDir::Files).size(), 1);
}

// With no entries there is no share to report, so not even the closing 100 is expected.
TEST_P(ArchiveTest, EmptyArchiveReportsNothing) {
    make({});
    Recorder recorder;
    EXPECT_EQ(extract(recorder), 0);
    EXPECT_TRUE(recorder.progress.empty());
    EXPECT_EQ(recorder.interruptChecks, 0);
}

// A tree root may run: nobody but its owner writes to it, and no entry gains setuid, setgid or
// sticky bits; stored execute bits stay.
TEST_P(ArchiveTest, StoredModesAreMasked) {
    // Each installed mode equals the stored one masked with 0755: 02775 becomes 0755, 0666 becomes
    // 0644, and 0750 stays because it grants nothing beyond the mask.
    const struct {
        const char* name;
        int stored;
        mode_t installed;
    } cases[] = {
        {"setuid", 04755, 0755}, {"setgid", 02775, 0755}, {"sticky", 01755, 0755},  {"everyone", 0777, 0755},
        {"shared", 0666, 0644},  {"group", 0750, 0750},   {"private", 0600, 0600},
    };
    std::vector<Entry> entries{{"tmp/", {}, 01777}, {"open/", {}, 0777}};
    for (const auto& c : cases) entries.push_back({c.name, "x", c.stored});
    make(entries);
    Recorder recorder;
    ASSERT_EQ(extract(recorder), 0) << testing::PrintToString(recorder.messages);
    for (const auto& c : cases) EXPECT_EQ(modeOf(at(c.name)) & 07777, c.installed) << c.name;
    // 07022 joins the setuid, setgid and sticky bits with write for group and others. Folders must
    // have none of them; the rest of their mode is not pinned here.
    for (const char* folder : {"tmp", "open"}) EXPECT_EQ(modeOf(at(folder)) & 07022, 0u) << folder;
}

// One archive with the code each unpacker must return. The codes are kept apart because 7z reports
// a refused link as 5 where zip gives 3.
struct HostileCase {
    const char* label;
    std::vector<Entry> entries;
    int zipCode;       // 3: refused or can't create
    int sevenZipCode;  // 3: refused or can't create; 5: link refused
};

// Adds nothing to the fixture; it gives the hostile table a suite of its own, which needs its own
// instantiation at the end.
class HostileArchiveTest : public ArchiveTest {};

TEST_P(HostileArchiveTest, RefusedWithNothingOutside) {
    // Lies under the temporary root, so an unpacker that honoured the absolute name would write
    // into a folder that is scanned and then thrown away.
    const QString absoluteTarget = root.filePath(QStringLiteral("abs-target/evil"));
    // In the two cases with "b/up/../..", the text read from App comes back to App, but App/b/up
    // is itself a link to App, so the real path climbs from App to the destination and on to box.
    // The second of them stores the outer link first, when App/b/up doesn't exist yet, so checking
    // each link just once, as it is made, would miss it.
    const std::vector<HostileCase> cases = {
        {"dot-dot name", {{"../x", "escaped"}}, 3, 3},
        {"dot-dot inside name", {{"App/../../x", "escaped"}}, 3, 3},
        {"absolute name", {{absoluteTarget, "escaped"}}, 3, 3},
        {"link to root then through it", {{"link", "/", 0777, true}, {"link/x", "escaped"}}, 3, 5},
        {"link leading up", {{"up", "../..", 0777, true}}, 3, 5},
        {"link inside, then written through",
         {{"sub/", {}, 0755}, {"inner", "sub", 0777, true}, {"inner/x", "through"}}, 3, 3},
        // Each target reads as inside; through the other link it leads out of the destination.
        {"link through an earlier link",
         {{"App/b/", {}, 0755}, {"App/b/up", "..", 0777, true}, {"App/l", "b/up/../..", 0777, true}}, 3, 5},
        {"link that an earlier link passes through",
         {{"App/b/", {}, 0755}, {"App/l", "b/up/../..", 0777, true}, {"App/b/up", "..", 0777, true}}, 3, 5},
        {"links in a loop", {{"a", "b", 0777, true}, {"b", "a", 0777, true}}, 3, 5},
    };
    for (const HostileCase& hostile : cases) {
        SCOPED_TRACE(std::string(hostile.label) + " (" + formatName(GetParam()) + ")");
        // Links left by the previous case would change how this one's paths resolve. The snapshot
        // follows the clean-up; the archive made after it is left out of the set and can't upset
        // the comparison.
        QDir(destination).removeRecursively();
        const QSet<QString> before = outsidePaths();
        make(hostile.entries);
        Recorder recorder;
        EXPECT_EQ(extract(recorder), GetParam() == Format::Zip ? hostile.zipCode : hostile.sevenZipCode);
        EXPECT_EQ(recorder.messages.size(), 1u) << testing::PrintToString(recorder.messages);
        EXPECT_EQ(outsidePaths(), before);
        EXPECT_FALSE(QFileInfo::exists(absoluteTarget));
        // sub is inside the destination, where outsidePaths() doesn't look, so this line is what
        // shows that nothing was written through the "inner" link.
        EXPECT_FALSE(QFileInfo::exists(at("sub/x")));
        // No link that was made leads out of the destination.
        QDirIterator it(destination, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo entry(it.next());
            // exists() follows the link, so dangling links and loops are skipped: they lead
            // nowhere and have no canonical path to compare.
            if (!entry.isSymLink() || !entry.exists()) continue;
            // Both sides are canonical because the temporary folder may itself be reached through
            // a link, which would make plain paths differ.
            EXPECT_TRUE(entry.canonicalFilePath().startsWith(QFileInfo(destination).canonicalFilePath() + u'/'))
                << entry.filePath().toStdString() << " -> " << entry.canonicalFilePath().toStdString();
        }
    }
}

TEST_P(ArchiveTest, DamagedDataFailsAndIsRemoved) {
    const QByteArray content(4096, 'Q');
    make({{"good", "fine"}, {"damaged", content}});
    // The pattern occurs in the long run of Q and not in "fine", so the damage is aimed at the
    // second entry.
    SoftwareUpdate::test::damage(archive, QByteArray(64, 'Q'));
    Recorder recorder;
    EXPECT_EQ(extract(recorder), 2);
    ASSERT_EQ(recorder.messages.size(), 1u);
    // Output already written for an entry that turns out bad must not stay behind, where it could
    // be taken for a good file.
    EXPECT_FALSE(QFileInfo::exists(at("damaged")));
}

TEST_P(ArchiveTest, TruncatedArchiveFails) {
    make({{"a", QByteArray(20000, 'a')}, {"b", QByteArray(20000, 'b')}});
    // Both formats keep their index at the end of the file, so losing the second half loses the
    // index and not just some of the data.
    SoftwareUpdate::test::truncateFile(archive, 0.5);
    Recorder recorder;
    const int code = extract(recorder);
    if (GetParam() == Format::Zip) {
        EXPECT_EQ(code, 4);  // the central directory is gone: not an archive
        EXPECT_TRUE(recorder.messages.empty());
    } else {
        EXPECT_EQ(code, 2);
        EXPECT_EQ(recorder.messages.size(), 1u);
    }
    EXPECT_TRUE(outsidePaths().isEmpty());
}

TEST_P(ArchiveTest, NotAnArchive) {
    QFile file(archive);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("this is plain text, not an archive");
    file.close();
    Recorder recorder;
    // Same outcomes as for a cut archive: zip answers 4 without a message, 7z answers 2 with one.
    EXPECT_EQ(extract(recorder), GetParam() == Format::Zip ? 4 : 2);
    EXPECT_EQ(recorder.messages.size(), GetParam() == Format::Zip ? 0u : 1u);
}

// Applies to zip alone, so it is a plain test with its own temporary folder instead of the
// two-format fixture.
TEST(ZipArchive, EntryWithoutModeIs0644) {
    QTemporaryDir root;
    const QString archive = root.filePath(QStringLiteral("p.zip"));
    SoftwareUpdate::test::makeZip(archive, {{"plain", "p", -1}});
    Recorder recorder;
    ASSERT_EQ(velmora::minizipcxx::Unzip::start(recorder, archive.toStdString(), root.filePath("d").toStdString()), 0);
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(root.filePath("d/plain")).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0644u);
}

// The lambda supplies the suffix of each test's name, as in Formats/ArchiveTest.NotAnArchive/Zip.
// The locale test passes such a name to its child as a filter, so the suffixes must differ between
// the formats.
INSTANTIATE_TEST_SUITE_P(Formats, ArchiveTest, testing::Values(Format::Zip, Format::SevenZip),
                         [](const auto& info) { return formatName(info.param) == "zip" ? "Zip" : "SevenZip"; });
// Parameters given to ArchiveTest don't carry over to a derived suite; without this line the
// hostile cases would not run.
INSTANTIATE_TEST_SUITE_P(Formats, HostileArchiveTest, testing::Values(Format::Zip, Format::SevenZip),
                         [](const auto& info) { return formatName(info.param) == "zip" ? "Zip" : "SevenZip"; });

}  // namespace
