// Process-wide state the dialog manager shares with the window callbacks: the main window's last
// geometry and state, and whether closing it quits. Main thread only.
#pragma once

#include <QRect>

namespace Mvvm::Qml::detail {

struct DialogState {
    QRect mainWindowRect;  // null until a main window moves or resizes
    bool mainWindowMaximized = false;
    bool mainWindowFullScreen = false;
    bool quitOnMainWindowClosed = true;
};

DialogState& dialogState();

}  // namespace Mvvm::Qml::detail
