/*
 * Looks up the primary screen anew on each call, so a switch to another one shows at the next
 * read; without a screen the results are an empty rectangle and 0.
 */
#include "gui/Screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace Gui {

namespace {

class PrimaryScreen final : public Screen::Impl {
public:
    QRect geometry() const override {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->geometry() : QRect();
    }
    std::uint8_t dpi() const override {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? std::uint8_t(unsigned(screen->logicalDotsPerInch()) % 256u) : 0;
    }
};

}  // namespace

Screen::Screen() : impl_(std::make_unique<PrimaryScreen>()) {}

// A null argument falls back to the default, so impl_ is never null, which geometry() and dpi()
// rely on.
Screen::Screen(std::unique_ptr<Impl> impl) : impl_(impl ? std::move(impl) : std::make_unique<PrimaryScreen>()) {}

Screen::~Screen() = default;

}  // namespace Gui
