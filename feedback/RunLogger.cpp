/*
 * Reports each start to statistics and opens the page shown after installation on the first run.
 * initialize reads the stored count before writing anything, so the label, the event value and the
 * first-run choice agree, and it stores the raised count and the version at the end. Screen facts
 * wait for onFocusWindowChanged, which reports once a window has the focus and then disconnects
 * itself. The page opens from a timer owned by the instance, started by initialize or later by the
 * agreement's signal.
 */
#include "feedback/RunLogger.h"

#include "agreement/AgreementManager.h"
#include "base/Platform.h"
#include "feedback/Analytics.h"
#include "feedback/Clock.h"
#include "feedback/Links.h"
#include "feedback/UrlParams.h"
#include "gui/Screen.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QSettings>
#include <QTimer>
#include <QUrl>
#include <QWindow>

namespace Feedback {

namespace {

// -1 means the count has not been read yet.
int& cachedRunCount() {
    static int count = -1;
    return count;
}

const QString runCountKey = QStringLiteral("Notification/runCount");
const QString startDayTimeKey = QStringLiteral("Notification/startDayTime");
const QString lastVersionKey = QStringLiteral("Notification/lastVersion");

}  // namespace

namespace {

// The page shown after installation; empty when the build names no such page.
QString thanksPage() {
    Links* links = Links::instance();
    return links ? links->webThanksUrl() : QString();
}

}  // namespace

RunLogger::RunLogger()
    : pageTimer_(makeTimer(this, [] {
          const QString page = thanksPage();
          if (!page.isEmpty())
              QDesktopServices::openUrl(QUrl(page + QStringLiteral("&install=%1").arg(QStringLiteral("first"))));
      })) {}

RunLogger::~RunLogger() = default;

// The limits are tested in rising order, so 9 gives "Less than 10" and 10 gives "Less than 100".
// The number is that of earlier runs: the tenth run still has 9 stored.
QString RunLogger::runCountLabel(int storedCount) {
    if (storedCount <= 0)
        return QStringLiteral("First");
    if (storedCount < 10)
        return QStringLiteral("Less than 10");
    if (storedCount < 100)
        return QStringLiteral("Less than 100");
    return QStringLiteral("More than 100");
}

void RunLogger::resetCache() { cachedRunCount() = -1; }

int RunLogger::runCount() {
    // Raised to at least 0, because a negative value would look unread and be fetched again on
    // each call. Call it after initialize: an earlier call keeps the count without this run.
    if (cachedRunCount() < 0)
        cachedRunCount() = std::max(0, QSettings().value(runCountKey, 0).toInt());
    return cachedRunCount();
}

QDateTime RunLogger::startDateTime() { return QSettings().value(startDayTimeKey).toDateTime(); }

void RunLogger::initialize(bool openFirstRunPage, bool sendStatistics) {
    QSettings settings;
    const int count = settings.value(runCountKey, 0).toInt();
    const bool firstRun = count <= 0;
    // With 4 stored, this fifth run sends "Less than 10" with the value 4 and later stores 5. A
    // negative stored count is treated as a first run and 1 is stored.
    const int earlierRuns = std::max(0, count);
    const QString label = runCountLabel(count);

    if (sendStatistics && Analytics::instance()) {
        if (!Affiliate::identifier().isEmpty())
            Analytics::scheduleUserProperties({{QStringLiteral("affiliate"), Affiliate::identifier()}});
        // The start time is written only on a first run with statistics on. If they were off then,
        // later runs find no valid date and send the event without start_day and start_year.
        QDateTime start;
        if (firstRun) {
            start = currentDateTime().toUTC();
            settings.setValue(startDayTimeKey, start);
        } else {
            start = settings.value(startDayTimeKey).toDateTime();
        }
        QVariantMap runProperties;
        if (start.isValid()) {
            runProperties.insert(QStringLiteral("start_day"), start.date().dayOfYear());
            runProperties.insert(QStringLiteral("start_year"), start.date().year());
        }
        Analytics::addEvent(QStringLiteral("Application"), QStringLiteral("Run"), label, earlierRuns, runProperties);
        Analytics::addEvent(QStringLiteral("Application"), QStringLiteral("Platform"),
                            Base::Platform::buildPlatform() + u'-' + Base::Platform::version(), boost::none,
                            {{QStringLiteral("platform_version"), Base::Platform::version()},
                             {QStringLiteral("platform"), Base::Platform::buildPlatform()},
                             {QStringLiteral("run_platform"), Base::Platform::runPlatform()}});
        // The cast gives null in a program without a GUI, which then reports no screen.
        // UniqueConnection keeps a second initialize from connecting twice.
        if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            connect(application, &QGuiApplication::focusWindowChanged, instance(), &RunLogger::onFocusWindowChanged,
                    Qt::UniqueConnection);
    }

    if (openFirstRunPage) {
        const QString lastVersion = settings.value(lastVersionKey, QStringLiteral("0.0.0.0")).toString();
        if (firstRun) {
            Agreement::Manager* agreement = Agreement::Manager::instance();
            if (agreement && !agreement->isAccepted()) {
                // The signal alone does not prove acceptance, so the state is asked again. With
                // the manager as context, the connection ends when it is destroyed.
                connect(agreement, &Agreement::Manager::acceptedChanged, agreement, [agreement] {
                    if (agreement->isAccepted())
                        RunLogger::openFirstRunPage();
                }, Qt::DirectConnection);
            } else if (QCoreApplication::applicationVersion() > lastVersion) {
                RunLogger::openFirstRunPage();
            }
        }
    }

    settings.setValue(runCountKey, earlierRuns + 1);
    settings.setValue(lastVersionKey, QCoreApplication::applicationVersion());
}

void RunLogger::openFirstRunPage() {
    // Without an address nothing is opened, not even a relative link made of the parameters.
    if (thanksPage().isEmpty())
        return;
    if (RunLogger* self = instance())
        self->pageTimer_->start(1000);
}

void RunLogger::onFocusWindowChanged() {
    // Null while no window of the application has the focus; the connection stays for the next
    // change.
    if (!QGuiApplication::focusWindow())
        return;
    static Gui::Screen screen;
    const QRect geometry = screen.geometry();
    // QRect's right and bottom name the last pixel inside, hence the added 1: 0 to 1919 is a width
    // of 1920.
    Analytics::addEvent(QStringLiteral("Application"), QStringLiteral("Resolution"),
                        QStringLiteral("%1x%2").arg(geometry.right() - geometry.left() + 1)
                            .arg(geometry.bottom() - geometry.top() + 1));
    Analytics::addEvent(QStringLiteral("Application"), QStringLiteral("LogicalDPI"), QString::number(screen.dpi()));
    disconnect(qobject_cast<QGuiApplication*>(QCoreApplication::instance()), &QGuiApplication::focusWindowChanged,
               this, &RunLogger::onFocusWindowChanged);
}

}  // namespace Feedback
