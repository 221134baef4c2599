// Loaded into the application by LD_PRELOAD from the start-up tests: makes the start fail at a
// point named by START_FAILURE_AT, by throwing from a Qt function that the start-up chain calls
// there, so that what the application does with a failure it did not expect can be seen.
//   "before-log"  QGuiApplication::setDesktopFileName, called right after the application object
//                 is made and before the log is started
//   "after-log"   QSettings::fileName, called right after the log is started (its first call)
// Without the variable every call goes on to Qt's own function.
#include <QGuiApplication>
#include <QSettings>

#include <dlfcn.h>

#include <atomic>
#include <stdexcept>

namespace {

bool failAt(const char* point) { return qEnvironmentVariable("START_FAILURE_AT") == QLatin1String(point); }

template <typename Function>
Function next(const char* symbol) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, symbol));
}

}  // namespace

void QGuiApplication::setDesktopFileName(const QString& name) {
    if (failAt("before-log")) throw std::runtime_error("forced failure before the log");
    static const auto real = next<void (*)(const QString&)>("_ZN15QGuiApplication18setDesktopFileNameERK7QString");
    real(name);
}

QString QSettings::fileName() const {
    static std::atomic<bool> failed{false};
    if (failAt("after-log") && !failed.exchange(true)) throw std::runtime_error("forced failure after the log");
    static const auto real = next<QString (*)(const QSettings*)>("_ZNK9QSettings8fileNameEv");
    return real(this);
}
