// Placing widget windows: over the active window, or on the desktop when off every screen.
#pragma once

class QWidget;

namespace Gui {

class Window {
public:
    // Centres the widget over the active, focus or modal window, the first main window or the
    // first visible top-level window; false (the widget stays) when there is none.
    static bool centerInActiveWindow(QWidget* widget, bool useSizeHint);
    // Moves the widget to the centre of the primary screen, unless it already lies fully on some
    // screen and force is false.
    static void centerInDesktop(QWidget* widget, bool force);
};

}  // namespace Gui
