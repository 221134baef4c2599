// The real program on a screen of its own (Xvfb), once with each renderer (its own choice, the
// software renderer where OpenGL is drawn by the processor, and OpenGL named by QSG_RHI_BACKEND,
// which its log must say drew the window), the two side by side, with 200 kept notifications a
// minute apart, stored in no order of their times (a message of a list the program showed whole and
// stored with the forms it measured for it, then copied): a click on the control-panel button opens the panel, whose list has made
// only the cards in its view, newest first; turned down with the wheel over the list, the list
// shows the notifications one minute older after another down to the oldest, having made at every
// moment only the cards in its view. What the list holds is read through the probe loaded into
// the program (update_dialog_probe.cpp); the clicks and the wheel go to the display. With
// SCREENSHOTS naming a folder, the screen with the panel opened and scrolled to its end is saved
// there.
#include "installed_application.h"
#include "window_on_display.h"

#include "child_process.h"
#include "hostile_markup.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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
};

const Renderer renderers[] = {{"default", nullptr, nullptr}, {"opengl", "opengl", "Using QRhi with backend OpenGL"}};

constexpr int keptRows = 200;
constexpr qint64 rowsApart = 60;  // seconds
// The gap between two cards of the list.
constexpr int cardSpacing = 8;
// Longer than any excerpt of a text: an excerpt holds at most 512 UTF-16 code units of the text,
// and its markup at most as many again.
constexpr qint64 moreThanAnExcerpt = 2 * 512;

struct Session {
    const Renderer* renderer;
    std::unique_ptr<app_test::XvfbDisplay> display;
    std::unique_ptr<app_test::ApplicationHome> home;
    std::unique_ptr<base_test::ChildProcess> app;
};

struct Card {
    qint64 timestamp;
    int y, height;
};

// A "panel" line of the probe: the list's rectangle in the window, its number of rows, whether it
// is scrolled to its end, and the cards it has made, top first.
struct Panel {
    int x, y, width, height, count;
    bool atEnd;
    std::vector<Card> cards;
};

std::optional<Panel> parsePanel(const QString& line) {
    const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
    // "<x> <y> <width> <height> count <rows> end <0|1> cards <timestamp>:<y>:<height>..."
    if (fields.size() < 9 || fields[4] != QLatin1String("count") || fields[6] != QLatin1String("end") ||
        fields[8] != QLatin1String("cards"))
        return std::nullopt;
    Panel panel{fields[0].toInt(), fields[1].toInt(), fields[2].toInt(), fields[3].toInt(), fields[5].toInt(),
                fields[7] == u'1', {}};
    for (qsizetype i = 9; i < fields.size(); ++i) {
        const QStringList card = fields[i].split(u':');
        if (card.size() != 3) return std::nullopt;
        panel.cards.push_back({card[0].toLongLong(), card[1].toInt(), card[2].toInt()});
    }
    return panel;
}

bool writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

bool runsAfter(Session& run, int ms) { return app_test::runsAfter(*run.app, ms); }

QStringList reported(const Session& run, const QString& kind) {
    return run.home->reportedBy(run.app->process().processId(), kind);
}

// Starts the session's program on a display of its own, with the session's renderer, and waits for
// its main window.
void start(Session& run, const QStringList& arguments) {
    app_test::startWithWindow(*run.home, run.renderer->graphicsApi, arguments, run.display, run.app);
}

void screenshot(const Session& run, const QString& moment) {
    const QString folder = qEnvironmentVariable("SCREENSHOTS");
    if (folder.isEmpty()) return;
    app_test::onDisplay(*run.display, QStringLiteral("import"),
                        {QStringLiteral("-window"), QStringLiteral("root"),
                         folder + QStringLiteral("/panel-%1-%2.png").arg(QString::fromLatin1(run.renderer->name), moment)});
}

// The "panel" lines the probe wrote from the `from`th on, each checked: the cards made lie in the
// list's view (the list makes a card that starts right at its bottom edge, and lets one go once the
// gap after it has left the view too) and are notifications a minute apart, newest first, none
// newer than the first card of the line before. `newest` is the first card's time of the last line.
void checkPanels(const Session& run, qsizetype& from, qint64& newest, std::optional<Panel>& last) {
    const QStringList lines = reported(run, QStringLiteral("panel"));
    for (; from < lines.size(); ++from) {
        const std::optional<Panel> panel = parsePanel(lines[from]);
        ASSERT_TRUE(panel) << lines[from].toStdString();
        if (panel->cards.empty()) continue;
        for (std::size_t i = 0; i < panel->cards.size(); ++i) {
            const Card& card = panel->cards[i];
            EXPECT_LE(card.y, panel->height) << "a card made below the list's view: " << lines[from].toStdString();
            EXPECT_GE(card.y + card.height + cardSpacing, 0) << "a card made above the list's view: " << lines[from].toStdString();
            if (i > 0) {
                EXPECT_EQ(card.timestamp, panel->cards[i - 1].timestamp - rowsApart)
                    << "not the next notification in time: " << lines[from].toStdString();
            }
        }
        EXPECT_LE(panel->cards.front().timestamp, newest) << "the list went back: " << lines[from].toStdString();
        newest = panel->cards.front().timestamp;
        last = panel;
    }
}

TEST(PanelEndToEnd, TheFullListMakesTheCardsInItsViewAndScrollsToTheOldestInTimeOrder) {
    // The kept notifications: a message the program showed and stored with the forms it measured
    // for it (the first fetch of messages comes 30 s after the start), then copied. On a busy
    // machine the message shows its excerpt first, and turns whole, its forms stored, once
    // measured: its text, a list, is longer whole than any excerpt.
    app_test::ApplicationHome seed;
    ASSERT_TRUE(seed.isValid());
    seed.setSetting(QStringLiteral("Agreement/eula_v1"), true);
    ASSERT_TRUE(app_test::runUntil(
        seed, app_test::messageFeed(QStringLiteral("Notes"), QString::fromStdString(velmora::test::listMarkup(15)), QStringLiteral("Open")),
        [&seed](qint64 pid) {
            const QStringList shown = seed.reportedBy(pid, QStringLiteral("notification"));
            return !shown.isEmpty() && shown.last().section(u' ', 1, 1).toLongLong() > moreThanAnExcerpt;
        },
        300000))
        << "the message was not shown whole in 300 s; the probe saw:\n" << seed.report().join(u'\n').toStdString()
        << "\nthe log:\n" << seed.logs().right(2000).toStdString();
    qint64 newest = 0;
    {
        app_test::StoredNotifications stored(seed);
        ASSERT_TRUE(stored.isValid());
        ASSERT_EQ(stored.measured(), 1);
        newest = stored.newest();
        ASSERT_TRUE(stored.copy(keptRows - 1, rowsApart));
        ASSERT_EQ(stored.count(), keptRows);
        ASSERT_EQ(stored.measured(), keptRows);
    }
    const qint64 oldest = newest - (keptRows - 1) * rowsApart;

    std::vector<Session> runs;
    for (const Renderer& renderer : renderers) {
        Session run{&renderer, {}, std::make_unique<app_test::ApplicationHome>(), {}};
        ASSERT_TRUE(run.home->isValid());
        const QString stored = app_test::StoredNotifications::file(seed);
        const QString database = run.home->path() + u'/' + QDir(seed.path()).relativeFilePath(stored);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(database).absolutePath()));
        ASSERT_TRUE(QFile::copy(stored, database));
        const QString messages = run.home->path() + QStringLiteral("/messages.xml");
        const QString appcast = run.home->path() + QStringLiteral("/appcast.xml");
        ASSERT_TRUE(writeFile(messages, "<feed></feed>"));
        ASSERT_TRUE(writeFile(appcast, "<rss><channel><item><sparkle:version>1.0</sparkle:version></item></channel></rss>"));
        run.home->setSetting(QStringLiteral("Agreement/eula_v1"), true);
        ASSERT_NO_FATAL_FAILURE(
            start(run, {QStringLiteral("--messages"), messages, QStringLiteral("--appcast"), appcast}));
        runs.push_back(std::move(run));
    }

    for (Session& run : runs) {
        SCOPED_TRACE(run.renderer->name);
        if (run.renderer->drawnBy) {
            EXPECT_TRUE(run.home->logs().contains(QLatin1String(run.renderer->drawnBy)))
                << "the log does not say \"" << run.renderer->drawnBy << "\":\n" << run.home->logs().right(4000).toStdString();
        }
        const QString window = app_test::onDisplay(*run.display, QStringLiteral("xdotool"),
                                                   {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                    QStringLiteral("--name"), QStringLiteral("^Zelto Image Compressor$")})
                                   .section(u'\n', 0, 0);
        ASSERT_FALSE(window.isEmpty()) << "xdotool found no main window (scripts/install-deps.sh test installs it)";
        // A click on the control-panel button, made again where the probe reports it now while no
        // panel has opened (a click that came while the window was still being laid out).
        QDeadlineTimer opening(120000);
        while (!opening.hasExpired() && runsAfter(run, 100) && reported(run, QStringLiteral("panel")).isEmpty()) {
            const QStringList opener = reported(run, QStringLiteral("opener"));
            if (opener.isEmpty()) continue;
            app_test::onDisplay(*run.display, QStringLiteral("xdotool"),
                                {QStringLiteral("mousemove"), QStringLiteral("--window"), window, opener.last().section(u' ', 0, 0),
                                 opener.last().section(u' ', 1, 1), QStringLiteral("click"), QStringLiteral("1")});
            QDeadlineTimer shown(10000);
            while (!shown.hasExpired() && runsAfter(run, 100) && reported(run, QStringLiteral("panel")).isEmpty()) {
            }
        }
        ASSERT_FALSE(reported(run, QStringLiteral("panel")).isEmpty())
            << "the panel did not show its list; the probe saw:\n" << run.home->report().join(u'\n').toStdString();
        // Every kept notification listed and the newest one's card made: the probe writes a line
        // each time the list changes, and a busy machine stretches the list's filling by minutes.
        const auto listed = [&run, newest] {
            const QStringList lines = reported(run, QStringLiteral("panel"));
            const std::optional<Panel> panel = lines.isEmpty() ? std::nullopt : parsePanel(lines.last());
            return panel && panel->count == keptRows && !panel->cards.empty() && panel->cards.front().timestamp == newest;
        };
        QDeadlineTimer listing(300000);
        while (!listed() && !listing.hasExpired() && runsAfter(run, 100)) {
        }
        qsizetype checked = 0;
        qint64 first = newest;
        std::optional<Panel> last;
        ASSERT_NO_FATAL_FAILURE(checkPanels(run, checked, first, last));
        ASSERT_TRUE(last && !last->cards.empty()) << "the list made no card";
        EXPECT_EQ(last->count, keptRows);
        EXPECT_EQ(last->cards.front().timestamp, newest) << "the newest notification is not first";
        EXPECT_LT(last->cards.size(), std::size_t(keptRows) / 4) << "the list made " << last->cards.size() << " cards";
        screenshot(run, QStringLiteral("opened"));

        // The wheel turned down over the list, a few notches at a time, until the list is at its end.
        for (int turn = 0; turn < 200 && !(last->atEnd && last->cards.back().timestamp == oldest) && runsAfter(run, 0); ++turn) {
            app_test::onDisplay(*run.display, QStringLiteral("xdotool"),
                                {QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                                 QString::number(last->x + last->width / 2), QString::number(last->y + last->height / 2),
                                 QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("8"),
                                 QStringLiteral("--delay"), QStringLiteral("40"), QStringLiteral("5")});
            for (qsizetype before = -1; before != reported(run, QStringLiteral("panel")).size();) {
                before = reported(run, QStringLiteral("panel")).size();
                runsAfter(run, 1000);
            }
            ASSERT_NO_FATAL_FAILURE(checkPanels(run, checked, first, last));
        }
        screenshot(run, QStringLiteral("scrolled"));
        EXPECT_TRUE(last->atEnd) << "the list is not at its end";
        EXPECT_EQ(last->cards.back().timestamp, oldest) << "the oldest notification is not last";
        EXPECT_LT(last->cards.size(), std::size_t(keptRows) / 4) << "the list made " << last->cards.size() << " cards";
    }
    for (Session& run : runs) {
        run.app->kill();
        run.home->endReportedProcesses();
    }
    seed.endReportedProcesses();
}

}  // namespace
