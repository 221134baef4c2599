// Library types that "velmora.gui" names for QML without letting QML create them.
#pragma once

#include <QAction>
#include <QtQml/qqml.h>

namespace Gui::Qml {

struct ForeignAction {
    Q_GADGET
    QML_FOREIGN(QAction)
    QML_NAMED_ELEMENT(QAction)
    QML_UNCREATABLE("Cant'create QAction!")
};

}  // namespace Gui::Qml
