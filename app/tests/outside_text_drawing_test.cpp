// The measuring process of outside text (the application's own program) draws as the application's
// windows draw: with OpenGL, on an X display of the test's own (Xvfb), where the windows draw with
// OpenGL; with the software renderer where they do, or where it can make no OpenGL context (no
// display). And each of its trials draws its text's glyphs anew, whatever the trials before it drew,
// as the window draws a text it has not shown before.
#include "app/OutsideTextTrials.h"
#include "base/OutsideText.h"
#include "installed_application.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace Base::OutsideText;

QString ideographs(int first, int count) {
    QString text;
    for (int i = 0; i < count; ++i) text += QChar(char16_t(0x4E00 + first + i));
    return text;
}

// Runs `trials` in a measuring process started with DISPLAY set to `display` (none when empty), for
// windows drawn by `renderer`; gives the run and how the process said it draws.
struct Measured {
    TrialRun run;
    std::optional<ProcessTrials::Drawing> drawing;
};
Measured measure(Renderer renderer, const QString& display, const QList<Trial>& trials) {
    const QByteArray before = qgetenv("DISPLAY");
    if (display.isEmpty())
        qunsetenv("DISPLAY");
    else
        qputenv("DISPLAY", display.toLocal8Bit());
    setWindowsRenderer(renderer);
    ProcessTrials process(QStringLiteral(APPLICATION_PROGRAM),
                          QStringList{QString::fromLatin1(ZeltoImageCompressor::OutsideTextTrials::argument)});
    std::optional<TrialRun> result;
    process.run(trials, 60 * 1000 * 1000, [&result](TrialRun run) { result = std::move(run); });
    while (!result) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    setWindowsRenderer(Renderer::Software);
    if (before.isNull())
        qunsetenv("DISPLAY");
    else
        qputenv("DISPLAY", before);
    return {*result, process.drawing()};
}

class OutsideTextDrawing : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(display.name().isEmpty()) << "Xvfb did not start (scripts/install-deps.sh test installs it)"; }
    app_test::XvfbDisplay display;
};

// A message laid out and drawn: the process checks, once it has drawn, that Qt draws its window with
// the renderer it said, and fails the run otherwise.
TEST_F(OutsideTextDrawing, TheMeasuringProcessDrawsAsTheWindowsDraw) {
    const struct {
        const char* what;
        Renderer windows;
        bool onDisplay;
        Renderer drawn;
    } cases[] = {
        {"windows drawn with OpenGL, a display at hand", Renderer::OpenGl, true, Renderer::OpenGl},
        {"windows drawn with OpenGL, no display", Renderer::OpenGl, false, Renderer::Software},
        {"windows drawn by the software renderer", Renderer::Software, true, Renderer::Software},
    };
    const QStringList hello{QStringLiteral("Hello"), QStringLiteral("Hello"), QStringLiteral("Open")};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Measured measured = measure(c.windows, c.onDisplay ? display.name() : QString(),
                                          {Trial{View::Message, hello, 30 * 1000 * 1000, false}});
        EXPECT_FALSE(measured.run.failed) << measured.run.what.toStdString();
        EXPECT_EQ(measured.run.costsUs.size(), 1);
        ASSERT_TRUE(measured.drawing);
        EXPECT_EQ(measured.drawing->renderer, c.drawn);
        // OpenGL on Xvfb is Mesa's, whatever its rasteriser.
        EXPECT_EQ(measured.drawing->name.isEmpty(), c.drawn == Renderer::Software) << measured.drawing->name.toStdString();
    }
}

// The same 3,000 distinct ideographs twice in one run: the second trial draws them anew. Had it
// found the first trial's glyphs, it would take a tenth of what the first took or less.
TEST_F(OutsideTextDrawing, EachTrialDrawsItsGlyphsAnew) {
    const QStringList text{QStringLiteral("Notes"), ideographs(0, 3000), QStringLiteral("Open")};
    for (const Renderer renderer : {Renderer::OpenGl, Renderer::Software}) {
        SCOPED_TRACE(renderer == Renderer::OpenGl ? "OpenGL" : "software");
        const Trial trial{View::Message, text, 30 * 1000 * 1000, false};
        const Measured measured = measure(renderer, display.name(), {trial, trial});
        ASSERT_FALSE(measured.run.failed) << measured.run.what.toStdString();
        ASSERT_EQ(measured.run.costsUs.size(), 2);
        ASSERT_TRUE(measured.drawing);
        EXPECT_EQ(measured.drawing->renderer, renderer);
        std::printf("%-8s the worker's start %lld ms, first %lld ms, again %lld ms\n", renderer == Renderer::OpenGl ? "OpenGL" : "software",
                    static_cast<long long>(measured.run.warmUs / 1000), static_cast<long long>(measured.run.costsUs[0] / 1000),
                    static_cast<long long>(measured.run.costsUs[1] / 1000));
        // Under OpenGL the first trial in a worker also makes the context's first textures: some
        // three times what the second takes, against a tenth had the glyphs been found.
        EXPECT_GE(measured.run.costsUs[1] * 5, measured.run.costsUs[0]);
    }
}

}  // namespace
