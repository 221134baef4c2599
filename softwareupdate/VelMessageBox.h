// The update windows' message box: an information box over the active window with one action
// button and "Close", or "OK" alone.
#pragma once

#include <QString>

class QMessageBox;
class QPixmap;

namespace SoftwareUpdate {

class VelMessageBox {
public:
    // Runs the box modally; the index of the pressed button in the order added (0 for the action
    // or "OK", 1 for "Close"), -1 when none was pressed.
    static int showMessage(const QString& text, const QString& informativeText, const QString& actionTitle = QString());
    // Gives `box` what showMessage shows, without running it.
    static void prepare(QMessageBox& box, const QString& text, const QString& informativeText,
                        const QString& actionTitle = QString());
    // The message-box icon of the application's resources; null when it has none.
    static QPixmap icon();
};

}  // namespace SoftwareUpdate
