// The appcast selection pass over small feeds: version rules, enclosure matching with the Linux
// platform words, segments, minimum versions, the skip version, manual items, package choice,
// link schemes, the beta pass, unreadable feeds and the table of hostile feeds.
#include "softwareupdate/Appcast.h"

#include "hostile_xml_qt.h"
#include "log_capture.h"
#include "resource_limits.h"

#include "velmora/util/document_limits.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using SoftwareUpdate::AppcastInputs;
using SoftwareUpdate::Patch;
using testing::ElementsAre;

const QString feedUrl = QStringLiteral("https://updates.example.test/appcast.xml");

QByteArray feed(const std::string& items) {
    return QByteArray::fromStdString(
        R"(<?xml version="1.0" encoding="utf-8"?><rss version="2.0" xmlns:sparkle="urn:velmora:appcast"><channel><title>feed</title>)" +
        items + "</channel></rss>");
}

// An item with a version element and the given enclosures; title and description name the version.
std::string item(const std::string& version, const std::string& enclosures, const std::string& extra = {}) {
    return "<item><title>Version " + version + "</title><link>https://example.test/download</link>" +
           "<pubDate>Tue, 01 Dec 2026 10:00:00 +0000</pubDate><description>notes " + version + "</description>" +
           "<sparkle:version>" + version + "</sparkle:version>" + extra + enclosures + "</item>";
}

std::string enclosure(const std::string& attributes = {}) {
    return R"(<enclosure url="https://example.test/app.zip" md5="aa11" )" + attributes + "/>";
}

AppcastInputs inputs(bool beta = false) {
    AppcastInputs in;
    in.beta = beta;
    in.appVersion = QStringLiteral("2.0");
    in.buildPlatform = QStringLiteral("linux-64");
    in.runPlatform = QStringLiteral("linux-64");
    in.segment = 4;
    in.feedUrl = feedUrl;
    return in;
}

struct Outcome {
    bool taken = false;
    QString version;
    QStringList descriptions;
};

Outcome select(const QByteArray& data, const AppcastInputs& in, Patch* out = nullptr) {
    Patch patch;
    QString error;
    Outcome outcome;
    outcome.taken = SoftwareUpdate::selectPatch(data, in, patch, error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    outcome.version = patch.version;
    outcome.descriptions = patch.descriptions;
    if (out) *out = patch;
    return outcome;
}

struct SelectionCase {
    const char* label;
    std::string items;
    bool taken;
    const char* version;  // of the taken patch
    QStringList descriptions;
    std::function<void(AppcastInputs&)> adjust = {};
};

TEST(AppcastSelection, Table) {
    const std::vector<SelectionCase> cases = {
        {"newest item newer", item("2.1", enclosure()) + item("2.0.5", enclosure()) + item("1.9", enclosure()), true,
         "2.1", {"notes 2.1", "notes 2.0.5"}},
        {"same version is not an update", item("2.0", enclosure()), false, "", {}},
        {"oldest first hides the newer item", item("1.9", enclosure()) + item("2.1", enclosure()), false, "", {}},
        {"empty version ends the walk", "<item><sparkle:version></sparkle:version>" + enclosure() + "</item>" +
                                            item("2.1", enclosure()), false, "", {}},
        {"item without version element is passed over", "<item>" + enclosure() + "</item>" + item("2.1", enclosure()),
         true, "2.1", {"notes 2.1"}},
        {"linux words: other os passed over, next item taken",
         item("2.2", enclosure(R"(sparkle:os="mac-64")")) + item("2.1", enclosure(R"(sparkle:os="linux-64")")), true,
         "2.1", {"notes 2.1"}},
        {"os words are case-sensitive", item("2.1", enclosure(R"(sparkle:os="Linux-64")")), false, "", {}},
        {"run os must match", item("2.1", enclosure(R"(sparkle:run_os="linux-armv8")")), false, "", {}},
        {"second enclosure matches", item("2.1", enclosure(R"(sparkle:os="mac")") + enclosure(R"(sparkle:os="linux-64")")),
         true, "2.1", {"notes 2.1"}},
        {"enclosure version overrides the item's", item("2.1", enclosure(R"(sparkle:version="2.1.7")")), true, "2.1.7",
         {"notes 2.1"}},
        {"enclosure version not newer", item("2.1", enclosure(R"(sparkle:version="1.5")")), false, "", {}},
        {"minimum application version equal matches", item("2.1", enclosure(R"(sparkle:minimumApplicationVersion="2.0")")),
         true, "2.1", {"notes 2.1"}},
        {"minimum application version above", item("2.1", enclosure(R"(sparkle:minimumApplicationVersion="2.0.1")")),
         false, "", {}},
        {"segments list with blanks", item("2.1", enclosure(R"(sparkle:segments="0 , 2,4")")), true, "2.1", {"notes 2.1"}},
        {"segments with a semicolon", item("2.1", enclosure(R"(sparkle:segments="0;4")")), false, "", {}},
        {"two-digit segment value", item("2.1", enclosure(R"(sparkle:segments="12")")), false, "", {}},
        {"segment unknown", item("2.1", enclosure(R"(sparkle:segments="4")")), false, "", {},
         [](AppcastInputs& in) { in.segment.reset(); }},
        {"skip version holds back a silent pass", item("2.1", enclosure()), false, "", {},
         [](AppcastInputs& in) { in.skipVersion = QStringLiteral("2.1"); in.silent = true; }},
        {"skip version ignored when the user asks", item("2.1", enclosure()), true, "2.1", {"notes 2.1"},
         [](AppcastInputs& in) { in.skipVersion = QStringLiteral("2.1"); }},
        {"manual item without link passed over, next taken",
         "<item><sparkle:version>2.2</sparkle:version><description>manual</description><enclosure/></item>" +
             item("2.1", enclosure()), true, "2.1", {"notes 2.1"}},
        {"minimum system version does not stop the selection",
         item("2.1", enclosure(R"(sparkle:minimumSystemVersion="99.0")")), true, "2.1", {"notes 2.1"}},
    };
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(c.label);
        AppcastInputs in = inputs();
        if (c.adjust) c.adjust(in);
        const Outcome outcome = select(feed(c.items), in);
        EXPECT_EQ(outcome.taken, c.taken);
        if (c.taken) {
            EXPECT_EQ(outcome.version, QString::fromLatin1(c.version));
            EXPECT_EQ(outcome.descriptions, c.descriptions);
        }
    }
}

TEST(AppcastSelection, PatchFieldsComeFromTheFirstMatch) {
    Patch patch;
    const QByteArray data = feed(
        item("2.2", R"(<enclosure sparkle:urlLzma="https://example.test/app.7z" sparkle:md5Lzma="BEEF" url="https://example.test/app.zip" md5="aa11" sparkle:minimumSystemVersion="11.0"/>)") +
        item("2.1", enclosure()));
    ASSERT_TRUE(select(data, inputs(), &patch).taken);
    EXPECT_EQ(patch.title, "Version 2.2");
    EXPECT_EQ(patch.version, "2.2");
    EXPECT_EQ(patch.autoUrl, "https://example.test/app.7z");
    EXPECT_EQ(patch.compression, "lzma");
    EXPECT_EQ(patch.hash, "BEEF");
    EXPECT_EQ(patch.minimumSystemVersion, "11.0");
    EXPECT_EQ(patch.manualUrl, "https://example.test/download");
    EXPECT_FALSE(patch.manual);
    EXPECT_EQ(patch.date, QDateTime(QDate(2026, 12, 1), QTime(10, 0), Qt::UTC));
    EXPECT_THAT(patch.descriptions, ElementsAre("notes 2.2", "notes 2.1"));
}

TEST(AppcastSelection, PackageChoiceAndManualPatches) {
    struct Case {
        const char* label;
        std::string enclosure;
        const char* autoUrl;
        const char* compression;
        const char* hash;
        bool manual;
        bool needsRights = false;
    };
    const std::vector<Case> cases = {
        {"md5Lzma without urlLzma is a zip", R"(<enclosure url="https://e.test/a.zip" md5="11" sparkle:md5Lzma="22"/>)",
         "https://e.test/a.zip", "zip", "11", false},
        {"no package URL is manual", R"(<enclosure md5="11"/>)", "", "zip", "11", true},
        {"plain http package is dropped: manual", R"(<enclosure url="http://e.test/a.zip" md5="11"/>)", "", "zip", "11",
         true},
        {"file package is dropped: manual", R"(<enclosure url="file:///etc/passwd"/>)", "", "zip", "", true},
        {"no rights to replace the installation", R"(<enclosure url="https://e.test/a.zip" md5="11"/>)",
         "https://e.test/a.zip", "zip", "11", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        AppcastInputs in = inputs();
        in.installNeedsRights = c.needsRights;
        Patch patch;
        ASSERT_TRUE(select(feed(item("2.1", c.enclosure)), in, &patch).taken);
        EXPECT_EQ(patch.autoUrl, c.autoUrl);
        EXPECT_EQ(patch.compression, c.compression);
        EXPECT_EQ(patch.hash, c.hash);
        EXPECT_EQ(patch.manual, c.manual);
    }

    // A manual item whose page link is not http(s) is passed over like one without a link.
    const std::string badLink = "<item><sparkle:version>2.1</sparkle:version><link>javascript:alert(1)</link>"
                                "<enclosure/></item>";
    EXPECT_FALSE(select(feed(badLink), inputs()).taken);
}

TEST(AppcastSelection, LocalHttpFeedAllowsLocalHttpPackages) {
    EXPECT_TRUE(SoftwareUpdate::isAllowedFeedLink("http://127.0.0.1:8080/a.zip", "http://127.0.0.1:8080/appcast.xml"));
    EXPECT_FALSE(SoftwareUpdate::isAllowedFeedLink("http://e.test/a.zip", "http://127.0.0.1:8080/appcast.xml"));
    EXPECT_FALSE(SoftwareUpdate::isAllowedFeedLink("http://127.0.0.1/a.zip", "https://e.test/appcast.xml"));
    EXPECT_TRUE(SoftwareUpdate::isAllowedFeedLink("https://e.test/a.zip", "http://127.0.0.1/appcast.xml"));
    EXPECT_FALSE(SoftwareUpdate::isAllowedFeedLink("ftp://e.test/a.zip", "https://e.test/appcast.xml"));
}

TEST(AppcastSelection, BetaPassUsesConditionalVersions) {
    const std::string betaItem =
        R"(<item><title>beta</title><sparkle:conditionalVersion sparkle:beta="false">3.1</sparkle:conditionalVersion>)"
        "<sparkle:version>1.0</sparkle:version>" + enclosure() + "</item>";
    AppcastInputs in = inputs();
    // The regular pass judges the item by its "sparkle:version".
    EXPECT_FALSE(select(feed(betaItem), in).taken);
    in.beta = true;
    EXPECT_EQ(select(feed(betaItem), in).version, "3.1");

    // Any other attribute sets the conditional version aside in both passes.
    const std::string otherAttribute =
        R"(<item><sparkle:conditionalVersion sparkle:beta="1" channel="x">3.1</sparkle:conditionalVersion>)"
        "<sparkle:version>1.0</sparkle:version>" + enclosure() + "</item>";
    EXPECT_FALSE(select(feed(otherAttribute), in).taken);

    // Without attributes it counts in the regular pass too.
    const std::string plain = "<item><sparkle:conditionalVersion>3.2</sparkle:conditionalVersion>" + enclosure() + "</item>";
    EXPECT_EQ(select(feed(plain), inputs()).version, "3.2");
}

// Texts and attributes read as Qt's DOM read them: text that is only white space between two pieces of
// markup is nothing (a blank version ends the walk as an empty one does), CDATA is kept whole, and
// without namespace processing a namespace declaration is an attribute like any other.
TEST(AppcastSelection, ReadAsTheDomReadIt) {
    EXPECT_FALSE(select(feed("<item><sparkle:version> \n </sparkle:version>" + enclosure() + "</item>" +
                             item("2.1", enclosure())),
                        inputs())
                     .taken);
    Patch patch;
    ASSERT_TRUE(select(feed("<item><title> <![CDATA[ New ]]> <b>look</b> </title><description><!-- c --> <x>a</x> "
                            "<![CDATA[<b>&nbsp;</b>]]></description><link>https://example.test/d</link>"
                            "<sparkle:version>2.1</sparkle:version>" + enclosure() + "</item>"),
                       inputs(), &patch)
                    .taken);
    EXPECT_EQ(patch.title, " New look");
    EXPECT_EQ(patch.descriptions, QStringList{"a<b>&nbsp;</b>"});
    AppcastInputs beta = inputs();
    beta.beta = true;
    const std::string declared =
        R"(<item><sparkle:conditionalVersion xmlns:x="urn:x" sparkle:beta="1">3.1</sparkle:conditionalVersion>)"
        "<sparkle:version>2.1</sparkle:version>" + enclosure() + "</item>";
    EXPECT_EQ(select(feed(declared), beta).version, "2.1");
}

TEST(AppcastSelection, UnreadableFeeds) {
    struct Case {
        const char* label;
        QByteArray data;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"not xml", "this is not xml <", "can't read xml data"},
        {"empty body", "", "can't read xml data"},
        {"no channel", "<rss><item/></rss>", "invalid xml data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Patch patch;
        patch.version = QStringLiteral("kept");
        QString error;
        EXPECT_FALSE(SoftwareUpdate::selectPatch(c.data, inputs(), patch, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(patch.version, "kept");
    }
    // Feeds deeper or larger than any feed may be are not read.
    auto nested = [](int levels) {
        std::string open, close;
        for (int i = 0; i < levels; ++i) {
            open += "<n>";
            close += "</n>";
        }
        return open + close;
    };
    const std::vector<Case> hostile = {
        // rss > channel > item > x: four levels before the nesting.
        {"65 levels", feed(item("3.0", enclosure(), "<x>" + nested(61) + "</x>")), "can't read xml data"},
        {"1 MB of nesting", QByteArray::fromStdString(nested(1024 * 1024 / 7)), "can't read xml data"},
        {"over 4 MiB", feed(item("3.0", enclosure(), "<x>" + std::string(4 * 1024 * 1024, ' ') + "</x>")),
         "can't read xml data"},
    };
    for (const Case& c : hostile) {
        SCOPED_TRACE(c.label);
        Patch patch;
        QString error;
        EXPECT_FALSE(SoftwareUpdate::selectPatch(c.data, inputs(), patch, error));
        EXPECT_EQ(error, c.error);
    }
    EXPECT_EQ(select(feed(item("3.0", enclosure(), "<x>" + nested(60) + "</x>")), inputs()).version, "3.0");

    // An empty channel is no error: nothing is found.
    QString error;
    Patch patch;
    EXPECT_FALSE(SoftwareUpdate::selectPatch(feed(""), inputs(), patch, error));
    EXPECT_TRUE(error.isEmpty());
}

// A package address declared after a parameter-entity reference reads as nothing: the release has no
// package and no page, and is passed over. Each pass logs why, with the reference in the notes.
TEST(AppcastSelection, DeclarationsNotReadAreLogged) {
    const std::string declarations = "appcast: declarations after a parameter-entity reference are not read";
    const std::string skipped = "appcast: skipped a reference to an undeclared entity: &pkg;";
    const auto appcast = [](const std::string& doctype) {
        return QByteArray::fromStdString(
            doctype + R"(<rss><channel><item><description>Get &pkg;</description><sparkle:version>2.1</sparkle:version>)"
                      R"(<enclosure url="&pkg;" md5="aa11"/></item></channel></rss>)");
    };
    struct Case {
        const char* what;
        QByteArray feed;
        bool taken;
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {"declared after the reference",
         appcast(R"(<!DOCTYPE rss [<!ENTITY % pe ""> %pe; <!ENTITY pkg "https://example.test/app.zip">]>)"), false,
         {declarations, skipped}},
        {"declared before it",
         appcast(R"(<!DOCTYPE rss [<!ENTITY pkg "https://example.test/app.zip"> <!ENTITY % pe ""> %pe;]>)"), true,
         {declarations}},
        {"no parameter entity", appcast(R"(<!DOCTYPE rss [<!ENTITY pkg "https://example.test/app.zip">]>)"), true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool beta : {false, true}) {
            const AppcastInputs in = inputs(beta);
            velmora::test::LogCapture capture;
            Patch patch;
            QString error;
            EXPECT_EQ(SoftwareUpdate::selectPatch(c.feed, in, patch, error), c.taken);
            EXPECT_TRUE(error.isEmpty());
            if (c.taken) EXPECT_EQ(patch.autoUrl, "https://example.test/app.zip");
            EXPECT_EQ(capture.warnings(), c.warnings);
        }
    }
}

const velmora::test::FeedFrame appcastFrame{
    "rss", "<rss><channel><item><title>Version 3.0</title><link>https://example.test/download</link>"
           "<description>{text}</description><sparkle:version>3.0</sparkle:version>"
           "<enclosure url=\"https://example.test/app.zip\" md5=\"{attribute}\"{attributes}/>{elements}</item>"
           "</channel></rss>"};

// Whether a selection pass made of the row's document what the row says, with its log lines.
bool agrees(const velmora::test::HostileXml& row, const velmora::test::HostileDocument& document, bool taken,
            const Patch& patch, const QString& error, const velmora::test::LogCapture& capture) {
    using V = velmora::test::XmlVerdict;
    const std::size_t refusals = capture.count("appcast refused: ");
    const bool read = taken && error.isEmpty() && patch.descriptions == QStringList{QString::fromStdString(document.readText)} &&
                      patch.hash.toStdString() == document.readAttribute && refusals == 0;
    const bool notRead = !taken && error == QLatin1String(SoftwareUpdate::cantReadXml) && refusals == 1;
    switch (row.verdict) {
    case V::Read:
        return read;
    case V::Refused:
        return notRead && capture.count("appcast refused: " + row.refusal) == 1;
    case V::Unreadable:
        return notRead && capture.count("appcast refused: document is not readable XML") == 1;
    case V::NotRead:
        return notRead;
    case V::ReadOrRefused:
        return read || (notRead && capture.count("appcast refused: document is not readable XML") == 0);
    }
    return false;
}

// In the child: each row's appcast, at `size` bytes, goes through both passes a check with beta
// access makes, within 5 s of processor time and 128 MB of address space more than the child maps
// before it.
[[noreturn]] void selectFromHostileFeeds(const std::vector<velmora::test::HostileXml>& rows, std::size_t size) {
    velmora::test::limitAddressSpace(128);
    bool all = true;
    for (const auto& row : rows) {
        std::fprintf(stderr, "%s: ", row.what.c_str());
        const velmora::test::ChildCpuTimeBound bound(5);
        const velmora::test::HostileDocument document = row.make(appcastFrame, size);
        const QByteArray data = QByteArray::fromStdString(document.bytes);
        bool agreed = true;
        for (const bool beta : {false, true}) {
            const AppcastInputs in = inputs(beta);
            velmora::test::LogCapture capture;
            Patch patch;
            QString error;
            const bool taken = SoftwareUpdate::selectPatch(data, in, patch, error);
            agreed = agreed && agrees(row, document, taken, patch, error, capture);
            const auto errors = capture.warnings();
            if (!beta)
                std::fprintf(stderr, "%s", errors.empty() ? "" : errors.front().c_str());
        }
        std::fprintf(stderr, " %s\n", agreed ? "as expected" : "NOT AS EXPECTED");
        all = all && agreed;
    }
    std::_Exit(all ? 0 : 1);
}

// The table of hostile documents, each as large as a feed may be, gives what the table says in both
// passes, within bounds of processor time and address space that only the parser's own limits keep;
// the family of encodings has a row for every encoding Qt knows (smaller documents: the encoding
// decides). A feed in UTF-16 is read.
TEST(AppcastSelection, HostileFeedsCostNoMoreThanTheBoundsAllow) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const velmora::test::QtHostileXml table = velmora::test::qtHostileXml();
    for (const auto& row : table.others)
        EXPECT_EXIT(selectFromHostileFeeds({row}, velmora::feedDocumentMaxBytes), ::testing::ExitedWithCode(0), "")
            << row.family << ": " << row.what;
    EXPECT_GT(table.encodings.size(), 150u);
    EXPECT_EXIT(selectFromHostileFeeds(table.encodings, 64 * 1024), ::testing::ExitedWithCode(0), "");
}

// In the child: a feed whose release notes hold nearly 4 MiB of text, read with too little memory for
// it; the child exits 0 when the pass ended with an error text and took nothing.
[[noreturn]] void selectWithoutMemory(const QByteArray& document) {
    velmora::test::limitAddressSpace(4);
    Patch patch;
    QString error;
    const bool taken = SoftwareUpdate::selectPatch(document, inputs(), patch, error);
    std::fprintf(stderr, "taken %d, error \"%s\"\n", int(taken), qPrintable(error));
    std::_Exit(!taken && !error.isEmpty() ? 0 : 1);
}

// Memory running out while a feed is read (in the parser, or std::bad_alloc from an allocation of the
// pass) ends the pass with an error; nothing leaves it.
TEST(AppcastSelection, RunningOutOfMemoryEndsThePassOnly) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "sanitizer builds reserve address space beyond any bound";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QByteArray document =
        feed(item("3.0", enclosure(), "<description>" + std::string(velmora::feedDocumentMaxBytes - 2048, 'x') +
                                          "</description>"));
    EXPECT_EXIT(selectWithoutMemory(document), ::testing::ExitedWithCode(0), "");
}

// A real-looking feed: many releases, each with long release notes in HTML (lists inside lists,
// tables), is read whole and gives every newer release's notes.
TEST(AppcastSelection, LongReleaseNotesAreRead) {
    std::string notes;
    for (int i = 0; i < 400; ++i)
        notes += "<li><p>Faster <b>export " + std::to_string(i) +
                 "</b> in the <i>compression</i> of large pictures.</p><ul><li><span>detail</span></li></ul></li>";
    const std::string html = "<![CDATA[<h2>What's new</h2><ul>" + notes +
                             "</ul><table><tr><td><div><div><div>deep</div></div></div></td></tr></table>]]>";
    std::string items;
    for (int minor = 30; minor > 0; --minor) {
        const std::string version = "3." + std::to_string(minor);
        items += "<item><title>Version " + version + "</title><link>https://example.test/download</link>"
                 "<pubDate>Tue, 01 Dec 2026 10:00:00 +0000</pubDate><description>" + html + "</description>"
                 "<sparkle:releaseNotesLink>https://example.test/notes/" + version + ".html</sparkle:releaseNotesLink>"
                 "<sparkle:version>" + version + "</sparkle:version>" + enclosure("sparkle:minimumSystemVersion=\"12\"") +
                 "</item>";
    }
    const QByteArray data = feed(items);
    ASSERT_GT(data.size(), 1000000);
    Patch patch;
    const Outcome outcome = select(data, inputs(), &patch);
    EXPECT_TRUE(outcome.taken);
    EXPECT_EQ(outcome.version, "3.30");
    ASSERT_EQ(outcome.descriptions.size(), 30);
    EXPECT_TRUE(outcome.descriptions[0].contains(QStringLiteral("export 399")));
}

}  // namespace
