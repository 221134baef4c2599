// Loaded into the application by LD_PRELOAD from the test i18n.app_language. Once the application
// object exists it watches for the first Qt Quick window that shows; after that window's first
// frame it prints, for every Qt Quick window, its title and the text of each item as
// "probe: text <text>" lines on standard output, then ends the event loop.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

#include <cstdio>

namespace {

void print(const QString& text) {
    if (text.isEmpty()) return;
    std::fprintf(stdout, "probe: text %s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

void printItem(const QQuickItem* item) {
    const QVariant text = item->property("text");
    if (text.metaType() == QMetaType::fromType<QString>()) print(text.toString());
    for (const QQuickItem* child : item->childItems()) printItem(child);
}

class WindowTextProbe : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watching_ && event->type() == QEvent::Expose) {
            if (auto* window = qobject_cast<QQuickWindow*>(watched); window && window->isExposed()) {
                watching_ = false;
                connect(window, &QQuickWindow::frameSwapped, this, &WindowTextProbe::printAndQuit,
                        Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    void printAndQuit() {
        if (done_) return;
        done_ = true;
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            if (auto* quick = qobject_cast<QQuickWindow*>(window)) {
                print(quick->title());
                printItem(quick->contentItem());
            }
        }
        std::fprintf(stdout, "probe: done\n");
        std::fflush(stdout);
        QCoreApplication::quit();
    }

    bool watching_ = true;
    bool done_ = false;
};

void installProbe() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    QCoreApplication::instance()->installEventFilter(new WindowTextProbe(QCoreApplication::instance()));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
