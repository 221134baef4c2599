// The real program on a screen of its own (Xvfb), with the pointer away from its window, on a
// private session bus whose notification service (python3-dbusmock's notification daemon) reads
// markup in a body: an in-app message whose text holds escaped tags, ampersands, angle brackets, a
// link and a picture is shown as a toast and as a desktop notification whose body, read as the
// service reads it, is the toast's text: no tag of it takes effect. The first fetch of messages
// comes 30 s after the start. With SCREENSHOTS naming a folder, the screen with the toast is saved
// there.
#include "installed_application.h"

#include "child_process.h"
#include "dbus_peers.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <memory>

namespace {

bool writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// The text a service that reads markup shows for a body, and the elements in it (which take effect
// rather than show).
struct ReadAsMarkup {
    QString text;
    QStringList elements;
    QString error;
};
ReadAsMarkup readAsMarkup(const QString& body) {
    ReadAsMarkup read;
    QXmlStreamReader reader(QStringLiteral("<markup>") + body + QStringLiteral("</markup>"));
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement && reader.name() != QLatin1StringView("markup"))
            read.elements << reader.name().toString();
        else if (token == QXmlStreamReader::Characters)
            read.text += reader.text();
    }
    if (reader.hasError()) read.error = reader.errorString();
    return read;
}

TEST(SystemNotificationEndToEnd, AMessageShowsOnTheDesktopAsTheToastsText) {
    base_test::SessionBus bus;
    ASSERT_EQ(bus.start(), QString());
    auto daemon = base_test::DBusMock::fromTemplate(
        QStringLiteral("notification_daemon"), QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"), QStringLiteral("org.freedesktop.Notifications"));
    ASSERT_EQ(daemon->start(), QString());

    app_test::ApplicationHome home;
    ASSERT_TRUE(home.isValid());
    const QString messages = home.path() + QStringLiteral("/messages.xml");
    const QString appcast = home.path() + QStringLiteral("/appcast.xml");
    // What the toast shows: the escaped tags as text, the link as its words, no picture.
    const QString text = QStringLiteral(
        "<p>Type &lt;b&gt;bold&lt;/b&gt; or &lt;a href=\"file:///etc/passwd\"&gt;this&lt;/a&gt;</p>"
        "<p>Fish &amp; chips, 1 &lt; 2 &gt; 0, <a href=\"https://example.test/x\">a link</a> "
        "<img src=\"file:///etc/hostname\" alt=\"picture\"/>end</p>");
    const QString shown = QStringLiteral(
        "Type <b>bold</b> or <a href=\"file:///etc/passwd\">this</a>\nFish & chips, 1 < 2 > 0, a link end");
    ASSERT_TRUE(writeFile(messages, app_test::messageFeed(QStringLiteral("Tags &amp; more"), text, QStringLiteral("Open"))));
    ASSERT_TRUE(writeFile(appcast, "<rss><channel><item><sparkle:version>1.0</sparkle:version></item></channel></rss>"));
    home.setSetting(QStringLiteral("Agreement/eula_v1"), true);

    // Whatever ends the test, the program's processes (its measuring process too) go with it.
    struct EndProcesses {
        const app_test::ApplicationHome& home;
        ~EndProcesses() { home.endReportedProcesses(); }
    } endProcesses{home};
    app_test::XvfbDisplay display;
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb did not start (scripts/install-deps.sh test installs it)";
    QProcessEnvironment environment = home.environment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), display.name());
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    base_test::ChildProcess app(app_test::buildProgram(),
                                {QStringLiteral("--messages"), messages, QStringLiteral("--appcast"), appcast}, environment);
    ASSERT_TRUE(app.process().waitForStarted());
    const qint64 pid = app.process().processId();
    QDeadlineTimer started(120000);
    while (!started.hasExpired() && home.reportedBy(pid, QStringLiteral("window")).isEmpty() &&
           app.process().state() == QProcess::Running)
        QTest::qWait(50);
    ASSERT_FALSE(home.reportedBy(pid, QStringLiteral("window")).isEmpty())
        << "no main window; the log:\n" << home.logs().right(2000).toStdString();
    // The window has no focus (a user elsewhere): the message goes to the desktop too.
    app_test::onDisplay(display, QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("1279"), QStringLiteral("859")});

    QDeadlineTimer delivered(180000);
    while (!delivered.hasExpired() && daemon->calls(QStringLiteral("Notify")).isEmpty() &&
           app.process().state() == QProcess::Running)
        QTest::qWait(200);
    const QList<QVariantList> calls = daemon->calls(QStringLiteral("Notify"));
    ASSERT_EQ(calls.size(), 1) << "the log:\n" << home.logs().right(2000).toStdString();
    EXPECT_EQ(calls.first().at(3).toString().toStdString(), "Tags & more");
    const QString body = calls.first().at(4).toString();
    const ReadAsMarkup read = readAsMarkup(body);
    EXPECT_EQ(read.text.toStdString(), shown.toStdString()) << "sent: " << body.toStdString();
    EXPECT_TRUE(read.elements.isEmpty()) << read.elements.join(u' ').toStdString();
    EXPECT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    EXPECT_FALSE(daemon->calls(QStringLiteral("GetCapabilities")).isEmpty());

    // The toast shows the same message in the window.
    QDeadlineTimer toast(30000);
    while (!toast.hasExpired() && home.reportedBy(pid, QStringLiteral("toast")).isEmpty()) QTest::qWait(100);
    EXPECT_FALSE(home.reportedBy(pid, QStringLiteral("toast")).isEmpty()) << "no toast was shown";
    const QString folder = qEnvironmentVariable("SCREENSHOTS");
    if (!folder.isEmpty())
        app_test::onDisplay(display, QStringLiteral("import"),
                            {QStringLiteral("-window"), QStringLiteral("root"), folder + QStringLiteral("/system-notification.png")});
    app.kill();
}

}  // namespace
