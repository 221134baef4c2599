// The update offer's release notes copied as a user copies them, from the real program on a screen
// of its own (Xvfb): the program checks an appcast served by nginx on 127.0.0.1 and offers its
// update, whose notes hold what users copy to paste elsewhere (a checksum, web addresses, an e-mail
// address, a file name, a long number). The pointer and the keys go to the display (xdotool), the
// clipboard is read there (xclip), and each of those comes out of the copy exactly as the feed gave
// it: with the whole notes selected (a click into them, Ctrl+A, Ctrl+C) in the plain text and in the
// HTML a rich editor takes, and with just the checksum selected by a double click, on the clipboard
// and in the selection a middle click pastes. A click on the notes' link opens its address in the
// browser (a stand-in xdg-open). Where the notes lie in the offer is read through the probe loaded
// into the program (update_dialog_probe.cpp). The offer is a widgets window, laid out and drawn the
// same whatever renderer Qt Quick uses, so the run takes Qt Quick's choice only. With SCREENSHOTS
// naming a folder, the screen with each selection is saved there.
#include "installed_application.h"

#include "child_process.h"
#include "nginx_server.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using app_test::onDisplay;

const QString checksum = QStringLiteral("8c70b0769b811c28cbc266a912b81f05eda9a0aaa7feab0c9240ef8c5f4c9334");
const QString fileName = QStringLiteral("zeltoimagecompressor-26.1.0.0400-linux-x86_64.tar.gz");
const QString linkAddress =
    QStringLiteral("https://downloads.zeltoimagecompressor.example/releases/26.1.0.0400/SHA256SUMS.txt");
const QString textAddress =
    QStringLiteral("https://support.zeltoimagecompressor.example/knowledgebase/articles/migrating-settings-from-26.0");
const QString mailAddress = QStringLiteral("security.announcements@zeltoimagecompressor.example");
const QString number = QStringLiteral("2026011409301500041277359182736450");

// The notes as a release's notes are written.
QString releaseNotes() {
    return QStringLiteral("<h3>What's new in 26.1</h3>"
                          "<ul><li>Pictures pasted from the clipboard keep their colour profile.</li>"
                          "<li>Faster compression of large PNG files.</li></ul>"
                          "<p>Package: <b>%1</b><br>SHA-256: <code>%2</code><br>Checksums of every package: "
                          "<a href=\"%3\">%3</a></p>"
                          "<p>Settings of 26.0 are moved on the first start; see %4 for what changed.</p>"
                          "<p>Questions about security go to %5. Build %6.</p>")
        .arg(fileName, checksum, linkAddress, textAddress, mailAddress, number);
}

struct Piece {
    const char* what;
    const QString& text;
};

const Piece pieces[] = {{"the checksum", checksum},
                        {"the file name", fileName},
                        {"the link's address", linkAddress},
                        {"the address written as text", textAddress},
                        {"the e-mail address", mailAddress},
                        {"the build number", number}};

// The text with every character past printable ASCII (and every control but the new line) written
// as its code point, so that what was inserted shows in a failure.
std::string visible(const QString& text) {
    QString out;
    for (const QChar c : text) {
        if (c == u'\n' || (c.unicode() >= 0x20 && c.unicode() < 0x7f))
            out += c;
        else
            out += QStringLiteral("<U+%1>").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    }
    return out.toStdString();
}

// The pieces the text does not hold as they came, one a line.
std::string missingFrom(const QString& text) {
    std::string missing;
    for (const Piece& piece : pieces)
        if (!text.contains(piece.text)) missing += std::string("\n  ") + piece.what + ": " + piece.text.toStdString();
    return missing;
}

// The characters of a text that draw nothing (format characters: zero-width spaces and joiners,
// direction marks, soft hyphens), as their code points.
QString invisibleIn(const QString& text) {
    QString found;
    for (const QChar c : text)
        if (c.category() == QChar::Other_Format) found += QStringLiteral(" U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    return found.trimmed();
}

// A "notes" line of the probe: the offer's X window, the notes' viewport in it, and points inside
// the notes' link and inside the checksum.
struct Notes {
    QString window;
    int x, y, width, height, linkX, linkY, findX, findY;
};

std::optional<Notes> parseNotes(const QString& line) {
    const QStringList fields = line.split(u' ');
    // "<window> <x> <y> <width> <height> link <x> <y> find <x> <y>"
    if (fields.size() != 11 || fields[5] != QLatin1String("link") || fields[8] != QLatin1String("find"))
        return std::nullopt;
    const auto at = [&fields](int i) { return fields[i].toInt(); };
    return Notes{fields[0], at(1), at(2), at(3), at(4), at(6), at(7), at(9), at(10)};
}

bool writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QString readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Whether the program still runs, after waiting up to `ms` for its end (this process runs no event
// loop: a process's end is seen only while waiting for it).
bool runsAfter(base_test::ChildProcess& app, int ms) {
    return !app.process().waitForFinished(ms) && app.process().state() == QProcess::Running;
}

// What a selection of the display holds as the given type, empty while nothing does.
QString selection(const app_test::XvfbDisplay& display, const char* which, const char* type) {
    return onDisplay(display, QStringLiteral("xclip"),
                     {QStringLiteral("-selection"), QString::fromLatin1(which), QStringLiteral("-o"), QStringLiteral("-t"),
                      QString::fromLatin1(type)});
}

TEST(OfferCopyEndToEnd, WhatIsCopiedFromTheReleaseNotesIsWhatTheFeedGave) {
    app_test::ApplicationHome home;
    ASSERT_TRUE(home.isValid());
    home.setSetting(QStringLiteral("Agreement/eula_v1"), true);
    // Updates are offered, not installed silently.
    home.setSetting(QStringLiteral("SoftwareUpdate/autoUpdate"), false);

    velmora::test::NginxServer nginx;
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(nginx.port());
    const QString notes = releaseNotes();
    ASSERT_TRUE(writeFile(QString::fromStdString(nginx.root().string()) + QStringLiteral("/appcast.xml"),
                          QStringLiteral(R"(<rss xmlns:sparkle="x"><channel><item><title>Zelto Image Compressor 26.1</title>)"
                                         R"(<description><![CDATA[%1]]></description><sparkle:version>26.1.0.0400</sparkle:version>)"
                                         R"(<enclosure url="%2/package.zip" md5="%3"/></item></channel></rss>)")
                              .arg(notes, base, QString(32, u'0'))
                              .toUtf8()));

    // The browser: the first xdg-open on the program's path, which notes what it was asked to open.
    const QString bin = home.path() + QStringLiteral("/bin");
    const QString opened = home.path() + QStringLiteral("/opened");
    ASSERT_TRUE(QDir().mkpath(bin));
    ASSERT_TRUE(writeFile(bin + QStringLiteral("/xdg-open"),
                          QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" >>'%1'\n").arg(opened).toUtf8()));
    ASSERT_TRUE(QFile::setPermissions(bin + QStringLiteral("/xdg-open"),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));

    // The program on a display of its own, until it offers the update (the first check comes 10 s
    // after the start, and the offer once its notes are measured). A program that ended without
    // an offer (its display did not answer, as happened beside other tests' displays starting at
    // the same time) is started again on a new display, twice at most.
    std::unique_ptr<app_test::XvfbDisplay> display;
    std::unique_ptr<base_test::ChildProcess> app;
    for (int attempt = 1;; ++attempt) {
        app.reset();
        display = std::make_unique<app_test::XvfbDisplay>();
        ASSERT_FALSE(display->name().isEmpty()) << "Xvfb did not start (scripts/install-deps.sh test installs it)";
        QProcessEnvironment environment = home.environment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), display->name());
        environment.insert(QStringLiteral("UPDATE_PROBE_KEEP_OFFER"), QStringLiteral("1"));
        environment.insert(QStringLiteral("UPDATE_PROBE_FIND"), checksum.left(16));
        environment.insert(QStringLiteral("PATH"), bin + u':' + environment.value(QStringLiteral("PATH")));
        app = std::make_unique<base_test::ChildProcess>(
            app_test::buildProgram(), QStringList{QStringLiteral("--appcast"), base + QStringLiteral("/appcast.xml")},
            environment);
        ASSERT_TRUE(app->process().waitForStarted());
        const qint64 pid = app->process().processId();
        QDeadlineTimer deadline(180000);
        bool runs = true;
        while (!deadline.hasExpired() && (runs = runsAfter(*app, 100)) && home.reportedBy(pid, QStringLiteral("notes")).isEmpty()) {
        }
        if (!home.reportedBy(pid, QStringLiteral("notes")).isEmpty()) break;
        ASSERT_FALSE(runs) << "no offer was shown in 180 s; the probe saw:\n"
                           << home.report().join(u'\n').toStdString() << "\nthe log:\n"
                           << home.logs().right(3000).toStdString();
        ASSERT_LT(attempt, 3) << "the program ended without an offer; the log:\n" << home.logs().right(3000).toStdString();
    }
    const qint64 pid = app->process().processId();
    const auto lastNotes = [&] { return home.reportedBy(pid, QStringLiteral("notes")).last(); };
    // Measured and laid out: the notes hold the checksum and a link (a link shows only where the
    // notes are rich), both where the pointer reaches them, not scrolled out of the notes' view. On
    // a busy machine the offer first shows the notes' excerpt while they are measured, and turns
    // rich in place once measured, minutes later at worst; the probe writes a line each time the
    // notes move.
    const auto inView = [](const Notes& notes, int y) { return y > notes.y && y < notes.y + notes.height; };
    const auto ready = [&](const std::optional<Notes>& notes) {
        return notes && notes->findX >= 0 && notes->linkX >= 0 && inView(*notes, notes->findY) && inView(*notes, notes->linkY);
    };
    QString shown = lastNotes();
    QDeadlineTimer measuring(300000);
    while (!ready(parseNotes(shown)) && !measuring.hasExpired() && runsAfter(*app, 100)) shown = lastNotes();
    const std::optional<Notes> where = parseNotes(shown);
    ASSERT_TRUE(where) << shown.toStdString();
    ASSERT_GE(where->findX, 0) << "the offer's notes do not hold the checksum's beginning: " << shown.toStdString();
    ASSERT_GE(where->linkX, 0) << "the offer's notes hold no link after 300 s: " << shown.toStdString() << "\nthe log:\n"
                               << home.logs().right(3000).toStdString();
    for (const int y : {where->findY, where->linkY})
        ASSERT_TRUE(inView(*where, y)) << "out of the notes' view: " << shown.toStdString();
    const QString folder = qEnvironmentVariable("SCREENSHOTS");
    const auto screenshot = [&](const char* name) {
        if (!folder.isEmpty())
            onDisplay(*display, QStringLiteral("import"),
                      {QStringLiteral("-window"), QStringLiteral("root"), folder + u'/' + QString::fromLatin1(name)});
    };
    const auto pointer = [&](int x, int y) {
        return QStringList{QStringLiteral("mousemove"), QStringLiteral("--window"), where->window, QString::number(x),
                           QString::number(y), QStringLiteral("sleep"), QStringLiteral("0.2")};
    };
    // There is no window manager: the offer is given the keyboard's focus first.
    onDisplay(*display, QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), where->window});

    // The whole notes: a click into them (on their heading, away from the link), Ctrl+A, Ctrl+C.
    onDisplay(*display, QStringLiteral("xdotool"),
              pointer(where->x + 8, where->y + 8) + QStringList{QStringLiteral("click"), QStringLiteral("1"), QStringLiteral("key"),
                                                               QStringLiteral("--clearmodifiers"), QStringLiteral("ctrl+a"),
                                                               QStringLiteral("ctrl+c")});
    QString all;
    QDeadlineTimer copying(60000);
    while (!copying.hasExpired() && runsAfter(*app, 100) &&
           (all = selection(*display, "clipboard", "UTF8_STRING")).isEmpty()) {
    }
    ASSERT_FALSE(all.isEmpty()) << "nothing was copied from the notes";
    screenshot("offer-copy-all.png");
    const QString html = selection(*display, "clipboard", "text/html");
    {
        SCOPED_TRACE("the whole notes copied");
        const std::string plainMissing = missingFrom(all);
        EXPECT_TRUE(plainMissing.empty()) << "not in the copy as they came:" << plainMissing << "\nthe copy:\n" << visible(all);
        const std::string htmlMissing = missingFrom(html);
        EXPECT_TRUE(htmlMissing.empty()) << "not in the copy's HTML as they came:" << htmlMissing << "\nthe HTML:\n" << visible(html);
        EXPECT_EQ(invisibleIn(all).toStdString(), "") << "the copy holds characters that draw nothing";
    }

    // Just the checksum: a double click on it selects the word, Ctrl+C copies it.
    onDisplay(*display, QStringLiteral("xdotool"),
              pointer(where->findX, where->findY) + QStringList{QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                                                                QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1"),
                                                                QStringLiteral("sleep"), QStringLiteral("0.2"), QStringLiteral("key"),
                                                                QStringLiteral("--clearmodifiers"), QStringLiteral("ctrl+c")});
    QString word = all;
    copying.setRemainingTime(60000);
    while (!copying.hasExpired() && runsAfter(*app, 100) && (word = selection(*display, "clipboard", "UTF8_STRING")) == all) {
    }
    screenshot("offer-copy-checksum.png");
    {
        SCOPED_TRACE("the checksum selected by a double click");
        EXPECT_EQ(visible(word), visible(checksum)) << "copied";
        const QString primary = selection(*display, "primary", "UTF8_STRING");
        EXPECT_EQ(visible(primary), visible(checksum)) << "the selection a middle click pastes";
    }

    // The link opens its address.
    onDisplay(*display, QStringLiteral("xdotool"),
              pointer(where->linkX, where->linkY) + QStringList{QStringLiteral("click"), QStringLiteral("1")});
    QDeadlineTimer opening(60000);
    while (!opening.hasExpired() && runsAfter(*app, 100) && readFile(opened).isEmpty()) {
    }
    EXPECT_EQ(readFile(opened).toStdString(), (linkAddress + u'\n').toStdString()) << "the link did not open its address";

    app->kill();
    home.endReportedProcesses();
}

}  // namespace
