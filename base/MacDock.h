// Desktop appearance services of the window frame. The Dock icon has no counterpart on this
// desktop (showIcon and hideIcon do nothing); dark mode is the XDG desktop portal's
// "org.freedesktop.appearance" "color-scheme" setting (1: prefer dark), followed through the
// portal's SettingChanged signal, or, without a portal, the application palette's lightness.
// Scroll bars keep one style.
#pragma once

#include "base/SafeSingleton.h"

#include <QDBusVariant>

namespace Gui::OSX {

class MacDock : public Base::SafeSingleton<MacDock> {
    Q_OBJECT
public:
    static void showIcon() {}
    static void hideIcon() {}
    static bool isDockBlack();

public slots:
    void emitDockColorChanged() { emit dockColorChanged(); }

signals:
    void dockColorChanged();

protected:
    MacDock();

private slots:
    void onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);
};

class MacScrollStyle : public QObject {
    Q_OBJECT
    Q_PROPERTY(Gui::OSX::MacScrollStyle::Style style READ style NOTIFY styleChanged)
public:
    enum Style { Invisible = 0, Basic = 1 };
    Q_ENUM(Style)

    explicit MacScrollStyle(QObject* parent = nullptr) : QObject(parent) {}
    // Permanent scroll bars, the style of this desktop's widgets.
    Style style() const { return Basic; }

signals:
    void styleChanged();
};

}  // namespace Gui::OSX
