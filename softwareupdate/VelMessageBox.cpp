#include "softwareupdate/VelMessageBox.h"

#include "base/Graphics.h"
#include "gui/Window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QGridLayout>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>

namespace SoftwareUpdate {

QPixmap VelMessageBox::icon() {
    for (const char* path : {":/image/messagebox-icon.png", ":/image/osx-messagebox-icon.png"}) {
        const QString name = QString::fromLatin1(path);
        if (QFile::exists(name)) return Base::Graphics::deviceDependentPixmap(name);
    }
    return QPixmap();
}

int VelMessageBox::showMessage(const QString& text, const QString& informativeText, const QString& actionTitle) {
    QMessageBox box(QMessageBox::Information, QCoreApplication::translate("QCoreApplication", "Software Update"), text,
                    QMessageBox::NoButton, QApplication::activeWindow(),
                    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box.setWindowModality(Qt::ApplicationModal);
    box.setTextFormat(Qt::AutoText);
    box.setInformativeText(informativeText);
    const QPixmap picture = icon();
    if (!picture.isNull()) box.setIconPixmap(picture);

    QList<QAbstractButton*> buttons;
    if (!actionTitle.isEmpty()) {
        buttons << box.addButton(actionTitle, QMessageBox::AcceptRole);
        buttons << box.addButton(QCoreApplication::translate("QCoreApplication", "Close"), QMessageBox::RejectRole);
    } else {
        buttons << box.addButton(QCoreApplication::translate("QCoreApplication", "OK"), QMessageBox::AcceptRole);
    }
    box.setDefaultButton(qobject_cast<QPushButton*>(buttons.first()));
    box.setEscapeButton(buttons.last());

    // At least 320 pixels wide.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(new QSpacerItem(320, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    Gui::Window::centerInActiveWindow(&box, true);
    box.exec();
    return static_cast<int>(buttons.indexOf(box.clickedButton()));
}

}  // namespace SoftwareUpdate
