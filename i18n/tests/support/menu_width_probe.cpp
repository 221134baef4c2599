// Loaded into the application by LD_PRELOAD from the test i18n.menu_width. Once the main window has
// drawn its first frame, it opens each menu of the window's menu bar as a user does, with a click on
// its title, and, after the open menu has been drawn, prints what it shows:
//   probe: menu <title>\t<width>\t<left padding + right padding>
//   probe: entry <menu title>\t<entry text>\t<text width>\t<elided>\t<gap>\t<texts shown>
// for each visible entry, where the text width is the advance, in the entry's own fonts, of every
// text the entry shows (its text and its shortcut, listed joined by " + "), <elided> is 1 when one
// of them is elided, and <gap> is the smallest space drawn between two of them side by side (-1
// for a single text).
// It then closes the menu with Escape and goes on to the next one; "probe: done" ends the run.
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

void print(const QString& line) {
    std::fprintf(stdout, "probe: %s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

QQuickItem* findByClass(QQuickItem* item, const char* className) {
    if (item->inherits(className)) return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findByClass(child, className)) return found;
    return nullptr;
}

void visibleTexts(QQuickItem* item, QList<QQuickItem*>& texts) {
    if (!item->isVisible()) return;
    if (item->inherits("QQuickText") && !item->property("text").toString().isEmpty()) texts << item;
    for (QQuickItem* child : item->childItems()) visibleTexts(child, texts);
}

class MenuWidthProbe : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!window_ && event->type() == QEvent::Expose) {
            if (auto* window = qobject_cast<QQuickWindow*>(watched); window && window->isExposed()) {
                window_ = window;
                connect(window, &QQuickWindow::frameSwapped, this, &MenuWidthProbe::start, Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    void start() {
        if (started_) return;
        started_ = true;
        disconnect(window_, &QQuickWindow::frameSwapped, this, &MenuWidthProbe::start);
        bar_ = findByClass(window_->contentItem(), "QQuickMenuBar");
        if (!bar_) return finish(QStringLiteral("no menu bar"));
        openMenu(0);
    }

    QQuickItem* barItem(int index) const {
        QQuickItem* item = nullptr;
        QMetaObject::invokeMethod(bar_, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, index));
        return item;
    }

    // Runs `then` once `ready` holds, checked every 20 ms for at most 10 s.
    void whenReady(std::function<bool()> ready, std::function<void()> then, const QString& what) {
        auto* timer = new QTimer(this);
        auto started = std::make_shared<int>(0);
        connect(timer, &QTimer::timeout, this, [=] {
            if (ready()) {
                timer->deleteLater();
                then();
            } else if (++*started > 500) {
                timer->deleteLater();
                finish(what);
            }
        });
        timer->start(20);
    }

    void click(QQuickItem* item) {
        const QPointF point = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        const QPointF global = window_->mapToGlobal(point.toPoint());
        QMouseEvent press(QEvent::MouseButtonPress, point, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window_, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, point, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window_, &release);
    }

    void openMenu(int index) {
        const int count = bar_->property("count").toInt();
        if (index >= count) return finish(QString());
        QQuickItem* item = barItem(index);
        QObject* menu = item ? item->property("menu").value<QObject*>() : nullptr;
        if (!menu) return finish(QStringLiteral("no menu at %1").arg(index));
        click(item);
        whenReady([menu] { return menu->property("opened").toBool(); },
                  [this, menu, index] {
                      // Measured after the open menu has been drawn.
                      auto connection = std::make_shared<QMetaObject::Connection>();
                      *connection = connect(window_, &QQuickWindow::frameSwapped, this, [=] {
                          disconnect(*connection);
                          QTimer::singleShot(0, this, [=] { measure(menu, index); });
                      }, Qt::QueuedConnection);
                      window_->update();
                  },
                  QStringLiteral("menu %1 did not open").arg(index));
    }

    void measure(QObject* menu, int index) {
        const QString title = menu->property("title").toString();
        const qreal padding = menu->property("leftPadding").toReal() + menu->property("rightPadding").toReal();
        print(QStringLiteral("menu %1\t%2\t%3").arg(title).arg(menu->property("width").toReal()).arg(padding));
        const int count = menu->property("count").toInt();
        for (int i = 0; i < count; ++i) {
            QQuickItem* entry = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, entry), Q_ARG(int, i));
            if (!entry || !entry->isVisible() || entry->property("text").toString().isEmpty()) continue;
            QList<QQuickItem*> texts;
            visibleTexts(entry, texts);
            qreal width = 0;
            qreal gap = -1;
            qreal previousRight = 0;
            bool elided = false;
            QStringList shown;
            for (QQuickItem* text : texts) {
                const QFontMetricsF metrics(text->property("font").value<QFont>());
                shown << text->property("text").toString();
                width += std::ceil(metrics.horizontalAdvance(shown.last()));
                elided = elided || text->property("truncated").toBool();
                // Where the glyphs are drawn: after the left padding, as wide as the laid-out text.
                const qreal left = text->mapToScene(QPointF(text->property("leftPadding").toReal(), 0)).x();
                if (shown.size() > 1) gap = gap < 0 ? left - previousRight : std::min(gap, left - previousRight);
                previousRight = left + text->property("contentWidth").toReal();
            }
            print(QStringLiteral("entry %1\t%2\t%3\t%4\t%5\t%6")
                      .arg(title, entry->property("text").toString())
                      .arg(width)
                      .arg(elided ? 1 : 0)
                      .arg(gap)
                      .arg(shown.join(QStringLiteral(" + "))));
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(window_, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(window_, &release);
        whenReady([menu] { return !menu->property("visible").toBool(); }, [this, index] { openMenu(index + 1); },
                  QStringLiteral("menu %1 did not close").arg(index));
    }

    void finish(const QString& failure) {
        if (!failure.isEmpty()) print(QStringLiteral("failed ") + failure);
        print(QStringLiteral("done"));
        QCoreApplication::quit();
    }

    QQuickWindow* window_ = nullptr;
    QQuickItem* bar_ = nullptr;
    bool started_ = false;
};

void installProbe() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    QCoreApplication::instance()->installEventFilter(new MenuWidthProbe(QCoreApplication::instance()));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
