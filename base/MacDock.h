// Desktop appearance services of the window frame. The Dock icon has no counterpart on this
// desktop (showIcon and hideIcon do nothing); dark mode is the XDG desktop portal's
// "org.freedesktop.appearance" "color-scheme" setting (1: prefer dark, 2: prefer light), read once
// without waiting for the answer and then followed through the portal's SettingChanged signal;
// without a portal, or with no preference announced, the application palette's lightness decides.
// The theme reads it as the QML singleton "MacDock" of "velmora.base". Scroll bars keep one style.
#pragma once

#include "base/SafeSingleton.h"

#include <QDBusVariant>

class QDBusPendingCallWatcher;

namespace Gui::OSX {

class MacDock : public Base::SafeSingleton<MacDock> {
    Q_OBJECT
    // Whether the desktop announced a preference of dark or light, and whether it is dark.
    Q_PROPERTY(bool hasPreference READ hasPreference NOTIFY dockColorChanged)
    Q_PROPERTY(bool prefersDark READ prefersDark NOTIFY dockColorChanged)
public:
    static void showIcon() {}
    static void hideIcon() {}
    // The announced preference when there is one, else the palette's lightness. Never waits for the
    // desktop: the first call starts the reading.
    static bool isDockBlack();

    bool hasPreference() const { return scheme_ == 1 || scheme_ == 2; }
    bool prefersDark() const { return scheme_ == 1; }

public slots:
    void emitDockColorChanged() { emit dockColorChanged(); }

signals:
    void dockColorChanged();

protected:
    MacDock();

private slots:
    void onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    void setScheme(int scheme);

    // The portal's "color-scheme": -1 until known, 0 no preference, 1 dark, 2 light.
    int scheme_ = -1;
    // Set once the signal announced a value: a late answer of the first reading is then stale.
    bool announced_ = false;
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
