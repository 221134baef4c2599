// The compressor's entry: the product's description, the HTTP machinery every network user shares
// (one I/O thread, a requests pool of at most 20 active requests) and the start-up chain.
#include "app/AppInitializer.h"
#include "app/OutsideTextTrials.h"
#include "app/reader/ReaderRequests.h"
#include "app/viewmodel/PictureCost.h"
#include "app/viewmodel/PictureReaders.h"
#include "app/viewmodel/MetaTypeInit.h"
#include "AppUtils/ApplicationDesc.h"
#include "base/MetaTypeInit.h"
#include "base/OutsideText.h"
#include "base/QmlMetaTypeInit.h"
#include "feedback/Message.h"
#include "gui/MetaTypeInit.h"
#include "mvvm/MetaTypeInit.h"
#include "notification/Center.h"
#include "velmora/async/ExceptionCapturingExecutor.h"
#include "velmora/http/HttpApplicationContext.h"
#include "velmora/http/HttpRequestsPool.h"

#include <boost/asio/thread_pool.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace {

// The registrations of the libraries' and the product's types, queued before main runs; they run
// when the application object is constructed.
const Base::MetaTypeInit baseTypes;
const Base::Qml::MetaTypeInit baseQmlTypes;
const Gui::MetaTypeInit guiTypes;
const Gui::Qml::MetaTypeInit guiQmlTypes;
const Mvvm::Qml::MetaTypeInit mvvmQmlTypes;
const Feedback::MetaTypeInit feedbackTypes;
const Notification::MetaTypeInit notificationTypes;
const MetaTypeInit productTypes;

AppUtils::ApplicationDesc description() {
    AppUtils::ApplicationDesc desc;
    desc.organizationName = QStringLiteral("zelto.app");
    desc.applicationName = QStringLiteral("Zelto Image Compressor");
    desc.applicationVersion = QStringLiteral("26.0.0.0300");
    desc.applicationId = QStringLiteral("zeltoimagecompressor");
    desc.feedAppName = QStringLiteral("imagecompressor");
    desc.translationName = QStringLiteral("zeltoImageCompressor");
    desc.urlAppName = QStringLiteral("imagecompressor");
    desc.instanceKey = QStringLiteral("ZELTOIMAGECOMPRESSOR");
    desc.iconPath = QStringLiteral(":/image/application-icon.ico");
    desc.agreementVersion = 1;
    desc.installerGuid = QStringLiteral("5d0c6a3e-8f41-4b7e-9a2c-3f1e7b6d4c21");
    desc.urlScheme = QStringLiteral("quimbo");
    // The picture readers of other versions, which the program never starts, go from the tree.
    desc.versionedFiles = {QStringLiteral("bin/") + QLatin1String(PictureReader::programBaseName)};
    return desc;
}

}  // namespace

int main(int argc, char** argv) {
    // The program started again to measure what outside text costs to lay out: nothing else of
    // the application runs.
    if (argc >= 2 && std::strcmp(argv[1], ZeltoImageCompressor::OutsideTextTrials::argument) == 0)
        return ZeltoImageCompressor::OutsideTextTrials::run(argc, argv);
    // Before any thread: what the readers of added pictures may take (PictureCost.h), and the reader
    // program of this tree, kept open for the whole run (PictureReaders.h).
    ViewModel::PictureLimits::applyAtStart();
    ViewModel::PictureReaders::openProgram();
    // Outside text is measured by this program started again: the one running, whatever an update
    // has since put in its place.
    Base::OutsideText::Gauge::instance()->setTrials(std::make_shared<Base::OutsideText::ProcessTrials>(
        QStringLiteral("/proc/self/exe"), QStringList{QString::fromLatin1(ZeltoImageCompressor::OutsideTextTrials::argument)}));
    // The long pause before a measuring process that failed its tries is started again may be
    // shortened (end-to-end tests do), never lengthened.
    bool restGiven = false;
    const int restMs = qEnvironmentVariableIntValue("ZIC_MEASURING_REST_MS", &restGiven);
    if (restGiven)
        Base::OutsideText::Gauge::instance()->setRestAfterTriesMs(std::clamp(restMs, 1000, Base::OutsideText::restAfterTriesMs));
    // What the views of outside text are made of: the forms kept for a stored notification hold
    // while these stay the same, across versions of the program.
    Base::OutsideText::setViewSources({QStringLiteral(":/Nesko/Qml"), QStringLiteral(":/gui/qml"), QStringLiteral(":/base/qml"),
                                       QStringLiteral(":/Gui/Theme.qml")});
    const AppUtils::ApplicationDesc desc = description();
    boost::asio::thread_pool ioPool(1);
    velmora::http::HttpApplicationContext context(velmora::ExceptionCapturingExecutor(ioPool.get_executor()));
    context.userAgent(
        "Mozilla/5.0 (Windows NT 6.3; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/33.0.1750.117 "
        "Safari/537.36");
    int result = 0;
    try {
        auto requestsPool = velmora::http::HttpRequestsPool::create(context, 20);
        ZeltoImageCompressor::AppInitializer initializer(QStringLiteral("qrc:/qml/Main.qml"), desc, context,
                                                         requestsPool);
        requestsPool.reset();
        result = initializer.run(argc, argv);
    } catch (const AppUtils::StartFailure&) {
        // On standard error and in the log already, and shown where a window could show it.
        result = EXIT_FAILURE;
    } catch (const std::exception& error) {
        // Before the start-up chain ran: there is no log yet.
        std::fprintf(stderr, "The application could not start: %s\n", error.what());
        result = EXIT_FAILURE;
    }
    return result;
}
