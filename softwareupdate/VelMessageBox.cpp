/*
 * Fills an information box and runs it. One method fills a box the caller owns; another creates a
 * box on the stack, has it filled, centers it and blocks until it closes. The result comes from
 * the clicked button's role, so the roles given while filling decide the number returned.
 */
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
    // The first path that exists wins; the second is tried only without it.
    for (const char* path : {":/image/messagebox-icon.png", ":/image/osx-messagebox-icon.png"}) {
        const QString name = QString::fromLatin1(path);
        if (QFile::exists(name)) return Base::Graphics::deviceDependentPixmap(name);
    }
    return QPixmap();
}

void VelMessageBox::prepare(QMessageBox& box, const QString& text, const QString& informativeText,
                            const QString& actionTitle) {
    box.setIcon(QMessageBox::Information);
    box.setWindowTitle(QCoreApplication::translate("QCoreApplication", "Software Update"));
    box.setText(text);
    box.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box.setTextFormat(Qt::AutoText);
    box.setInformativeText(informativeText);
    const QPixmap picture = icon();
    // Replaces the standard Information icon set above, which stays when there is no picture.
    if (!picture.isNull()) box.setIconPixmap(picture);

    QList<QAbstractButton*> buttons;
    if (!actionTitle.isEmpty()) {
        buttons << box.addButton(actionTitle, QMessageBox::AcceptRole);
        buttons << box.addButton(QCoreApplication::translate("QCoreApplication", "Close"), QMessageBox::RejectRole);
    } else {
        buttons << box.addButton(QCoreApplication::translate("QCoreApplication", "OK"), QMessageBox::AcceptRole);
    }
    // With "OK" alone, first and last are the same button, so Escape counts as "OK" and
    // showMessage returns 0; with an action, Enter defaults to it and Escape presses "Close",
    // giving 1.
    box.setDefaultButton(qobject_cast<QPushButton*>(buttons.first()));
    box.setEscapeButton(buttons.last());

    // At least 320 pixels wide.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        // Row rowCount() is one past the last, so the spacer overlaps nothing and widens all
        // columns together.
        grid->addItem(new QSpacerItem(320, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
}

int VelMessageBox::showMessage(const QString& text, const QString& informativeText, const QString& actionTitle) {
    QMessageBox box(QApplication::activeWindow());
    prepare(box, text, informativeText, actionTitle);
    box.setWindowModality(Qt::ApplicationModal);
    const QList<QAbstractButton*> buttons = box.buttons();
    Gui::Window::centerInActiveWindow(&box, true);
    box.exec();
    // In the order added: the action (or "OK"), then "Close".
    const QAbstractButton* clicked = box.clickedButton();
    if (clicked == nullptr) return -1;
    if (box.buttonRole(const_cast<QAbstractButton*>(clicked)) == QMessageBox::AcceptRole) return 0;
    return 1;
}

}  // namespace SoftwareUpdate
