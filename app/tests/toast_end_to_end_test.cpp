// The real program on a screen of its own (Xvfb), once with each renderer (its own choice, the
// software renderer where OpenGL is drawn by the processor, and OpenGL named by QSG_RHI_BACKEND,
// which its log must say drew the window and measured the message's text), the two side by side, given
// a message whose text is a 41.5 K changelog, laid out far taller than the window: once the message
// is delivered (the first fetch of messages comes 30 s after the start) and its text measured and
// shown whole (a busy machine shows its excerpt first), its toast lies inside the window below the
// toolbar, and a click of the pointer on the toast's close button closes it. Where
// the toast lies is read through the probe loaded into the program (update_dialog_probe.cpp); the
// click goes to the display. With SCREENSHOTS naming a folder, the screen with the toast is saved
// there.
#include "installed_application.h"
#include "window_on_display.h"

#include "child_process.h"
#include "hostile_markup.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

struct Renderer {
    const char* name;
    const char* graphicsApi;  // QSG_RHI_BACKEND, or none: the program's choice
    const char* drawnBy;      // what the scene graph's log (QSG_INFO) says it draws with, or nothing to check
    const char* measuredAs;   // what the log says the measuring process of the message's text drew with
};

// Under Xvfb OpenGL is Mesa's rasteriser on the processor: the program's choice is the software renderer.
const Renderer renderers[] = {
    {"default", nullptr, nullptr, "outside text is measured as the software renderer draws it"},
    {"opengl", "opengl", "Using QRhi with backend OpenGL", "outside text is measured as OpenGL draws it ("}};

struct Session {
    const Renderer* renderer;
    std::unique_ptr<app_test::XvfbDisplay> display;
    std::unique_ptr<app_test::ApplicationHome> home;
    std::unique_ptr<base_test::ChildProcess> app;
};

// A "toast" line of the probe: the toast, its close button's centre, the window and the toolbar.
struct Toast {
    int x, y, width, height, closeX, closeY, windowWidth, windowHeight, toolBarBottom;
};

std::optional<Toast> parseToast(const QString& line) {
    const QStringList fields = line.split(u' ');
    // "<x> <y> <width> <height> close <x> <y> window <width> <height> toolbar <bottom>"
    if (fields.size() != 12 || fields[4] != QLatin1String("close") || fields[7] != QLatin1String("window") ||
        fields[10] != QLatin1String("toolbar"))
        return std::nullopt;
    const auto at = [&fields](int i) { return fields[i].toInt(); };
    return Toast{at(0), at(1), at(2), at(3), at(5), at(6), at(8), at(9), at(11)};
}

bool writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

bool runsAfter(Session& run, int ms) { return app_test::runsAfter(*run.app, ms); }

// The probe's last "toast" line of the program, empty while it has written none.
QString lastToast(const Session& run) {
    const QStringList lines = run.home->reportedBy(run.app->process().processId(), QStringLiteral("toast"));
    return lines.isEmpty() ? QString() : lines.last();
}

// Longer than any excerpt of a text: an excerpt holds at most 512 UTF-16 code units of the text,
// and its markup at most as many again.
constexpr qsizetype longestExcerpt = 2 * 512;

// Whether the message's text shows whole: the probe's last "notification" line (the frame drawn
// with it) gives a text longer than any excerpt. On a busy machine the toast first shows the
// excerpt while the text is measured, and turns whole in place once measured.
bool shownWhole(const Session& run) {
    const QStringList lines = run.home->reportedBy(run.app->process().processId(), QStringLiteral("notification"));
    return !lines.isEmpty() && lines.last().section(u' ', 1, 1).toLongLong() > longestExcerpt;
}

// The log says the window was drawn by the session's renderer (where it names one) and the
// message's text was measured as the window draws it.
bool logSaysDrawnAndMeasured(const Session& run) {
    const QString logs = run.home->logs();
    return (!run.renderer->drawnBy || logs.contains(QLatin1String(run.renderer->drawnBy))) &&
           logs.contains(QLatin1String(run.renderer->measuredAs));
}

// Starts the session's program on a display of its own, with the session's renderer, and waits for
// its main window.
void start(Session& run, const QStringList& arguments) {
    app_test::startWithWindow(*run.home, run.renderer->graphicsApi, arguments, run.display, run.app);
}

TEST(ToastEndToEnd, TheToastOfAChangelogLiesInsideTheWindowAndItsCloseButtonClosesIt) {
    const QByteArray changelog = QByteArray::fromStdString(velmora::test::changelogMarkup(41500));
    std::vector<Session> runs;
    for (const Renderer& renderer : renderers) {
        Session run{&renderer, {}, std::make_unique<app_test::ApplicationHome>(), {}};
        ASSERT_TRUE(run.home->isValid());
        const QString messages = run.home->path() + QStringLiteral("/messages.xml");
        const QString appcast = run.home->path() + QStringLiteral("/appcast.xml");
        ASSERT_TRUE(writeFile(messages, app_test::messageFeed(QStringLiteral("What is new in version 4.40"),
                                                              QString::fromUtf8(changelog), QStringLiteral("Open"))));
        ASSERT_TRUE(writeFile(appcast, "<rss><channel><item><sparkle:version>1.0</sparkle:version></item></channel></rss>"));
        run.home->setSetting(QStringLiteral("Agreement/eula_v1"), true);
        ASSERT_NO_FATAL_FAILURE(
            start(run, {QStringLiteral("--messages"), messages, QStringLiteral("--appcast"), appcast}));
        runs.push_back(std::move(run));
    }

    for (Session& run : runs) {
        SCOPED_TRACE(run.renderer->name);
        // Delivered, its text measured as the window draws it and shown whole, and the toast
        // where it lies: on a busy machine the whole text may come minutes after the toast first
        // showed its excerpt.
        QDeadlineTimer deadline(300000);
        QString shown;
        while (!deadline.hasExpired() && runsAfter(run, 100) &&
               !(shownWhole(run) && logSaysDrawnAndMeasured(run) && parseToast(shown = lastToast(run)))) {
        }
        ASSERT_TRUE(parseToast(shown) && shownWhole(run))
            << "no toast of the whole text was shown in 300 s; the probe saw:\n"
            << run.home->report().join(u'\n').toStdString() << "\nthe log:\n" << run.home->logs().right(2000).toStdString();
        const std::optional<Toast> toast = parseToast(shown);
        ASSERT_TRUE(toast) << shown.toStdString();
        // The window was drawn by the renderer named, not by one Qt chose in its place.
        if (run.renderer->drawnBy) {
            EXPECT_TRUE(run.home->logs().contains(QLatin1String(run.renderer->drawnBy)))
                << "the log does not say \"" << run.renderer->drawnBy << "\":\n" << run.home->logs().right(4000).toStdString();
        }
        // Its text was measured as the window draws it.
        EXPECT_TRUE(run.home->logs().contains(QLatin1String(run.renderer->measuredAs)))
            << "the log does not say \"" << run.renderer->measuredAs << "\":\n" << run.home->logs().right(4000).toStdString();

        EXPECT_GE(toast->x, 0) << shown.toStdString();
        EXPECT_LE(toast->x + toast->width, toast->windowWidth) << shown.toStdString();
        EXPECT_GT(toast->y, toast->toolBarBottom) << "the toast covers the toolbar: " << shown.toStdString();
        EXPECT_LE(toast->y + toast->height, toast->windowHeight) << shown.toStdString();
        EXPECT_GT(toast->closeX, toast->x) << shown.toStdString();
        EXPECT_LT(toast->closeX, toast->x + toast->width) << shown.toStdString();
        EXPECT_GT(toast->closeY, toast->y) << shown.toStdString();
        EXPECT_LT(toast->closeY, toast->y + toast->height) << shown.toStdString();

        const QString folder = qEnvironmentVariable("SCREENSHOTS");
        if (!folder.isEmpty())
            app_test::onDisplay(*run.display, QStringLiteral("import"),
                                {QStringLiteral("-window"), QStringLiteral("root"),
                                 folder + QStringLiteral("/toast-%1.png").arg(QString::fromLatin1(run.renderer->name))});

        const QString window = app_test::onDisplay(*run.display, QStringLiteral("xdotool"),
                                                   {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                    QStringLiteral("--name"), QStringLiteral("^Zelto Image Compressor$")})
                                   .section(u'\n', 0, 0);
        ASSERT_FALSE(window.isEmpty()) << "xdotool found no main window (scripts/install-deps.sh test installs it)";
        // A click where the close button is. On a loaded machine the toast may still have been on
        // its way in when it was read: a click that missed is made again where the probe reports
        // the button now, as a user would.
        std::optional<Toast> target = toast;
        for (int click = 0; click < 3 && target; ++click) {
            app_test::onDisplay(*run.display, QStringLiteral("xdotool"),
                                {QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(target->closeX),
                                 QString::number(target->closeY), QStringLiteral("sleep"), QStringLiteral("0.3"),
                                 QStringLiteral("click"), QStringLiteral("1")});
            QDeadlineTimer closing(20000);
            while (!closing.hasExpired() && runsAfter(run, 100) && lastToast(run) != QLatin1String("none")) {
            }
            const std::optional<Toast> now = parseToast(lastToast(run));
            if (!now || (now->closeX == target->closeX && now->closeY == target->closeY)) break;
            target = now;
        }
        EXPECT_EQ(lastToast(run), QStringLiteral("none")) << "the toast did not close";
    }
    for (Session& run : runs) {
        run.app->kill();
        run.home->endReportedProcesses();
    }
}

}  // namespace
