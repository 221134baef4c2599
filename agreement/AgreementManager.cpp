/*
 * Works out whether the user still has to agree before the application goes on. validate() reads
 * the stored flag, then searches the folders for a text, and runs the modal dialog when neither
 * settles the question. An acceptance is stored before acceptedChanged goes out, so a slot that
 * calls isAccepted() sees the new state. A rejection is not stored, so the next call asks again.
 */
#include "agreement/AgreementManager.h"

#include "agreement/AgreementView.h"
#include "base/FileSystem.h"
#include "base/Log.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSettings>
#include <QWindow>

namespace Agreement {

Manager::Manager(const QString& id, const QString& name, unsigned int version)
    : id_(id), name_(name), version_(QString::number(version)),
      folders_{Base::FileSystem::customLocation(Base::FileSystem::ResourcesLocation)} {}

// The id is not part of the key: managers with the same name and version share one flag.
QString Manager::agreemeentKey() const { return QStringLiteral("Agreement/%1_v%2").arg(name_, version_); }

bool Manager::isAccepted() const { return QSettings().value(agreemeentKey(), false).toBool(); }

// Folder order beats file name: a plain "eula" in the first folder wins over "eula.txt" in the
// second.
QString Manager::findFile() const {
    for (const QString& folder : folders_) {
        QDir dir(folder);
        if (!dir.exists())
            continue;
        const QString text = dir.filePath(name_ + QStringLiteral(".txt"));
        if (QFileInfo(text).isFile())
            return text;
        const QString plain = dir.filePath(name_);
        if (QFileInfo(plain).isFile())
            return plain;
    }
    return {};
}

bool Manager::validate() {
    if (isAccepted())
        return true;
    const QString path = findFile();
    if (path.isEmpty()) {
        Base::Log::info(QStringLiteral("Agreement not found"));
        return true;
    }
    AgreementView view(path, QApplication::activeWindow());
    view.setWindowModality(Qt::ApplicationModal);
    // Without an active widget window the dialog has no parent to be placed over, so it is centred
    // on the focused or modal QWindow, if there is one.
    if (!QApplication::activeWindow()) {
        QWindow* window = QGuiApplication::focusWindow();
        if (!window)
            window = QGuiApplication::modalWindow();
        if (window) {
            QRect geometry = view.geometry();
            geometry.moveCenter(window->geometry().center());
            view.setGeometry(geometry);
        }
    }
    if (view.exec() == QDialog::Accepted) {
        QSettings().setValue(agreemeentKey(), true);
        Base::Log::info(QStringLiteral("Agreement accepted"));
        emit acceptedChanged();
        return true;
    }
    Base::Log::info(QStringLiteral("Agreement rejected"));
    return false;
}

}  // namespace Agreement
