// One entry of a selector list: a label, optional description and user data, and whether it is
// blocked or a separator. A QVariant holding one converts to its label.
#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

namespace Gui {

struct ComboBoxItemData {
    Q_GADGET
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QString description MEMBER description CONSTANT)
    Q_PROPERTY(bool isBlocked MEMBER isBlocked CONSTANT)
    Q_PROPERTY(bool isSeparator MEMBER isSeparator CONSTANT)
    Q_PROPERTY(QVariant userData MEMBER userData CONSTANT)
public:
    QString label;
    QVariant userData;
    QString description;
    bool isBlocked = false;
    bool isSeparator = false;

    QString toString() const { return label; }
    bool operator==(const ComboBoxItemData&) const = default;
};

}  // namespace Gui

Q_DECLARE_METATYPE(Gui::ComboBoxItemData)
